#include "Bitmaps.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace datapack {

namespace {

[[noreturn]] void Fail(const std::string& message) { throw EDataPackError(message); }

uint16_t U16(std::span<const uint8_t> b, std::size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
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
    // Stable: codes of equal length keep their section order. A length is one byte, so one
    // counting pass places every entry (a comparison sort cost a tenth of the whole load).
    std::array<std::size_t, 257> start{};
    for (const THuffmanEntry& e : table)
        ++start[static_cast<std::size_t>(e.Length) + 1];
    for (std::size_t l = 1; l < start.size(); ++l)
        start[l] += start[l - 1];
    std::vector<THuffmanEntry> sorted(table.size());
    for (const THuffmanEntry& e : table)
        sorted[start[e.Length]++] = e;
    table.swap(sorted);
}

namespace {

uint32_t LowMask(int length) { return length >= 32 ? 0xFFFFFFFFu : (1u << length) - 1u; }

// The code's bits in reading order as a 32-bit number, first bit on top; a prefix
// of another code is then a range of these numbers that begins with it.
uint32_t LeftAligned(const THuffmanEntry& e) {
    const uint32_t c = e.Code & LowMask(e.Length);
    return static_cast<uint32_t>(detail::Reverse8[c & 0xFF]) << 24 |
           static_cast<uint32_t>(detail::Reverse8[c >> 8 & 0xFF]) << 16 |
           static_cast<uint32_t>(detail::Reverse8[c >> 16 & 0xFF]) << 8 | detail::Reverse8[c >> 24];
}

std::string EntryText(std::size_t i) { return "code of entry " + std::to_string(i); }

// The checks that make the table a code the writer could have meant: every length
// followable, no stray bits, no code the beginning of another (or equal to it).
void CheckPrefixCode(const std::vector<THuffmanEntry>& table) {
    constexpr const char* section = "Bitmap encoding section: ";
    for (std::size_t i = 0; i < table.size(); ++i) {
        const THuffmanEntry& e = table[i];
        if (e.Length < 1 || e.Length > layout::MaxBitmapCodeLength)
            Fail(section + EntryText(i) + " is " + std::to_string(e.Length) + " bits long; a code has 1 to " +
                 std::to_string(layout::MaxBitmapCodeLength) + " bits");
        if ((e.Code & ~LowMask(e.Length)) != 0)
            Fail(section + EntryText(i) + " has bits beyond its length of " + std::to_string(e.Length));
    }
    // Sorted by the bits in reading order (shorter first on a tie), a code that begins
    // another stands right before some code it begins, so neighbours suffice. Keys are
    // plain numbers (bits on top, length below) for a quick sort; the entries a fault
    // names are looked up afterwards.
    std::vector<uint64_t> keys(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        keys[i] = static_cast<uint64_t>(LeftAligned(table[i])) << 8 | table[i].Length;
    std::sort(keys.begin(), keys.end());
    auto bits = [](uint64_t key) { return static_cast<uint32_t>(key >> 8); };
    auto length = [](uint64_t key) { return static_cast<int>(key & 0xFF); };
    for (std::size_t k = 1; k < keys.size(); ++k) {
        const uint64_t a = keys[k - 1], b = keys[k];
        const int shift = 32 - length(a);
        if (static_cast<uint64_t>(bits(a)) >> shift != static_cast<uint64_t>(bits(b)) >> shift) continue;
        auto entryOf = [&](uint64_t key, std::size_t from) {
            for (std::size_t i = from; i < table.size(); ++i)
                if ((static_cast<uint64_t>(LeftAligned(table[i])) << 8 | table[i].Length) == key) return i;
            return table.size();
        };
        const std::size_t ia = entryOf(a, 0);
        if (a == b)
            Fail(section + EntryText(entryOf(b, ia + 1)) + " repeats the " + EntryText(ia) +
                 ": the table is not a prefix code");
        Fail(section + EntryText(ia) + " begins the " + EntryText(entryOf(b, 0)) + ": the table is not a prefix code");
    }
}

} // namespace

std::vector<THuffmanEntry> LoadHuffmanTable(TSubStream& s) {
    int32_t count = 0;
    if (s.Read(&count, 4) != 4) Fail("Data pack ends inside the bitmap encoding section");
    const int64_t left = s.GetSize() - s.GetPos();
    if (count < 0 || static_cast<int64_t>(count) * HuffmanEntryBytes > left)
        Fail("Bitmap encoding section: entry count " + std::to_string(count) +
             " is larger than the rest of the data pack can hold");
    // The records in one read (the count fits in what is left, checked above).
    std::vector<uint8_t> bytes(static_cast<std::size_t>(count) * HuffmanEntryBytes);
    s.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    std::vector<THuffmanEntry> table(static_cast<std::size_t>(count));
    const uint8_t* raw = bytes.data();
    for (auto& e : table) {
        e.Code = static_cast<uint32_t>(raw[0] | raw[1] << 8 | raw[2] << 16) | static_cast<uint32_t>(raw[3]) << 24;
        e.Length = raw[4];
        e.RunLength = static_cast<uint16_t>(raw[5] | raw[6] << 8);
        raw += HuffmanEntryBytes;
    }
    CheckPrefixCode(table);
    SortHuffmanTable(table);
    return table;
}

// ---------------------------------------------------------------------------
// THuffmanDecoder

THuffmanDecoder::THuffmanDecoder(std::span<const THuffmanEntry> table) {
    // First match in table order is the shortest matching length, and within a length the
    // first entry of that code; so keep, per length and code, the first entry only. One
    // sort by length and code, stable to keep the first of a repeated code in front.
    struct TCode {
        int Length;
        TLongCode Code;
    };
    std::vector<TCode> codes;
    codes.reserve(table.size());
    for (const THuffmanEntry& e : table)
        if (e.Length <= layout::MaxBitmapCodeLength && (e.Code & ~LowMask(e.Length)) == 0) // else it never matches
            codes.push_back({e.Length, {e.Code, e.RunLength}});
    if (codes.size() < (1u << 24)) {
        // The usual case, sorted as plain numbers: length, code, then position for stability.
        std::vector<uint64_t> keys(codes.size());
        for (std::size_t i = 0; i < codes.size(); ++i)
            keys[i] =
                static_cast<uint64_t>(codes[i].Length) << 56 | static_cast<uint64_t>(codes[i].Code.Code) << 24 | i;
        std::sort(keys.begin(), keys.end());
        std::vector<TCode> sorted(codes.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            sorted[i] = codes[keys[i] & 0xFFFFFF];
        codes.swap(sorted);
    } else {
        std::stable_sort(codes.begin(), codes.end(), [](const TCode& a, const TCode& b) {
            return a.Length != b.Length ? a.Length < b.Length : a.Code.Code < b.Code.Code;
        });
    }
    codes.erase(
        std::unique(codes.begin(), codes.end(),
                    [](const TCode& a, const TCode& b) { return a.Length == b.Length && a.Code.Code == b.Code.Code; }),
        codes.end());
    // Short codes fill every slot whose low bits they are, longest first so that a
    // shorter code overwrites: each length writes at most FastSize slots.
    for (auto c = codes.rbegin(); c != codes.rend(); ++c)
        if (c->Length <= FastBits)
            for (uint32_t high = 0; high < (FastSize >> c->Length); ++high)
                Fast[c->Code.Code | high << c->Length] =
                    FastFound | static_cast<uint32_t>(c->Length) << 16 | c->Code.RunLength;
    for (const TCode& c : codes) {
        if (c.Length <= FastBits) continue;
        if (Long.empty() || Long.back().first != c.Length) Long.emplace_back(c.Length, std::vector<TLongCode>());
        Long.back().second.push_back(c.Code);
    }
}

const THuffmanDecoder& TLazyHuffmanDecoder::Get(std::span<const THuffmanEntry> sortedTable) const {
    const std::lock_guard<std::mutex> hold(Lock);
    if (!Decoder) Decoder = std::make_unique<THuffmanDecoder>(sortedTable);
    return *Decoder;
}

void TLazyHuffmanDecoder::Reset() {
    const std::lock_guard<std::mutex> hold(Lock);
    Decoder.reset();
}

THuffmanDecoder::TMatch THuffmanDecoder::MatchLong(uint64_t bits) const {
    for (const auto& [length, codes] : Long) {
        const uint32_t key = static_cast<uint32_t>(bits) & LowMask(length);
        const auto it = std::lower_bound(codes.begin(), codes.end(), key,
                                         [](const TLongCode& c, uint32_t k) { return c.Code < k; });
        if (it != codes.end() && it->Code == key) return {length, it->RunLength};
    }
    return {};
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

bool DecodeBitmap(const THuffmanDecoder& code, std::span<const uint8_t> store, std::string_view name,
                  TMonoBitmap& target) {
    std::size_t at = 6;
    for (int k = BitmapCount(store); k > 0; --k) {
        const TBitmapRecord r = ReadRecordHead(store, at);
        if (SameName(r.Name, name)) {
            DecodeBitmapRecord(code, store, r, target);
            return true;
        }
        at = r.DataOffset + r.DataLength;
    }
    return false;
}

bool DecodeBitmap(std::span<const THuffmanEntry> table, std::span<const uint8_t> store, std::string_view name,
                  TMonoBitmap& target) {
    return DecodeBitmap(THuffmanDecoder(table), store, name, target);
}

void DecodeBitmapRecord(std::span<const THuffmanEntry> table, std::span<const uint8_t> store, const TBitmapRecord& r,
                        TMonoBitmap& target) {
    DecodeBitmapRecord(THuffmanDecoder(table), store, r, target);
}

void DecodeBitmapRecord(const THuffmanDecoder& code, std::span<const uint8_t> store, const TBitmapRecord& r,
                        TMonoBitmap& target) {
    const int w = r.Width, h = r.Height;
    if (w > MaxBitmapSide || h > MaxBitmapSide)
        Fail("This version of the software is not capable of handling the size of bitmaps in the data pack");

    // The delta plane: each row is the picture row exclusive-or the row above it.
    std::vector<uint8_t> delta(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);

    // Bit accumulator: `held` valid bits in `acc`, the next code's first bit at bit 0.
    // Refilled to more than 56 bits while data remains, so every code a table may hold
    // is matched against the real stream; after the data's end the bits read as zeros.
    static_assert(layout::MaxBitmapCodeLength <= 57, "a refill must leave the longest code at hand");
    uint64_t acc = 0;
    int held = 0;
    std::size_t next = r.DataOffset;
    const std::size_t end = r.DataOffset + r.DataLength;
    int x = 0, y = 0;
    uint8_t v = 0;
    for (int run = 0; run < r.RunCount; ++run) {
        while (held <= 56 && next < end) {
            acc |= static_cast<uint64_t>(store[next++]) << held;
            held += 8;
        }
        const THuffmanDecoder::TMatch m = code.Match(acc);
        if (m.Length < 0) Fail("Error with bitmaps in data pack");
        acc = m.Length >= 64 ? 0 : acc >> m.Length;
        held = std::max(held - m.Length, 0);
        for (int n = m.RunLength; n > 0; --n) {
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
