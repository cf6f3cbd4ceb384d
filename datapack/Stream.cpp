/*
 * Reads the pack's header fields and sections from a byte span held in memory. Header fields are
 * copied out of fixed offsets as little-endian numbers, and Serialize writes them back to the same
 * offsets. TSubStream is a seekable read-only view whose Read stops at the pack's end.
 * TSubReadStream adds bit reading through a buffer refilled in fixed blocks, with a bit-reversed
 * copy of each byte kept beside it. It also has whole-value reads that throw when the pack ends.
 * The checksum folds every byte from offset 4 on into a rotating 32-bit value.
 */
#include "Stream.h"

#include "Layout.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace datapack {

namespace {

// Bytes past the end of the span read as zero, so a span shorter than the header parses without
// reading outside it; the missing fields come out as 0.
template <typename T> T Get(std::span<const uint8_t> bytes, std::size_t at) {
    std::array<uint8_t, sizeof(T)> raw{};
    for (std::size_t i = 0; i < sizeof(T); ++i)
        raw[i] = at + i < bytes.size() ? bytes[at + i] : 0;
    T value;
    std::memcpy(&value, raw.data(), sizeof(T)); // the pack is little-endian, as is every target we build for
    return value;
}

template <typename T> void Put(uint8_t* out, T value) { std::memcpy(out, &value, sizeof(T)); }

static_assert(std::endian::native == std::endian::little, "the pack's numbers are read in place");

} // namespace

TDataPackHeader TDataPackHeader::Parse(std::span<const uint8_t> b) {
    TDataPackHeader h;
    h.IntegrityValue = Get<uint32_t>(b, layout::IntegrityAt);
    // Pointers in header order, so one loop fills all 13 offsets. Offset i sits at byte 4 + 4·i,
    // e.g. the bitmaps offset (i = 12) at byte 52.
    int32_t* offsets[] = {&h.BasingStringsOffset, &h.DataStringsOffset, &h.DesignatorStringsOffset,
                          &h.MiscStringsOffset,   &h.DesignatorsOffset, &h.SubstitutesOffset,
                          &h.PinoutsOffset,       &h.RatingsOffset,     &h.ShortDataOffset,
                          &h.SitesOffset,         &h.DataSheetsOffset,  &h.BitmapEncodingOffset,
                          &h.BitmapsOffset};
    static_assert(std::size(offsets) == layout::SectionCount);
    for (std::size_t i = 0; i < std::size(offsets); ++i)
        *offsets[i] = Get<int32_t>(b, layout::OffsetsAt + 4 * i);
    h.Created = Get<double>(b, layout::CreatedAt);
    for (std::size_t i = 0; i < layout::ReservedBytes; ++i)
        h.Reserved[i] = Get<uint8_t>(b, layout::ReservedAt + i);
    for (std::size_t i = 0; i < layout::NoticeBytes; ++i)
        h.Notice[i] = static_cast<char>(Get<uint8_t>(b, layout::NoticeAt + i));
    return h;
}

std::array<uint8_t, TDataPackHeader::Size> TDataPackHeader::Serialize() const {
    std::array<uint8_t, Size> out{};
    Put(out.data() + layout::IntegrityAt, IntegrityValue);
    const int32_t offsets[] = {BasingStringsOffset, DataStringsOffset, DesignatorStringsOffset, MiscStringsOffset,
                               DesignatorsOffset,   SubstitutesOffset, PinoutsOffset,           RatingsOffset,
                               ShortDataOffset,     SitesOffset,       DataSheetsOffset,        BitmapEncodingOffset,
                               BitmapsOffset};
    for (std::size_t i = 0; i < std::size(offsets); ++i)
        Put(out.data() + layout::OffsetsAt + 4 * i, offsets[i]);
    Put(out.data() + layout::CreatedAt, Created);
    std::memcpy(out.data() + layout::ReservedAt, Reserved.data(), layout::ReservedBytes);
    std::memcpy(out.data() + layout::NoticeAt, Notice.data(), layout::NoticeBytes);
    return out;
}

std::string TDataPackHeader::NoticeText() const {
    // The text stops at the first zero byte, or takes all 80 bytes when there is no zero byte.
    const auto end = std::find(Notice.begin(), Notice.end(), '\0');
    return std::string(Notice.begin(), end);
}

// ---------------------------------------------------------------------------
// TSubStream

int32_t TSubStream::Read(void* dest, int32_t count) {
    // A negative or past-the-end position, which Seek allows, reads nothing rather than failing.
    if (count <= 0 || Position < 0 || Position >= GetSize()) return 0;
    // For a 100-byte pack at position 96, a 10-byte request copies 4 bytes and returns 4.
    const int64_t n = std::min<int64_t>(count, GetSize() - Position);
    std::memcpy(dest, Pack.data() + Position, static_cast<std::size_t>(n));
    Position += n;
    return static_cast<int32_t>(n);
}

