#pragma once
// The data pack as one read-only block of bytes, the stream through which every
// table reader reads its section, the 152-byte header and the integrity checksum.

#include "Layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    std::array<uint8_t, layout::ReservedBytes> Reserved{};
    std::array<char, layout::NoticeBytes> Notice{};

    static constexpr std::size_t Size = layout::HeaderBytes;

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

    // Bit buffer back to its fresh state: nothing loaded, all zero; the next ReadBits
    // fills the buffer from the current position.
    void ResetBits();

protected:
    // The bit reader's state, all of it:
    //   Buffer     the 4096 bytes of the last fill, read from the stream's position at the
    //              time; a fill at the pack's end keeps the tail of the fill before.
    //   Mirror     Buffer with each byte's bits in mirror order, made at every fill, so that
    //              stream bit i of the buffer has weight i in a little-endian load.
    //   BitPos     bits of Buffer taken since the fill; the next bit is bit 7 - BitPos % 8
    //              of byte BitPos / 8 (most significant first).
    //   FastLimit  0 before the first fill (and after ResetBits), then (4096 - 7) * 8: below
    //              it eight whole bytes follow BitPos's byte, so the inline path's 64-bit
    //              load stays inside the buffer.
    // Invariants: 0 <= BitPos < 4096 * 8 (taking the buffer's last bit refills at once);
    // Mirror[i] == reversed(Buffer[i]) for every i; FastLimit is 0 or (4096 - 7) * 8.
    static constexpr int32_t BufferBytes = 4096;
    std::array<uint8_t, BufferBytes> Buffer{};
    std::array<uint8_t, BufferBytes> Mirror{};
    int32_t BitPos = 0;
    int32_t FastLimit = 0;
    bool BufferLoaded() const { return FastLimit != 0; }

private:
    std::span<const uint8_t> Pack;
    int64_t Position = 0; // may stand anywhere, even outside the pack; reads there return 0 bytes
};

namespace detail {
constexpr std::array<uint8_t, 256> MakeReverse8() {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        for (int b = 0; b < 8; ++b)
            if (i & (1 << b)) t[static_cast<std::size_t>(i)] |= static_cast<uint8_t>(0x80 >> b);
    return t;
}
inline constexpr std::array<uint8_t, 256> Reverse8 = MakeReverse8(); // each byte's bits in mirror order
} // namespace detail

// The only stream ever instantiated: reads whole bytes with Read, packed fields with ReadBits.
class TSubReadStream final : public TSubStream {
public:
    explicit TSubReadStream(std::span<const uint8_t> pack) : TSubStream(pack) {}

    int32_t Write(const void* source, int32_t count) override;

    // Reads `bitCount` bits, most significant bit of each byte first, and assembles
    // them least significant bit first. Bits beyond the 32nd are consumed and dropped.
    // On a fresh stream even a count of 0 fills the buffer (and moves the stream on).
    void ReadBits(int32_t& value, int32_t bitCount) {
        // Every packed field of a section comes through here, so the common case is
        // inline: a loaded buffer with eight whole bytes left to load from, 1 to 32 bits
        // (which also keeps the value clear of the buffer's last bit and its refill).
        if (BitPos < FastLimit && static_cast<uint32_t>(bitCount) - 1u < 32u) {
            value = Peek(Mirror.data(), BitPos, bitCount);
            BitPos += bitCount;
        } else {
            ReadBitsSlow(value, bitCount);
        }
    }
    // Same, returning the value.
    int32_t Bits(int32_t bitCount) {
        int32_t v;
        ReadBits(v, bitCount);
        return v;
    }

    // A run of ReadBits calls for a table reader. It holds the bit position in a local
    // and the next bits of the buffer in a 64-bit register, so that a field costs a mask
    // and a shift and the position of the next field never waits on a memory load. The
    // stream is brought up to date before every slow step and when the run ends; the
    // values and the stream's state are exactly those of calling ReadBits.
    class TBitRun {
    public:
        explicit TBitRun(TSubReadStream& stream) : S(stream), Pos(stream.BitPos), Limit(stream.FastLimit) {}
        ~TBitRun() { Sync(); }
        TBitRun(const TBitRun&) = delete;
        TBitRun& operator=(const TBitRun&) = delete;

