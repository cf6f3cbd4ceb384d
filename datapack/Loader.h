#pragma once
// Everything the data pack holds, and the loading sequence that fills it stage by stage.

#include "Bitmaps.h"
#include "Declares.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace datapack {

// The loaded database. The tables refer to the string tables of the same object,
// so it stays where it was made.
struct TDataPack {
    TDataPack();
    TDataPack(const TDataPack&) = delete;
    TDataPack& operator=(const TDataPack&) = delete;

    TDataPackHeader DataPackHeader;
    TStringTab BasingStrings, DataStrings, DesignatorStrings, MiscStrings;
    TDes Designators;
    TBasing Basings;
    TSubs Substitutes;
    TRatings Ratings;
    TShort ShortData;
    TSites Sites;
    TSheets Sheets;
    std::vector<THuffmanEntry> HuffmanTable;
    std::vector<uint8_t> BitmapStore;

    // HuffmanTable prepared for decoding, at the first picture (the loader resets it).
    const THuffmanDecoder& BitmapDecoder() const { return LazyDecoder.Get(HuffmanTable); }
    TLazyHuffmanDecoder LazyDecoder;

    // Draws the named picture into `target`; false (target untouched) when there is none.
    bool DecodeBitmap(std::string_view name, TMonoBitmap& target) const;
};

struct TLoadResult {
    bool Ok = true;
    std::string Message; // the text of the error box when !Ok
};

// The stage texts in the order the loader reports them.
extern const char* const LoadStages[];

// Reads the whole pack into `pack`: checksum, header, the eleven table sections,
// the code table and the bitmap store, then links designators to basings.
// `progress` gets each stage text before the stage runs. A failure ends the
// sequence at once: tables read before it keep their contents, the rest stay empty.
TLoadResult LoadDataPack(TDataPack& pack, std::span<const uint8_t> bytes,
                         const std::function<void(const std::string&)>& progress = {});

} // namespace datapack
