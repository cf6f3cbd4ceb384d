#pragma once
// Pinout pictures: a run-length code table (Huffman) and a store of compressed
// 1-bit bitmaps, decoded one by one on demand.

#include "Layout.h"
#include "Stream.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace datapack {

// One code of the run-length code; 7 bytes in the pack (Code, Length, RunLength).
struct THuffmanEntry {
    uint32_t Code;      // the code's first bit in bit 0
    uint8_t Length;     // number of bits, at least 1
    uint16_t RunLength; // pixels of the run the code stands for
};
constexpr int HuffmanEntryBytes = layout::HuffmanEntryBytes;

constexpr int MaxBitmapSide = 500;

// A black-and-white picture: rows of (Width + 7) / 8 bytes, leftmost pixel in the
// most significant bit, a set bit is black (the layout of a binary PBM).
struct TMonoBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Bits;

    int Stride() const { return (Width + 7) / 8; }
    bool Black(int x, int y) const { return Bits[static_cast<std::size_t>(y * Stride() + x / 8)] & (0x80 >> (x % 8)); }
    void SetBlack(int x, int y, bool black);
    void Resize(int width, int height); // all white
    bool operator==(const TMonoBitmap&) const = default;
};

// Bitmap encoding section: int32 count, then count 7-byte code records.
// Compressed bitmaps section: uint16 bitmap count, int32 section size (from the section's
// first byte), then per bitmap: uint8 name length n, n name bytes, uint16 data length,
// uint16 run count, uint16 width, uint16 height, the coded data. The data are the codes
// of the runs, packed from bit 0 of each byte; runs alternate 0 and 1, starting with 0,
// over the picture's row-difference plane (each row exclusive-or the row above).
// One record of the bitmap store as it stands, before decoding.
struct TBitmapRecord {
    std::string Name;
    std::size_t Offset = 0;     // of the record's name length byte within the store
    std::size_t DataOffset = 0; // of the coded data
    uint16_t DataLength = 0, RunCount = 0, Width = 0, Height = 0;
};

// Reads the code table section (count, then 7-byte records) and sorts it shortest first.
// Throws, naming the section and the entry, for a code of 0 or more than
// MaxBitmapCodeLength bits, a code value with bits beyond its length, and a table that is
// not a prefix code (one code the beginning of another, or a code given twice): each of
// these would let a picture decode to something its writer did not mean.
std::vector<THuffmanEntry> LoadHuffmanTable(TSubStream& stream);
// Stable sort by Length, the order in which the decoder tries the codes.
void SortHuffmanTable(std::vector<THuffmanEntry>& table);
// Copies the compressed bitmaps section, its 6-byte head included.
std::vector<uint8_t> LoadBitmapStore(TSubStream& stream);

// The code table prepared for decoding: which entry the next bits of a picture's data
// select. The answer is always the table's first match in its sorted order (the shortest
// matching code, equal lengths in section order), for any table, prefix code or not;
// codes above 32 bits and code values with bits beyond their length never match.
// Codes of up to FastBits bits take one look-up, longer ones a binary search per length.
class THuffmanDecoder {
public:
    THuffmanDecoder() = default;
    explicit THuffmanDecoder(std::span<const THuffmanEntry> sortedTable);

    struct TMatch {
        int Length = -1; // -1: no code matches
        uint16_t RunLength = 0;
    };
    // The code at the start of `bits` (the next stream bits, the first at bit 0; at
    // least MaxBitmapCodeLength of them, zeros after the data's end).
    TMatch Match(uint64_t bits) const {
        const uint32_t f = Fast[static_cast<std::size_t>(bits & (FastSize - 1))];
        if (f & FastFound) return {static_cast<int>(f >> 16 & 0xFF), static_cast<uint16_t>(f)};
        return MatchLong(bits);
    }

private:
    static constexpr int FastBits = 10;
    static constexpr uint32_t FastSize = 1u << FastBits;
    static constexpr uint32_t FastFound = 0x80000000u; // else: no code of FastBits bits or fewer matches
    struct TLongCode {
        uint32_t Code;
        uint16_t RunLength;
    };
    TMatch MatchLong(uint64_t bits) const;

    // Per index: FastFound | Length << 16 | RunLength of the first match among the codes
    // of up to FastBits bits; all slots empty for an empty table.
    std::vector<uint32_t> Fast = std::vector<uint32_t>(FastSize, 0);
    // The longer codes by length, each sorted by code, the first entry of a repeated code kept.
    std::vector<std::pair<int, std::vector<TLongCode>>> Long;
};

// A decoder made from the code table when the first picture asks for it, so that a load
// which draws no picture does not pay for preparing it. Safe to share between threads.
class TLazyHuffmanDecoder {
public:
    // The decoder of `sortedTable`, made at the first call after construction or Reset.
    const THuffmanDecoder& Get(std::span<const THuffmanEntry> sortedTable) const;
    void Reset();

private:
    mutable std::mutex Lock;
    mutable std::unique_ptr<THuffmanDecoder> Decoder;
};

// Walks the store's records in order; throws when a record runs past the store.
std::vector<TBitmapRecord> ListBitmaps(std::span<const uint8_t> store);

// Draws the bitmap named `name` (ASCII letter case ignored) into `target`.
// Returns false and leaves `target` untouched when the store has no such name.
bool DecodeBitmap(const THuffmanDecoder& code, std::span<const uint8_t> store, std::string_view name,
                  TMonoBitmap& target);
// Decodes one record found by ListBitmaps, whatever its name.
void DecodeBitmapRecord(const THuffmanDecoder& code, std::span<const uint8_t> store, const TBitmapRecord& record,
                        TMonoBitmap& target);
// The same for a sorted table not yet prepared (a decoder is made for the one call).
bool DecodeBitmap(std::span<const THuffmanEntry> table, std::span<const uint8_t> store, std::string_view name,
                  TMonoBitmap& target);
void DecodeBitmapRecord(std::span<const THuffmanEntry> table, std::span<const uint8_t> store,
                        const TBitmapRecord& record, TMonoBitmap& target);

} // namespace datapack
