#pragma once
// The writer: the exact inverse of every section reader, and the assembly of a whole
// data pack from plain texts and pictures. Tools and tests build packs with it.

#include "Bitmaps.h"
#include "Declares.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace datapack {

using TBytes = std::vector<uint8_t>;

// Packs values the way ReadBits takes them apart: each byte filled from its most
// significant bit, each value given least significant bit first.
class TBitWriter {
public:
    explicit TBitWriter(TBytes& out) : Out(out) {}
    void WriteBits(uint32_t value, int bitCount);
    void Flush(); // pads the last byte with zeros

private:
    TBytes& Out;
    uint8_t Pending = 0;
    int Used = 0; // bits of Pending already filled
};

// Smallest width that holds `maxValue` (at least 1).
int BitsFor(uint64_t maxValue);

// Section writers: each turns a table into the bytes its reader reads back into the same table.
TBytes WriteStringTable(const TStringTab& t);
TBytes WriteDesignators(const TDes& t);
TBytes WritePinouts(const TBasing& t);
TBytes WriteSubstitutes(const TSubs& t);
TBytes WriteRatings(const TRatings& t);
TBytes WriteShortData(const TShort& t);
TBytes WriteSites(const TSites& t);
TBytes WriteSheets(const TSheets& t);
TBytes WriteHuffmanTable(const std::vector<THuffmanEntry>& table);

// The thirteen sections in header order.
struct TSections {
    TBytes BasingStrings, DataStrings, DesignatorStrings, MiscStrings, Designators, Substitutes, Pinouts, Ratings,
        ShortData, Sites, DataSheets, BitmapEncoding, Bitmaps;
};

// Header, 8 zero bytes, then the sections in header order from position 160; fills
// the offsets and finally the checksum. `Created`, `Reserved` and `Notice` come from `header`.
TBytes AssemblePack(const TDataPackHeader& header, const TSections& sections);

// Builds a string table one text at a time, sharing prefixes.
class TStringTabBuilder {
public:
    TStringTabBuilder();
    // Code of `text`, adding entries as needed. Throws on an empty text, a text over
    // 255 characters, a character above 127 or a first character below 24.
    int32_t Add(const std::string& text);
    const TStringTab& Table() const { return Tab; }
    TStringTab Finish() const; // a copy with CodeBits set to the smallest width that works

private:
    TStringTab Tab;
    std::unordered_map<uint64_t, int32_t> Children;
};

// Compressed pictures: the run-length code built for them and the store holding them.
struct TEncodedBitmaps {
    std::vector<THuffmanEntry> Table;
    TBytes Store;
};
struct TNamedBitmap {
    std::string Name;
    TMonoBitmap Picture;
};
TEncodedBitmaps EncodeBitmaps(const std::vector<TNamedBitmap>& pictures);
// The store alone, with the pictures' runs coded by a given table (the first entry of a
// run length counts); throws when a run length has no code. For hand-made code tables.
TBytes EncodeBitmapStore(const std::vector<TNamedBitmap>& pictures, const std::vector<THuffmanEntry>& table);

// A whole database as plain texts; WritePack turns it into a data pack.
struct TPackContent {
    struct TBasingDef {
        std::string Name, Base, Description; // description may be empty
        std::array<std::string, 14> Pins;    // TC1, TC2, pins 1..12; empty = no text
    };
    struct TTube {
        std::string Designator; // display form
        int Basing = -1;        // index into Basings, -1 for none
    };
    struct TSubstitute {
        std::string A, B;
        int Category = 0;
    };
    struct TRow {
        std::string Designator;
        std::vector<std::string> Cells; // one per column, "" for an empty cell
    };
    struct TSite {
        std::string Name, Url;
    };
    struct TSheet {
        std::string Designator;
        int Site = 0;
        std::string Format, Url;
    };

    double Created = 0;
    std::string Notice;
    std::array<uint8_t, 8> Reserved{};
    std::vector<TBasingDef> Basings;
    std::vector<TTube> Tubes; // table order follows the designator codes, which follow this order
    std::vector<TSubstitute> Substitutes;
    std::vector<std::string> RatingColumns, ShortColumns;
    std::vector<TRow> Ratings, ShortData;
    std::vector<TSite> Sites;
    std::vector<TSheet> Sheets;
    std::vector<TNamedBitmap> Bitmaps;

    TPackContent(); // column names start as the tables' defaults
};

// Throws EDataPackError naming the record and the fault when something cannot be stored.
TBytes WritePack(const TPackContent& content);

} // namespace datapack
