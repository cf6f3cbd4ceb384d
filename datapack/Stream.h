#pragma once
// The data pack as one read-only block of bytes, the stream through which every
// table reader reads its section, the 152-byte header and the integrity checksum.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace datapack {

// Every failure of the data pack layer is one of these; the message is what the user sees.
class EDataPackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first 152 bytes of the data pack, all little-endian.
struct TDataPackHeader {
    uint32_t IntegrityValue = 0;
    int32_t BasingStringsOffset = 0;
    int32_t DataStringsOffset = 0;
    int32_t DesignatorStringsOffset = 0;
    int32_t MiscStringsOffset = 0;
    int32_t DesignatorsOffset = 0;
    int32_t SubstitutesOffset = 0;
    int32_t PinoutsOffset = 0;
    int32_t RatingsOffset = 0;
    int32_t ShortDataOffset = 0;
    int32_t SitesOffset = 0;
    int32_t DataSheetsOffset = 0;
    int32_t BitmapEncodingOffset = 0;
    int32_t BitmapsOffset = 0;
    double Created = 0; // day count from 1899-12-30, time of day as the fraction
    std::array<uint8_t, 8> Reserved{};
    std::array<char, 80> Notice{};

    static constexpr std::size_t Size = 152;

    // Parses the header from the first 152 bytes of `bytes` (missing bytes read as 0).
    static TDataPackHeader Parse(std::span<const uint8_t> bytes);
    // The 152 header bytes, the exact inverse of Parse.
    std::array<uint8_t, Size> Serialize() const;
    // The notice up to its first zero byte.
    std::string NoticeText() const;
};

// Stream over the whole data pack: position and size are those of the pack.
// The bytes are borrowed; the caller keeps them alive while the stream exists.
class TSubStream {
public:
    enum TSeekOrigin : uint16_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };

    explicit TSubStream(std::span<const uint8_t> pack) : Pack(pack) { ResetBits(); }
    virtual ~TSubStream() = default;
    TSubStream(const TSubStream&) = delete;
    TSubStream& operator=(const TSubStream&) = delete;

    // Reads straight from the pack at the current position, bypassing the bit buffer.
    // Returns how many bytes arrived (fewer at the end of the pack); the rest of
    // `dest` keeps what it held.
    int32_t Read(void* dest, int32_t count);
    virtual int32_t Write(const void* source, int32_t count);
    int64_t Seek(int32_t offset, TSeekOrigin origin);

    int64_t GetPos() const { return Position; }
    int64_t GetSize() const { return static_cast<int64_t>(Pack.size()); }
    void SetPos(int32_t offset) { Position = offset; }

    // Bit buffer back to its fresh state: all zero, next bit is bit 7 of byte 0.
    void ResetBits();

protected:
    static constexpr int32_t BufferBytes = 4096;
    std::array<uint8_t, BufferBytes> Buffer{};
    int32_t BitPos = 0;    // bits taken since the last fill
    uint8_t BitMask = 0x80; // mask of the next bit within byte BitPos / 8

private:
    std::span<const uint8_t> Pack;
    int64_t Position = 0; // may stand anywhere, even outside the pack; reads there return 0 bytes
};

// The only stream ever instantiated: reads whole bytes with Read, packed fields with ReadBits.
class TSubReadStream final : public TSubStream {
public:
    explicit TSubReadStream(std::span<const uint8_t> pack) : TSubStream(pack) {}

    int32_t Write(const void* source, int32_t count) override;

    // Reads `bitCount` bits, most significant bit of each byte first, and assembles
    // them least significant bit first. Bits beyond the 32nd are consumed and dropped.
    // On a fresh stream even a count of 0 fills the buffer (and moves the stream on).
    void ReadBits(int32_t& value, int32_t bitCount);
    // Same, returning the value.
    int32_t Bits(int32_t bitCount) {
        int32_t v;
        ReadBits(v, bitCount);
        return v;
    }

    // Whole-byte helpers on top of Read; they throw when the pack ends first,
    // naming `what`, since a reader must never invent the bytes it lacks.
    int32_t ReadInt32(const char* what);
    uint8_t ReadByte(const char* what);

    // Bytes from the current position to the end of the pack (0 when outside).
    int64_t Remaining() const;

private:
    void FillBuffer();
    bool BufferLoaded = false;
};

// Rotate-left-and-xor checksum over every byte of the pack from position 4 on.
uint32_t ComputeChecksum(TSubStream& stream);
uint32_t ComputeChecksum(std::span<const uint8_t> pack);

} // namespace datapack
