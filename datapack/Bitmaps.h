#pragma once
// Pinout pictures: a run-length code table (Huffman) and a store of compressed
// 1-bit bitmaps, decoded one by one on demand.

#include "Stream.h"

#include <cstdint>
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
constexpr int HuffmanEntryBytes = 7;

constexpr int MaxBitmapSide = 500;

// A black-and-white picture: rows of (Width + 7) / 8 bytes, leftmost pixel in the
// most significant bit, a set bit is black (the layout of a binary PBM).
struct TMonoBitmap {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Bits;

    int Stride() const { return (Width + 7) / 8; }
    bool Black(int x, int y) const {
        return Bits[static_cast<std::size_t>(y * Stride() + x / 8)] & (0x80 >> (x % 8));
    }
    void SetBlack(int x, int y, bool black);
    void Resize(int width, int height); // all white
    bool operator==(const TMonoBitmap&) const = default;
};

// One record of the bitmap store as it stands, before decoding.
struct TBitmapRecord {
    std::string Name;
    std::size_t Offset = 0;     // of the record's name length byte within the store
    std::size_t DataOffset = 0; // of the coded data
    uint16_t DataLength = 0, RunCount = 0, Width = 0, Height = 0;
};

// Reads the code table section (count, then 7-byte records) and sorts it shortest first.
std::vector<THuffmanEntry> LoadHuffmanTable(TSubStream& stream);
// Stable bubble sort by Length, the order in which the decoder tries the codes.
void SortHuffmanTable(std::vector<THuffmanEntry>& table);
// Copies the compressed bitmaps section, its 6-byte head included.
std::vector<uint8_t> LoadBitmapStore(TSubStream& stream);

// Walks the store's records in order; throws when a record runs past the store.
std::vector<TBitmapRecord> ListBitmaps(std::span<const uint8_t> store);

// Draws the bitmap named `name` (ASCII letter case ignored) into `target`.
// Returns false and leaves `target` untouched when the store has no such name.
bool DecodeBitmap(std::span<const THuffmanEntry> table, std::span<const uint8_t> store, std::string_view name,
                  TMonoBitmap& target);
// Decodes one record found by ListBitmaps, whatever its name.
void DecodeBitmapRecord(std::span<const THuffmanEntry> table, std::span<const uint8_t> store,
                        const TBitmapRecord& record, TMonoBitmap& target);

} // namespace datapack