        int32_t Bits(int32_t bitCount) {
            if (static_cast<uint32_t>(bitCount) - 1u < 32u && Ensure(bitCount)) {
                const auto v = static_cast<uint32_t>(Window & Mask(bitCount));
                Drop(bitCount);
                return static_cast<int32_t>(v);
            }
            return SlowBits(bitCount);
        }

        // A one-bit flag and, when it is set, a `bitCount`-bit value; `absent` when it is
        // clear: Bits(1) ? Bits(bitCount) : absent.
        int32_t FlaggedBits(int32_t bitCount, int32_t absent) {
            if (static_cast<uint32_t>(bitCount) <= 32u && Ensure(1 + bitCount)) {
                // Selected by masks, not branches: the flags of a table follow no pattern
                // a branch predictor could learn.
                const uint32_t set = 0u - static_cast<uint32_t>(Window & 1);
                const auto v = static_cast<uint32_t>(Window >> 1 & Mask(bitCount));
                Drop(1 + static_cast<int32_t>(static_cast<uint32_t>(bitCount) & set));
                return static_cast<int32_t>((v & set) | (static_cast<uint32_t>(absent) & ~set));
            }
            return Bits(1) ? Bits(bitCount) : absent;
        }

        // For a reader that takes several fields at once: the next 56 bits, first bit at
        // weight 1, loaded afresh (no dependence on the register); false near the
        // buffer's end, where Bits must go on. Take them with Skip.
        bool Ahead(uint64_t& bits) const {
            if (Pos >= Limit) return false;
            std::memcpy(&bits, S.Mirror.data() + (Pos >> 3), 8);
            bits >>= (Pos & 7);
            return true;
        }
        void Skip(int32_t bitCount) {
            Pos += bitCount;
            Avail = 0;
        }

    private:
        // Up to 56 bits ahead come from one load inside the buffer (Pos below Limit).
        // The buffer's last bit is never taken from the register: a read that ends
        // there refills the buffer at once, which only the slow path does.
        static constexpr int32_t WindowBits = 56;
        static uint64_t Mask(int32_t bitCount) { return (uint64_t{1} << bitCount) - 1; }
        bool Ensure(int32_t bitCount) {
            if (bitCount <= Avail) return true;
            if (Pos >= Limit) return false;
            uint64_t w;
            std::memcpy(&w, S.Mirror.data() + (Pos >> 3), 8);
            Window = w >> (Pos & 7);
            Avail = WindowBits;
            return true;
        }
        void Drop(int32_t bitCount) {
            Window >>= bitCount;
            Avail -= bitCount;
            Pos += bitCount;
        }
        int32_t SlowBits(int32_t bitCount) {
            Sync();
            int32_t v;
            S.ReadBitsSlow(v, bitCount);
            Pos = S.BitPos;
            Limit = S.FastLimit;
            Avail = 0;
            return v;
        }
        void Sync() { S.BitPos = Pos; }
        TSubReadStream& S;
        int32_t Pos, Limit;
        uint64_t Window = 0; // the Avail bits from Pos on, first at weight 1
        int32_t Avail = 0;
    };

    // Whole-byte helpers on top of Read; they throw when the pack ends first,
    // naming `what`, since a reader must never invent the bytes it lacks.
    int32_t ReadInt32(const char* what);
    uint8_t ReadByte(const char* what);

    // Bytes from the current position to the end of the pack (0 when outside).
    int64_t Remaining() const;

private:
    void FillBuffer();
    void ReadBitsSlow(int32_t& value, int32_t bitCount);
    // The `bitCount` (1 to 32) bits from bit `pos` of the mirrored buffer, which must have
    // eight bytes from byte pos / 8 on. Mirrored, stream bit i has weight i of a
    // little-endian load, so a field is one load, one shift and one mask.
    static int32_t Peek(const uint8_t* mirror, int32_t pos, int32_t bitCount) {
        uint64_t window;
        std::memcpy(&window, mirror + (pos >> 3), 8);
        const auto v = static_cast<uint32_t>(window >> (pos & 7));
        return static_cast<int32_t>(bitCount == 32 ? v : v & ((1u << bitCount) - 1u));
    }
};

// Rotate-left-and-xor checksum over every byte of the pack from position 4 on.
uint32_t ComputeChecksum(TSubStream& stream);
uint32_t ComputeChecksum(std::span<const uint8_t> pack);

} // namespace datapack
