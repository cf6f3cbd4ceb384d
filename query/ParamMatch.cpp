#include "ParamMatch.h"

#include "TextFuncs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <span>
#include <utility>

namespace paramsearch {

using namespace datapack;

const std::array<TCriterionDef, QueryCount> CriterionDefs = {{
    {"Vh", false, "Vh"},
    {"Ih", false, "Ih"},
    {"Va max", false, "VaMax"},
    {"Vg2 max", false, "Vg2Max"},
    {"Pa max", false, "PaMax"},
    {"Pg2 max", false, "Pg2Max"},
    {"Ik max", false, "IkMax"},
    {"Cgk", false, "Cgk"},
    {"Cak", false, "Cak"},
    {"Cga", false, "Cga"},
    {"Ra", true, "Ra"},
    {"S", true, "S"},
    {"Mu", true, "Mu"},
}};

const std::array<const char*, 5> MatchStyleItems = {"", "=", "~", "<", ">"};
const std::array<const char*, 6> ToleranceItems = {"1", "2", "5", "10", "20", "50"};
const char* const NoFiltersWarning = "You did not specify any filters before pressing \"Find\"";

bool TQuery::HasStatic() const {
    for (int i = 0; i < QueryCount; ++i)
        if (!CriterionDefs[i].IsDynamic && Criteria[i].Active()) return true;
    return false;
}

bool TQuery::HasDynamic() const {
    for (int i = 0; i < QueryCount; ++i)
        if (CriterionDefs[i].IsDynamic && Criteria[i].Active()) return true;
    return false;
}

std::vector<std::string> ResultCaptions(const TDataPack& pack) {
    std::vector<std::string> captions = {"Match", "Designator", "Type", "Basing", "Pinout"};
    captions.insert(captions.end(), pack.Ratings.ColumnNames.begin(), pack.Ratings.ColumnNames.end());
    captions.insert(captions.end(), pack.ShortData.ColumnNames.begin(), pack.ShortData.ColumnNames.end());
    captions.push_back("Mu");
    return captions;
}

// Quotients of decimal values carry binary rounding: 105 / 100 - 1 comes out a hair above
// 0.05, which would throw a value lying exactly on the band's edge out of it. A billionth of
// a per cent absorbs that and is far below any difference the data can express.
constexpr double ToleranceSlack = 1e-9;

bool ValueMatches(char style, double actual, double target, double tolerance) {
    switch (style) {
    case '=':
        return actual == target;
    case '~':
        // No relative deviation exists from 0; the band around 0 shrinks to 0 itself.
        if (target == 0) return actual == 0;
        return std::fabs((actual / target - 1) * 100) <= tolerance + ToleranceSlack;
    case '<':
        return actual < target;
    case '>':
        return actual > target;
    default:
        return false;
    }
}

namespace {

// Row numbers of a ratings or short data table grouped by designator code, each group in
// table order. Built once per search, it replaces a scan of the whole table per designator
// and yields the same rows in the same order.
class TRowsByTube {
public:
    template <typename TEntries> explicit TRowsByTube(const TEntries& entries) {
        Rows.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            Rows.emplace_back(entries[i].DesCode, static_cast<int32_t>(i));
        std::sort(Rows.begin(), Rows.end()); // (code, row number): table order within a tube
    }