int32_t TSubStream::Write(const void*, int32_t) {
    // The pack is read-only memory; there is nothing a write could change.
    throw EDataPackError("Illegal call of TSubStream::Write()");
}

int64_t TSubStream::Seek(int32_t offset, TSeekOrigin origin) {
    switch (origin) {
    case soBeginning:
        Position = offset;
        break;
    case soCurrent:
        Position += offset;
        break;
    case soEnd:
        // Seek never limits the position; Read checks it instead.
        Position = GetSize() + offset;
        break;
    }
    return Position;
}

void TSubStream::ResetBits() {
    BitPos = 0;
    FastLimit = 0;
    Buffer.fill(0);
    Mirror.fill(0);
}

// ---------------------------------------------------------------------------
// TSubReadStream

int32_t TSubReadStream::Write(const void*, int32_t) { throw EDataPackError("Illegal call of TSubReadStream::Write()"); }

void TSubReadStream::FillBuffer() {
    // A short read at the end of the pack keeps the tail of the previous fill.
    Read(Buffer.data(), BufferBytes);
    // The whole buffer, the kept tail too: a fixed count the compiler can vectorise.
    for (std::size_t i = 0; i < BufferBytes; ++i) {
        uint8_t b = Buffer[i];
        // Reverses the bit order of each byte: first the nibbles swap, then the bit pairs, then
        // single bits. So 0x01 becomes 0x80 and 0x0B becomes 0xD0.
        b = static_cast<uint8_t>(b >> 4 | b << 4);
        b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
        Mirror[i] = static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
    }
    BitPos = 0;
    // Below this bit position the current byte and the seven after it all lie in the buffer, since
    // the byte index BitPos/8 is then below BufferBytes - 7.
    FastLimit = (BufferBytes - 7) * 8;
}

void TSubReadStream::ReadBitsSlow(int32_t& value, int32_t bitCount) {
    if (!BufferLoaded()) FillBuffer();
    uint32_t result = 0;
    int shift = 0; // weight of the next bit as a power of two; from 32 on bits are dropped
    while (bitCount > 0) {
        // Take as many bits as the current byte still holds, in one step.
        const int avail = 8 - (BitPos & 7); // bits the current byte still holds
        const int take = std::min(avail, bitCount);
        const uint8_t byte = Buffer[static_cast<std::size_t>(BitPos >> 3)];
        // Bits are taken from the top of the byte down. For a byte 0b10xxxxxx at BitPos 0 and a
        // 2-bit read, chunk is 0b10; reversed it gives 0b01, so the result is 1, with the first
        // bit read at bit 0.
        const unsigned chunk = (byte >> (avail - take)) & ((1u << take) - 1u); // first bit on top
        const unsigned reversed = detail::Reverse8[chunk] >> (8 - take);       // first bit at bit 0
        // Bits past the 32nd still move the position on but are dropped from the value.
        if (shift < 32) result |= static_cast<uint32_t>(reversed) << shift;
        shift += take;
        bitCount -= take;
        BitPos += take;
        // Refills as soon as the last bit of the buffer is used, so the next byte index is always
        // inside the buffer.
        if (BitPos >= BufferBytes * 8) FillBuffer();
    }
    value = static_cast<int32_t>(result);
}

int32_t TSubReadStream::ReadInt32(const char* what) {
    int32_t v = 0;
    // A short read means damage; the message names the value that was being read.
    if (Read(&v, 4) != 4) throw EDataPackError(std::string("Data pack ends inside ") + what);
    return v;
}

uint8_t TSubReadStream::ReadByte(const char* what) {
    uint8_t v = 0;
    if (Read(&v, 1) != 1) throw EDataPackError(std::string("Data pack ends inside ") + what);
    return v;
}

int64_t TSubReadStream::Remaining() const {
    const int64_t pos = GetPos();
    // Gives zero, never a negative number, for a position outside the pack.
    return pos < 0 || pos >= GetSize() ? 0 : GetSize() - pos;
}

// ---------------------------------------------------------------------------

uint32_t ComputeChecksum(TSubStream& stream) {
    uint32_t acc = 0;
    std::array<uint8_t, 8192> block;
    // Bytes 0..3 hold the stored checksum, so they are left out.
    stream.SetPos(4);
    while (stream.GetPos() < stream.GetSize()) {
        const int32_t n = stream.Read(block.data(), static_cast<int32_t>(block.size()));
        // Stops if Read delivers nothing, so a stream that cannot reach its reported size does not
        // loop forever.
        if (n <= 0) break;
        // For the bytes 0x01 0x02 after the skipped four: acc becomes rotl(0,1) ^ 1 = 1, then
        // rotl(1,1) ^ 2 = 0.
        for (int32_t i = 0; i < n; ++i)
            acc = std::rotl(acc, 1) ^ block[static_cast<std::size_t>(i)];
    }
    return acc;
}

uint32_t ComputeChecksum(std::span<const uint8_t> pack) {
    TSubReadStream s(pack);
    return ComputeChecksum(s);
}

} // namespace datapack
