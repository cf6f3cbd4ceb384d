#pragma once
// The parametric search without a window: the thirteen criteria, the result row, the
// result columns and the matching of every tube against what the user set. The search
// form, the command line and the benchmarks all run this same code.

#include "Loader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace paramsearch {

// ---------------------------------------------------------------------------
// Criteria

// Slots of the criteria table; only the first QueryCount are used.
constexpr int MaxQueryParms = 20;
constexpr int QueryCount = 13;

// One criterion: its label, whether it is tested against short data (true) or ratings
// (false), and the result column that holds a tube's value for it.
struct TCriterionDef {
    const char* Label;
    bool IsDynamic;
    const char* Heading;
};
extern const std::array<TCriterionDef, QueryCount> CriterionDefs;

// The items of every style box, in order: "" switches the criterion off.
extern const std::array<const char*, 5> MatchStyleItems;
// The items of the tolerance list (per cent) and the one chosen at first ("10").
extern const std::array<const char*, 6> ToleranceItems;
constexpr int DefaultToleranceIndex = 3;

enum class TRestriction { DontCare, Basing, Pinout };

// A criterion as the user set it: the style box text and the value box text.
struct TCriterion {
    std::string Style; // "", "=", "~", "<" or ">"
    std::string Value = "0";
    bool Active() const { return !Style.empty(); }
};

// Everything the user sets on the form. The search reads it again after every hand-over
// to the user (see TSearchHooks::Yield), except the tolerance, which holds for the whole search.
struct TQuery {
    std::array<TCriterion, QueryCount> Criteria;
    bool BlankOK = false;
    TRestriction Restriction = TRestriction::DontCare;
    std::string BasingText; // the chosen base name (comBasing)
    std::string PinoutText; // the chosen basing name (comPinout)
    std::string ToleranceText = ToleranceItems[DefaultToleranceIndex];

    bool HasStatic() const;
    bool HasDynamic() const;
    bool PinoutRestricted() const { return Restriction != TRestriction::DontCare; }
    // False when a search would have nothing to test: no active criterion and "Dont care".
    bool HasFilters() const { return HasStatic() || HasDynamic() || PinoutRestricted(); }
};

// The warning shown for "Find" without any filter.
extern const char* const NoFiltersWarning;

// ---------------------------------------------------------------------------
// Result rows and columns

constexpr int FirstRatingsCell = 5;
constexpr int ResultCellCount = 5 + datapack::MaxRatingColumns + datapack::MaxShortColumns + 1;
static_assert(ResultCellCount == 40, "a result row has room for the widest ratings and short data tables");

// One row of the result list, cell i under result column i.
struct TQueryResult {
    std::array<std::string, ResultCellCount> Cells;
    const std::string& Designator() const { return Cells[1]; }
};

// "Match", "Designator", "Type", "Basing", "Pinout", the ratings column names, the short
// data column names and "Mu": 6 + R + S captions.
std::vector<std::string> ResultCaptions(const datapack::TDataPack& pack);

// Raised by the search for a criterion whose heading is not among the group's columns,
// and for short data without the Ra or S column that Mu needs.
class EQueryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------
// The search

struct TSearchHooks {
    // Runs after each designator whose entry number is a multiple of 100, 0 included: the
    // moment the user may act. It may change `query` (the search goes on with the new
    // criteria, Blank OK and restriction) and returns false to stop before the next designator.
    std::function<bool(int entry, TQuery& query)> Yield;
    // Runs after each designator whose entry number is a multiple of 250, 0 included, after Yield.
    std::function<void(int entry)> Progress;
    // Each tube that passes, as soon as it passes, in designator table order.
    std::function<void(const TQueryResult& row)> Found;
};

struct TSearchSummary {
    int Tested = 0; // designators tested
    int Found = 0;  // rows handed to Found
    bool Stopped = false;
};

// Walks the designators in table order and hands every tube that passes the restriction
// and the active criteria to hooks.Found. A tube passes a group when one of its rows (ratings
// for static, short data for dynamic criteria) meets every active criterion of the group; the
// first such row fills the group's cells. The caller checks HasFilters() first; a query
// without filters lists every tube. Throws EQueryError (rows found so far have been handed on).
TSearchSummary RunSearch(const datapack::TDataPack& pack, TQuery query, const TSearchHooks& hooks = {});

// A pack may name one tube a million times over, and every match is a row of 40 cells; past
// this many rows a result list counts the rest instead of holding them. Twice the designators
// of a full-scale database, so that no search of a real one comes near it.
constexpr std::size_t MaxResultRows = 50000;

struct TResultList {
    std::vector<TQueryResult> Rows; // at most the limit, in the order asked for
    int64_t LeftOut = 0;            // rows that matched past the limit: counted, not held
};

// The search as a list: the matching rows in table order or, for a `sortColumn` of 0 or
// more, in the order SortOrder gives that column (ClassOfColumn of its caption). The first
// `limit` rows are held, the rest only counted; a sorted list holds one key per match besides.
// Throws EQueryError as RunSearch does.
TResultList ListResults(const datapack::TDataPack& pack, const TQuery& query, int sortColumn = -1,
                        bool descending = false, std::size_t limit = MaxResultRows);

// The rows ListResults holds in table order.
std::vector<TQueryResult> FindTubes(const datapack::TDataPack& pack, const TQuery& query);

// "N more tubes match and are not listed", for a list that stopped at its limit.
std::string ResultsLeftOutText(int64_t count);

// Whether a cell's value meets a criterion of `style` ("=", "~", "<", ">") with the given
// target and tolerance in per cent. "~" with a target of 0 accepts exactly 0. The band's
// edges belong to it, also where the quotient of two decimals rounds past them.
bool ValueMatches(char style, double actual, double target, double tolerance);

// ---------------------------------------------------------------------------
// Result list helpers that need no window

enum class TColumnClass { Text, Numeric };
// The first five columns, "Class" and "Notes" sort as text; every other column by value.
TColumnClass ClassOfColumn(int column, std::string_view caption);
// <0, 0 or >0. Text compares letters without regard to case (ties broken byte by byte);
// Numeric compares ValueOf of both, an empty text reading as 0.
int CompareCells(TColumnClass cls, std::string_view a, std::string_view b);

// The sort column and direction of the result list.
struct TSortState {
    int Column = -1; // none yet
    bool Descending = false;
    // A new column sorts ascending; the same column again reverses the direction.
    void Click(int column);
};

// Row order for sorting by `texts` (one per row): stable, so equal cells keep their order.
std::vector<int> SortOrder(const std::vector<std::string>& texts, TColumnClass cls, bool descending);

} // namespace paramsearch