    std::span<const std::pair<int32_t, int32_t>> Of(int32_t desCode) const {
        const auto first =
            std::lower_bound(Rows.begin(), Rows.end(), std::pair{desCode, std::numeric_limits<int32_t>::min()});
        auto last = first;
        while (last != Rows.end() && last->first == desCode)
            ++last;
        return {first, last};
    }

private:
    std::vector<std::pair<int32_t, int32_t>> Rows;
};

// One active criterion of the current query, ready to test.
struct TActiveCriterion {
    int Slot;   // number in CriterionDefs
    int Cell;   // result column of its heading, -1 when the group has no such column
    char Style; // first character of the style text
    double Target;
};

class TSearch {
public:
    TSearch(const TDataPack& pack, TQuery query)
        : Pack(pack), Query(std::move(query)), R(pack.Ratings.ColumnCount()), S(pack.ShortData.ColumnCount()),
          Tolerance(ValueOf(Query.ToleranceText)), HasStatic(Query.HasStatic()), HasDynamic(Query.HasDynamic()),
          RaColumn(pack.ShortData.ColumnIndex("Ra")), SColumn(pack.ShortData.ColumnIndex("S")) {
        const std::vector<std::string> captions = ResultCaptions(pack);
        const int columns = static_cast<int>(captions.size());
        for (int i = 0; i < QueryCount; ++i) {
            const bool dynamic = CriterionDefs[i].IsDynamic;
            const int first = dynamic ? FirstRatingsCell + R : FirstRatingsCell;
            const int last = dynamic ? columns : FirstRatingsCell + R;
            HeadingCell[i] = -1;
            for (int c = first; c < last; ++c)
                if (captions[static_cast<std::size_t>(c)] == CriterionDefs[i].Heading) {
                    HeadingCell[i] = c;
                    break;
                }
        }
        for (int b = 0; b < pack.Basings.Count; ++b) {
            BasingNames.push_back(pack.Basings.Name(b));
            BaseNames.push_back(pack.Basings.BaseName(b));
            Descriptions.push_back(pack.Basings.Description(b));
        }
        if (HasStatic) RatingRows.emplace(pack.Ratings.Entries);
        if (HasDynamic) ShortRows.emplace(pack.ShortData.Entries);
        ReadQuery();
    }

    TSearchSummary Run(const TSearchHooks& hooks) {
        TSearchSummary summary;
        const TDes& des = Pack.Designators;
        bool stop = false;
        for (int d = 0; d < des.Count; ++d) {
            if (stop) {
                summary.Stopped = true;
                break;
            }
            ++summary.Tested;
            if (TSource source; Match(d, source)) {
                ++summary.Found;
                if (hooks.Found) hooks.Found(Fill(source));
            }
            if (d % 100 == 0 && hooks.Yield) {
                stop = !hooks.Yield(d, Query);
                ReadQuery();
            }
            if (d % 250 == 0 && hooks.Progress) hooks.Progress(d);
        }
        return summary;
    }

    // Where a result row comes from: enough to fill its cells at any time.
    struct TSource {
        int32_t Entry = -1;
        int32_t RatingsRow = -1, ShortRow = -1; // the first row that met each group, -1 for none
    };

    // Tests designator entry d against the restriction and the criteria; on success
    // `source` names the rows that fill its result row.
    bool Match(int d, TSource& source) const {
        const int b = Pack.Designators.BasingOf(d, "BasingName");
        if (Query.Restriction == TRestriction::Basing && Query.BasingText != BaseNameOf(b)) return false;
        if (Query.Restriction == TRestriction::Pinout && Query.PinoutText != BasingNameOf(b)) return false;

        const int32_t code = Pack.Designators.Entries[static_cast<std::size_t>(d)].DesCode;
        source = {d, -1, -1};
        if (HasStatic) {
            for (const auto& [rowCode, e] : RatingRows->Of(code))
                if (CheckStatic(Pack.Ratings.Entries[static_cast<std::size_t>(e)])) {
                    source.RatingsRow = e;
                    break;
                }
            if (source.RatingsRow < 0) return false;
        }
        if (HasDynamic) {
            for (const auto& [rowCode, e] : ShortRows->Of(code))
                if (CheckDynamic(Pack.ShortData.Entries[static_cast<std::size_t>(e)])) {
                    source.ShortRow = e;
                    break;
                }
            if (source.ShortRow < 0) return false;
        }
        return true;
    }

    // The result row of a match, in Row (reused from row to row).
    const TQueryResult& Fill(const TSource& source) {
        const int b = Pack.Designators.BasingOf(source.Entry, "BasingName");
        for (auto& cell : Row.Cells)
            cell.clear();
        Row.Cells[1] = Pack.Designators.DesignatorName(source.Entry);
        Row.Cells[2] = b < 0 ? None : Descriptions[static_cast<std::size_t>(b)];
        Row.Cells[3] = BaseNameOf(b);
        Row.Cells[4] = BasingNameOf(b);
        if (source.RatingsRow >= 0) LoadRatingsRow(source.RatingsRow);
        if (source.ShortRow >= 0) LoadShortRow(source.ShortRow);
        return Row;
    }

