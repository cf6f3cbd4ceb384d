#include "Bitmaps.h"

#include <algorithm>
#include <cstring>

namespace datapack {

namespace {

[[noreturn]] void Fail(const std::string& message) { throw EDataPackError(message); }

uint16_t U16(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

// Record layout: name length n, n name bytes, then four 16-bit fields (data length,
// run count, width, height) and the coded data.
TBitmapRecord ReadRecordHead(std::span<const uint8_t> store, std::size_t at) {
    TBitmapRecord r;
    r.Offset = at;
    if (at >= store.size()) Fail("Compressed bitmaps section: bitmap record runs past the bitmap store");
    const std::size_t n = store[at];
    if (at + 1 + n + 8 > store.size()) Fail("Compressed bitmaps section: bitmap record runs past the bitmap store");
    const auto* name = reinterpret_cast<const char*>(store.data() + at + 1);
    r.Name.assign(name, strnlen(name, n)); // a zero byte ends the name early
    const std::size_t h = at + 1 + n;
    r.DataLength = U16(store, h);
    r.RunCount = U16(store, h + 2);
    r.Width = U16(store, h + 4);
    r.Height = U16(store, h + 6);
    r.DataOffset = h + 8;
    if (r.DataOffset + r.DataLength > store.size())
        Fail("Compressed bitmaps section: coded data of bitmap \"" + r.Name + "\" runs past the bitmap store");
    return r;
}

int BitmapCount(std::span<const uint8_t> store) { return store.size() >= 6 ? U16(store, 0) : 0; }

} // namespace

void TMonoBitmap::SetBlack(int x, int y, bool black) {
    uint8_t& byte = Bits[static_cast<std::size_t>(y * Stride() + x / 8)];
    const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
    byte = black ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

void TMonoBitmap::Resize(int width, int height) {
    Width = width;
    Height = height;
    Bits.assign(static_cast<std::size_t>(Stride() * height), 0);
}

void SortHuffmanTable(std::vector<THuffmanEntry>& table) {
    // Stable: codes of equal length keep their section order.
    std::stable_sort(table.begin(), table.end(),
                     [](const THuffmanEntry& a, const THuffmanEntry& b) { return a.Length < b.Length; });
}

std::vector<THuffmanEntry> LoadHuffmanTable(TSubStream& s) {
    int32_t count = 0;
    if (s.Read(&count, 4) != 4) Fail("Data pack ends inside the bitmap encoding section");
    const int64_t left = s.GetSize() - s.GetPos();
    if (count < 0 || static_cast<int64_t>(count) * 7 > left)
        Fail("Bitmap encoding section: entry count " + std::to_string(count) +
             " is larger than the rest of the data pack can hold");
    std::vector<THuffmanEntry> table(static_cast<std::size_t>(count));
    for (auto& e : table) {
        uint8_t raw[HuffmanEntryBytes];
        s.Read(raw, HuffmanEntryBytes);
        e.Code = static_cast<uint32_t>(raw[0] | raw[1] << 8 | raw[2] << 16) | static_cast<uint32_t>(raw[3]) << 24;
        e.Length = raw[4];
        e.RunLength = static_cast<uint16_t>(raw[5] | raw[6] << 8);
    }
    SortHuffmanTable(table);
    return table;
}

std::vector<uint8_t> LoadBitmapStore(TSubStream& s) {
    const int64_t start = s.GetPos();
    uint8_t head[6] = {};
    if (s.Read(head, 6) != 6) Fail("Data pack ends inside the compressed bitmaps section");
    int32_t size = 0;
    std::memcpy(&size, head + 2, 4);
    if (size < 6 || start + size > s.GetSize())
        Fail("Compressed bitmaps section: section size " + std::to_string(size) + " does not fit the data pack");
    s.SetPos(static_cast<int32_t>(start));
    std::vector<uint8_t> store(static_cast<std::size_t>(size));
    s.Read(store.data(), size);
    return store;
}

std::vector<TBitmapRecord> ListBitmaps(std::span<const uint8_t> store) {
    std::vector<TBitmapRecord> records;
    std::size_t at = 6;
    for (int k = BitmapCount(store); k > 0; --k) {
        records.push_back(ReadRecordHead(store, at));
        at = records.back().DataOffset + records.back().DataLength;
    }
    return records;
}

bool DecodeBitmap(std::span<const THuffmanEntry> table, std::span<const uint8_t> store, std::string_view name,
                  TMonoBitmap& target) {
    std::size_t at = 6;
    for (int k = BitmapCount(store); k > 0; --k) {
        const TBitmapRecord r = ReadRecordHead(store, at);
        if (SameName(r.Name, name)) {
            DecodeBitmapRecord(table, store, r, target);
            return true;
        }
        at = r.DataOffset + r.DataLength;
    }
    return false;
}

void DecodeBitmapRecord(std::span<const THuffmanEntry> table, std::span<const uint8_t> store,
                        const TBitmapRecord& r, TMonoBitmap& target) {
    const int w = r.Width, h = r.Height;
    if (w > MaxBitmapSide || h > MaxBitmapSide)
        Fail("This version of the software is not capable of handling the size of bitmaps in the data pack");

    // The delta plane: each row is the picture row exclusive-or the row above it.
    std::vector<uint8_t> delta(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);

    // Bit accumulator: `b` valid bits in `a`, the next code's first bit at bit 0.
    uint32_t a = 0;
    int b = 0;
    std::size_t next = r.DataOffset;
    std::size_t unread = r.DataLength;
    int x = 0, y = 0;
    uint8_t v = 0;
    for (int run = 0; run < r.RunCount; ++run) {
        while (b <= 24 && unread > 0) {
            a |= static_cast<uint32_t>(store[next++]) << std::max(b, 0);
            b = std::max(b, 0) + 8;
            --unread;
        }
        const THuffmanEntry* code = nullptr;
        for (const THuffmanEntry& e : table) {
            if (e.Length > 32) continue; // no accumulator holds it
            const uint32_t mask = e.Length >= 32 ? 0xFFFFFFFFu : (1u << e.Length) - 1u;
            if ((a & mask) == e.Code) {
                code = &e;
                break;
            }
        }
        if (!code) Fail("Error with bitmaps in data pack");
        a = code->Length >= 32 ? 0 : a >> code->Length;
        b -= code->Length;
        for (int n = code->RunLength; n > 0; --n) {
            if (y >= h || x >= w) Fail("Bitmap overflow error");
            delta[static_cast<std::size_t>(y * w + x)] = v;
            if (++x == w) {
                x = 0;
                ++y;
            }
        }
        v = static_cast<uint8_t>(1 - v);
    }

    // Undo the row differences in place, then draw: value 1 is black.
    for (int row = 1; row < h; ++row)
        for (int col = 0; col < w; ++col)
            delta[static_cast<std::size_t>(row * w + col)] ^= delta[static_cast<std::size_t>((row - 1) * w + col)];
    TMonoBitmap picture;
    picture.Resize(w, h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            if (delta[static_cast<std::size_t>(row * w + col)]) picture.SetBlack(col, row, true);
    target = std::move(picture);
}

} // namespace datapack
