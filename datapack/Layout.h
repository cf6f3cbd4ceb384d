#pragma once
// The data pack's layout, written once for the reader and the writer: where the header
// keeps its fields and the limits both sides agree on. A change here changes the format.

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace datapack::layout {

// ---------------------------------------------------------------------------
// Header: 152 bytes, little-endian, then 8 zero bytes; the first section starts at 160.
//   0   uint32   integrity value (checksum of every byte from 4 on)
//   4   int32    13 section offsets, in this order: Basing, Data, Designators and Misc
//                string tables, designators, substitutes, pinouts, ratings, short data,
//                sites, data sheets, bitmap encoding, compressed bitmaps
//   56  double   creation date (days since 1899-12-30, time of day as the fraction)
//   64  8 bytes  reserved
//   72  80 bytes notice, zero-padded

constexpr std::size_t HeaderBytes = 152;
constexpr std::size_t IntegrityAt = 0;
constexpr std::size_t OffsetsAt = 4;
constexpr std::size_t SectionCount = 13;
constexpr std::size_t CreatedAt = 56;
constexpr std::size_t ReservedAt = 64;
constexpr std::size_t ReservedBytes = 8;
constexpr std::size_t NoticeAt = 72;
constexpr std::size_t NoticeBytes = 80;
constexpr std::size_t FirstSectionAt = 160;
static_assert(OffsetsAt + 4 * SectionCount == CreatedAt && CreatedAt + 8 == ReservedAt);
static_assert(ReservedAt + ReservedBytes == NoticeAt && NoticeAt + NoticeBytes == HeaderBytes);
static_assert(FirstSectionAt >= HeaderBytes);

// ---------------------------------------------------------------------------
// String tables: entry k < 104 is the root for character 24 + k; every other entry adds
// one character (0..127) to the text of its prefix entry. No text is longer than 255.

constexpr int FirstRootChar = 24;
constexpr int LastRootChar = 127;
constexpr int32_t RootCount = LastRootChar - FirstRootChar + 1;
constexpr int MaxTextLength = 255;

// Stored designators: one of these endings becomes the single character 24..31 (the
// first that matches wins); display form and stored form convert through this table.
struct TSuffix {
    const char* Text;
    char Packed;
};
constexpr TSuffix Suffixes[] = {{" (RAF)", 24}, {"00", 25},  {"10", 26}, {"20", 27},
                                {"50", 28},     {"-GT", 29}, {"-A", 30}, {"-G", 31}};
static_assert(std::size(Suffixes) == 8 && Suffixes[0].Packed == FirstRootChar,
              "the packed endings are the characters 24 to 31 in table order");

// The largest data pack: every section offset and stream position is a positive 32-bit
// number. The writer refuses to make a larger one and the tools refuse to read one.
constexpr int64_t MaxPackBytes = 0x7FFFFFFF;

// ---------------------------------------------------------------------------
// Run-length code of the pictures (bitmap encoding section)

// One code record: Code (4 bytes, the code's first bit in bit 0), Length (1), RunLength (2).
constexpr int HuffmanEntryBytes = 7;
// The longest code a table may hold. The decoder follows every code up to this length
// exactly; the loader refuses a longer one and the writer never makes one.
constexpr int MaxBitmapCodeLength = 32;

} // namespace datapack::layout