    // One cell of a match's result row, as Fill would give it.
    std::string Cell(const TSource& source, int column) const {
        if (column < 1) return {};
        if (column == 1) return Pack.Designators.DesignatorName(source.Entry);
        if (column < FirstRatingsCell) {
            const int b = Pack.Designators.BasingOf(source.Entry, "BasingName");
            if (column == 2) return b < 0 ? None : Descriptions[static_cast<std::size_t>(b)];
            return column == 3 ? BaseNameOf(b) : BasingNameOf(b);
        }
        if (column < FirstRatingsCell + R) {
            if (source.RatingsRow < 0) return {};
            return Pack.Ratings.CellText(Pack.Ratings.Entries[static_cast<std::size_t>(source.RatingsRow)],
                                         column - FirstRatingsCell);
        }
        if (source.ShortRow < 0 || column > FirstRatingsCell + R + S) return {};
        const TShortTableEntry& row = Pack.ShortData.Entries[static_cast<std::size_t>(source.ShortRow)];
        if (column == FirstRatingsCell + R + S) return MuText(Pack.ShortData, row);
        return Pack.ShortData.CellText(row, column - FirstRatingsCell - R);
    }

private:
    // The active criteria and their targets, taken from the query as it stands now.
    void ReadQuery() {
        Static.clear();
        Dynamic.clear();
        for (int i = 0; i < QueryCount; ++i) {
            const TCriterion& c = Query.Criteria[i];
            if (!c.Active()) continue;
            (CriterionDefs[i].IsDynamic ? Dynamic : Static)
                .push_back({i, HeadingCell[i], c.Style[0], ValueOf(c.Value)});
        }
    }

    const std::string& BaseNameOf(int b) const { return b < 0 ? None : BaseNames[static_cast<std::size_t>(b)]; }
    const std::string& BasingNameOf(int b) const { return b < 0 ? None : BasingNames[static_cast<std::size_t>(b)]; }

    void LoadRatingsRow(int e) {
        const TRatingTableEntry& row = Pack.Ratings.Entries[static_cast<std::size_t>(e)];
        for (int c = 0; c < R; ++c)
            Row.Cells[static_cast<std::size_t>(FirstRatingsCell + c)] = Pack.Ratings.CellText(row, c);
    }

    void LoadShortRow(int e) {
        const TShortTableEntry& row = Pack.ShortData.Entries[static_cast<std::size_t>(e)];
        for (int c = 0; c < S; ++c)
            Row.Cells[static_cast<std::size_t>(FirstRatingsCell + R + c)] = Pack.ShortData.CellText(row, c);
        Row.Cells[static_cast<std::size_t>(FirstRatingsCell + R + S)] = MuText(Pack.ShortData, row);
    }

    static void HeadingMissing(const TActiveCriterion& c) {
        throw EQueryError(std::string("Heading \"") + CriterionDefs[c.Slot].Heading + "\" not found");
    }

    // A criterion on one cell: empty cells pass only with Blank OK.
    bool Meets(const TActiveCriterion& c, int32_t slotCode, const TStringTab& strings) const {
        if (slotCode == 0) return Query.BlankOK;
        return ValueMatches(c.Style, ValueOf(strings.ExpandString(slotCode)), c.Target, Tolerance);
    }

    bool CheckStatic(const TRatingTableEntry& row) const {
        for (const TActiveCriterion& c : Static) {
            if (c.Cell < 0) HeadingMissing(c);
            const int32_t slot = row.Values[static_cast<std::size_t>(c.Cell - FirstRatingsCell)];
            if (!Meets(c, slot, Pack.DataStrings)) return false;
        }
        return true;
    }

    bool CheckDynamic(const TShortTableEntry& row) const {
        // Loading a short data row derives its Mu, which needs both columns, whether or
        // not a Mu criterion is active.
        if (RaColumn < 0) throw EQueryError("Column Ra not found");
        if (SColumn < 0) throw EQueryError("Column S not found");
        for (const TActiveCriterion& c : Dynamic) {
            if (c.Cell < 0) HeadingMissing(c);
            const int column = c.Cell - FirstRatingsCell - R;
            if (column < S) {
                if (!Meets(c, row.Values[static_cast<std::size_t>(column)], Pack.DataStrings)) return false;
                continue;
            }
            const std::string mu = MuText(Pack.ShortData, row);
            const bool met = mu.empty() ? Query.BlankOK : ValueMatches(c.Style, ValueOf(mu), c.Target, Tolerance);
            if (!met) return false;
        }
        return true;
    }

