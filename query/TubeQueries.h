#pragma once
// What the windows and the command line ask of the loaded tables about one tube or
// about the whole database. Plain functions, so that every front end gives the same answers.

#include "Loader.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace datapack {

// Designators (display form), in table order, whose search key begins with `key`.
std::vector<std::string> FilterDesignators(const TDataPack& pack, std::string_view key);

// What a search for `key` would list, for completing as the user types: the first `limit`
// designators of FilterDesignators and the count of all of them. Only those few are kept, so
// each keystroke costs one pass over the table and no more, however many tubes match.
struct TDesignatorMatches {
    std::vector<std::string> First;
    std::size_t Count = 0;
};
TDesignatorMatches MatchDesignators(const TDataPack& pack, std::string_view key, std::size_t limit);
// A drop-down longer than this is not read but scrolled past; typing one more character narrows it.
constexpr std::size_t MaxCompletions = 200;
// Designators, in table order, whose basing name equals `basingName` exactly.
std::vector<std::string> TubesWithBasing(const TDataPack& pack, std::string_view basingName);

// The designator code of a display-form designator, as every tube table names the tube.
std::optional<int32_t> DesignatorCode(const TDataPack& pack, const std::string& designator);

struct TSubstituteRow {
    std::string Designator; // the other tube, display form
    int Category = 0;
};
// Every substitutes entry naming the tube on either side, in table order.
std::vector<TSubstituteRow> SubstitutesOf(const TDataPack& pack, int32_t desCode);

// Cell texts of the tube's ratings rows, one entry per row in table order.
std::vector<std::vector<std::string>> RatingRowsOf(const TDataPack& pack, int32_t desCode);
// Cell texts of the tube's short data rows with the derived Mu as the last cell.
std::vector<std::vector<std::string>> ShortRowsOf(const TDataPack& pack, int32_t desCode);

struct TSheetRow {
    std::string Relation; // "This tube", "Substitute" or "Different rating/performance"
    std::string Tube, Site, Format, Url;
    int32_t SiteIndex = 0;
};
// A tube listed as a substitute many times over, each time with many data sheets, would give
// a list as long as the product of the two; past this many rows the rest is only counted.
// No real tube comes near it.
constexpr std::size_t MaxSheetRows = 10000;
struct TSheetRows {
    std::vector<TSheetRow> Rows;
    int64_t LeftOut = 0; // rows past the limit, counted but not gathered
};
// The tube's own data sheet links, then those of its category 0 and then category 1
// substitutes, the first `limit` of them. One pass over the data sheet table whatever the
// number of substitutes.
TSheetRows SheetRowsOf(const TDataPack& pack, int32_t desCode, std::size_t limit = MaxSheetRows);

// The pin list lines, " TC1 = a", for every slot that has a text.
std::vector<std::string> PinLines(const std::vector<std::string>& pins);

// Everything the tube display shows for one tube, gathered in one go.
struct TTubeView {
    std::string Designator;
    int32_t Entry = -1;
    int32_t DesCode = -1;
    std::string BasingName, BaseName, Description;
    std::optional<std::vector<std::string>> Pins;
    std::vector<TSubstituteRow> Substitutes;
    std::vector<std::vector<std::string>> Ratings, ShortData;
    std::vector<TSheetRow> Sheets;
    int64_t SheetsLeftOut = 0; // past MaxSheetRows
};
// Throws the designator table's error for a designator it does not hold.
TTubeView GatherTube(const TDataPack& pack, const std::string& designator);

// The rows of the substitutes, ratings, short data and data sheet tables grouped by
// designator code, each group in table order. Built once in n log n, it lets a caller that
// asks about every tube in turn pay for each tube's own rows instead of a scan of every table.
class TTubeIndex {
public:
    explicit TTubeIndex(const TDataPack& pack);
    // Substitutes entries naming the tube on either side, each entry once.
    std::span<const int32_t> Substitutes(int32_t desCode) const { return InSubstitutes.Of(desCode); }
    std::span<const int32_t> Ratings(int32_t desCode) const { return InRatings.Of(desCode); }
    std::span<const int32_t> ShortData(int32_t desCode) const { return InShortData.Of(desCode); }
    std::span<const int32_t> Sheets(int32_t desCode) const { return InSheets.Of(desCode); }

private:
    struct TGroups {
        std::vector<std::pair<int32_t, int32_t>> Pairs; // (code, row), sorted; filled, then Seal
        std::vector<int32_t> Codes, Rows;               // the sorted pairs, split
        void Seal();
        std::span<const int32_t> Of(int32_t code) const;
    };
    TGroups InSubstitutes, InRatings, InShortData, InSheets;
};
// GatherTube of designator entry `entry`, with the same answer, through the index.
TTubeView GatherTube(const TDataPack& pack, const TTubeIndex& index, int32_t entry);

// The figures of the database information summary.
struct TDatabaseInfo {
    double Created = 0;
    int32_t Designators = 0;
    int32_t WithPinout = 0, WithSubs = 0, WithRatings = 0, WithShort = 0, WithSheets = 0;
    int32_t Pinouts = 0;
    int64_t SubstituteRecords = 0; // each pair counts for both of its tubes
    int32_t RatingRecords = 0, ShortRecords = 0, SheetRecords = 0;

    // The tubes with pinout, substitutes, ratings, short data and data sheets, in the order
    // of query::ShareCaptions.
    std::array<int32_t, 5> Shares() const { return {WithPinout, WithSubs, WithRatings, WithShort, WithSheets}; }
    // The basings and the records of each table, in the order of query::RecordCaptions.
    std::array<int64_t, 5> Records() const {
        return {Pinouts, SubstituteRecords, RatingRecords, ShortRecords, SheetRecords};
    }
};
TDatabaseInfo DatabaseInfo(const TDataPack& pack);
// Count as a per cent share of all designators, rounded to one decimal as PercentText shows
// it; 0 when there are none.
double PercentShare(int32_t count, int32_t total);
// "(87.5%)": PercentShare with one decimal; "(0.0%)" when there are none.
std::string PercentText(int32_t count, int32_t total, char decimalPoint = '.');

} // namespace datapack