    const TDataPack& Pack;
    TQuery Query;
    const int R, S;
    const double Tolerance;
    const bool HasStatic, HasDynamic;
    const int RaColumn, SColumn;
    std::array<int, QueryCount> HeadingCell{};
    std::vector<std::string> BasingNames, BaseNames, Descriptions;
    std::optional<TRowsByTube> RatingRows, ShortRows;
    std::vector<TActiveCriterion> Static, Dynamic;
    TQueryResult Row;
    const std::string None;
};

} // namespace

TSearchSummary RunSearch(const TDataPack& pack, TQuery query, const TSearchHooks& hooks) {
    TSearch search(pack, std::move(query));
    return search.Run(hooks);
}

TResultList ListResults(const TDataPack& pack, const TQuery& query, int sortColumn, bool descending,
                        std::size_t limit) {
    TSearch search(pack, query);
    TResultList out;
    const int32_t count = pack.Designators.Count;
    if (sortColumn < 0) {
        // The sources first, so that the rows are built straight into their place; rows past
        // the limit are counted without being built.
        std::vector<TSearch::TSource> sources;
        for (int32_t d = 0; d < count; ++d)
            if (TSearch::TSource source; search.Match(d, source)) {
                if (sources.size() < limit)
                    sources.push_back(source);
                else
                    ++out.LeftOut;
            }
        out.Rows.reserve(sources.size());
        for (const TSearch::TSource& source : sources)
            out.Rows.push_back(search.Fill(source));
        return out;
    }
    // Every match takes part in the sort through its source and one cell; only the rows
    // that make the list are built whole.
    std::vector<TSearch::TSource> sources;
    std::vector<std::string> keys;
    for (int32_t d = 0; d < count; ++d)
        if (TSearch::TSource source; search.Match(d, source)) {
            keys.push_back(search.Cell(source, sortColumn));
            sources.push_back(source);
        }
    const std::vector<std::string> captions = ResultCaptions(pack);
    const std::string caption =
        static_cast<std::size_t>(sortColumn) < captions.size() ? captions[static_cast<std::size_t>(sortColumn)] : "";
    const std::vector<int> order = SortOrder(keys, ClassOfColumn(sortColumn, caption), descending);
    keys.clear();
    keys.shrink_to_fit();
    const std::size_t kept = std::min(limit, order.size());
    out.Rows.reserve(kept);
    for (std::size_t k = 0; k < kept; ++k)
        out.Rows.push_back(search.Fill(sources[static_cast<std::size_t>(order[k])]));
    out.LeftOut = static_cast<int64_t>(order.size() - kept);
    return out;
}

std::vector<TQueryResult> FindTubes(const TDataPack& pack, const TQuery& query) {
    return ListResults(pack, query).Rows;
}

std::string ResultsLeftOutText(int64_t count) {
    return std::to_string(count) + (count == 1 ? " more tube matches and is" : " more tubes match and are") +
           " not listed";
}

// ---------------------------------------------------------------------------

TColumnClass ClassOfColumn(int column, std::string_view caption) {
    return column < 5 || caption == "Class" || caption == "Notes" ? TColumnClass::Text : TColumnClass::Numeric;
}

int CompareCells(TColumnClass cls, std::string_view a, std::string_view b) {
    if (cls == TColumnClass::Numeric) {
        const double x = ValueOf(a), y = ValueOf(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (const int c = TSortedList::Compare(a, b); c != 0) return c;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

void TSortState::Click(int column) {
    if (column == Column) {
        Descending = !Descending;
    } else {
        Column = column;
        Descending = false;
    }
}

std::vector<int> SortOrder(const std::vector<std::string>& texts, TColumnClass cls, bool descending) {
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    if (cls == TColumnClass::Numeric) {
        // Each text read once, not once per comparison: the same order as CompareCells gives.
        std::vector<double> values(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            values[i] = ValueOf(texts[i]);
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            const double a = values[static_cast<std::size_t>(x)], b = values[static_cast<std::size_t>(y)];
            return descending ? b < a : a < b;
        });
        return order;
    }
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const int c = CompareCells(cls, texts[static_cast<std::size_t>(x)], texts[static_cast<std::size_t>(y)]);
        return descending ? c > 0 : c < 0;
    });
    return order;
}

} // namespace paramsearch
