// The compare table, its text and JSON forms, and the verdict figures of a whole pack.
#include "Compare.h"

#include "CompareFacts.h"
#include "JsonWriter.h"
#include "TextFuncs.h"
#include "TubeQueries.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace datapack {

using namespace compare;

namespace {

// A number as the table shows it, so that "6.30" and "6.3" read (and compare) alike.
std::string Number(const TFigure& f) { return f.Known() ? FormatGeneral(f.Value) : f.Text; }

// Number shows the parsed value when there is one and the raw text otherwise. The current is added
// only when its text is non-empty: Vh 6.3 with Ih 0.3 reads "6.3 V, 0.3 A", and a row without a
// current reads "6.3 V".
std::string HeaterText(const THeater& h) {
    return Number(h.Vh) + " V" + (h.Ih.Text.empty() ? std::string() : ", " + Number(h.Ih) + " A");
}

// One row from one cell per tube; a cell differs when its text does, letter case ignored.
TCompareRow Row(std::string field, std::vector<std::string> cells) {
    // Each cell, the first included, is compared with Cells.front(), so the first tube's flag is
    // always false. Every caller passes one cell per tube, and CompareTable only runs with at
    // least two tubes.
    TCompareRow row{std::move(field), std::move(cells), {}};
    for (const std::string& c : row.Cells)
        row.Differs.push_back(TSortedList::Compare(c, row.Cells.front()) != 0);
    return row;
}

// Rows named "<field> 1", "<field> 2", ... with the i-th text of each tube's list.
void AddNumberedRows(std::vector<TCompareRow>& rows, const std::string& field,
                     const std::vector<std::vector<std::string>>& texts) {
    // The row count is the longest list, so shorter lists get empty cells. With two heaters
    // against one, "Heater 2" is blank for the second tube and is marked as differing from the
    // first.
    std::size_t count = 0;
    for (const auto& t : texts)
        count = std::max(count, t.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::string> cells;
        for (const auto& t : texts)
            cells.push_back(i < t.size() ? t[i] : std::string());
        rows.push_back(Row(field + " " + std::to_string(i + 1), std::move(cells)));
    }
}

// The listed grade of a pair, in either order; -1 when the pack does not list it.
int GradeOf(const TDataPack& pack, const std::string& a, const std::string& b) {
    // Either designator lacking a code gives -1 at once. Otherwise the first entry that pairs the
    // two codes, in either direction, supplies the category.
    const auto codeA = DesignatorCode(pack, a), codeB = DesignatorCode(pack, b);
    if (!codeA || !codeB) return -1;
    for (const TSubTableEntry& e : pack.Substitutes.Entries)
        if ((e.DesCodeA == *codeA && e.DesCodeB == *codeB) || (e.DesCodeA == *codeB && e.DesCodeB == *codeA))
            return e.Category;
    return -1;
}

} // namespace

TCompareTable CompareTable(const TDataPack& pack, const std::vector<std::string>& designators) {
    // The size check comes before any look-up, so a wrong tube count raises invalid_argument even
    // when a designator is also unknown.
    if (designators.size() < MinCompareTubes || designators.size() > MaxCompareTubes)
        throw std::invalid_argument("Compare two to four tubes");
    TCompareTable table;
    table.Tubes = designators;
    std::vector<TTubeFacts> facts;
    for (const std::string& d : designators)
        facts.push_back(GatherFacts(pack, d));

    // Maps a projection over the tubes in designator order, giving exactly one cell per column.
    auto each = [&](auto cellOf) {
        std::vector<std::string> cells;
        for (const TTubeFacts& f : facts)
            cells.push_back(cellOf(f));
        return cells;
    };
    table.Rows.push_back(Row("Base", each([](const TTubeFacts& f) { return f.Base; })));
    table.Rows.push_back(Row("Basing", each([](const TTubeFacts& f) { return f.Basing; })));
    table.Rows.push_back(Row("Description", each([](const TTubeFacts& f) { return f.Description; })));

    // Heater ratings lowest voltage first, so that equal sets line up whatever the table order.
    std::vector<std::vector<std::string>> heaters;
    for (const TTubeFacts& f : facts) {
        // Sorting works on a copy, so the gathered facts keep table order for CompareFacts below.
        // A stable sort keeps rows with equal Vh in their table order.
        std::vector<THeater> sorted = f.Heaters;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const THeater& x, const THeater& y) { return x.Vh.Value < y.Vh.Value; });
        auto& texts = heaters.emplace_back();
        for (const THeater& h : sorted)
            texts.push_back(HeaterText(h));
    }
    AddNumberedRows(table.Rows, "Heater", heaters);

    // One row per limit column, labelled like "PaMax (W)". A figure with no value shows its pack
    // text, so an absent limit is an empty cell.
    for (std::size_t i = 0; i < LimitColumns.size(); ++i)
        table.Rows.push_back(Row(std::string(LimitColumns[i].Name) + " (" + LimitColumns[i].Unit + ")",
                                 each([i](const TTubeFacts& f) { return Number(f.Limits[i]); })));

    std::vector<std::vector<std::string>> points;
    for (const TTubeFacts& f : facts) {
        // Points are sorted by anode voltage. A point whose Va is empty or unreadable has value 0
        // and so sorts first.
        std::vector<TPoint> sorted = f.Points;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const TPoint& x, const TPoint& y) { return x.Va.Value < y.Va.Value; });
        auto& texts = points.emplace_back();
        for (const TPoint& p : sorted)
            texts.push_back(p.Summary);
    }
    AddNumberedRows(table.Rows, "Point", points);

    // The pair rows: a later tube's cell is marked when it is not a plain replacement.
    TCompareRow grade{"Grade", {""}, {false}}, check{"Check", {""}, {false}};
    for (std::size_t i = 1; i < facts.size(); ++i) {
        const int category = GradeOf(pack, designators.front(), designators[i]);
        grade.Cells.emplace_back(category < 0 ? "Not listed" : SubstituteCategoryText(category));
        // Only category 0 leaves the cell unmarked. "Not listed" (-1) is marked like any other
        // grade.
        grade.Differs.push_back(category != 0);
        // Reuses the facts gathered above instead of looking the tubes up again. Pairs keep column
        // order, which PairNotesText and WriteCompareJson rely on.
        TComparison pair = CompareFacts(facts.front(), facts[i]);
        check.Cells.emplace_back(VerdictName(pair.Verdict));
        check.Differs.push_back(pair.Verdict != EVerdict::DropIn);
        table.Pairs.push_back(std::move(pair));
    }
    table.Rows.push_back(std::move(grade));
    table.Rows.push_back(std::move(check));
    return table;
}

std::string CompareTableText(const TCompareTable& table) {
    std::string out = "Field";
    for (const std::string& t : table.Tubes)
        out += "\t" + t;
    out += "\n";
    for (const TCompareRow& row : table.Rows) {
        out += row.Field;
        for (const std::string& c : row.Cells)
            out += "\t" + c;
        out += "\n";
    }
    return out;
}

std::string PairNotesText(const TCompareTable& table) {
    std::string out;
    for (const TComparison& pair : table.Pairs) {
        // Each pair block already ends in "\n", so this extra newline before every pair but the
        // first leaves one blank line between pairs.
        if (!out.empty()) out += "\n";
        out += pair.B + " for " + pair.A + ": " + VerdictName(pair.Verdict) + "\n";
        for (const TDifference& d : pair.Differences)
            out += "  " + d.Note + "\n";
    }
    return out;
}

void WriteCompareJson(TJsonWriter& json, const TCompareTable& table) {
    // The outer object and the "pairs" array opened here are closed in the same order at the end,
    // and each pair closes its own "differences" array and object before the next begins.
    json.BeginObject().Key("tubes").StringArray(table.Tubes).Key("pairs").BeginArray();
    for (const TComparison& pair : table.Pairs) {
        json.BeginObject().Key("a").String(pair.A).Key("b").String(pair.B);
        json.Key("verdict").String(VerdictName(pair.Verdict)).Key("differences").BeginArray();
        for (const TDifference& d : pair.Differences) {
            json.BeginObject().Key("kind").String(DiffKindName(d.Kind)).Key("field").String(d.Field);
            json.Key("a").String(d.A).Key("b").String(d.B).Key("note").String(d.Note).EndObject();
        }
        json.EndArray().EndObject();
    }
    json.EndArray().EndObject();
}

std::array<int, VerdictCount> VerdictCounts(const TDataPack& pack) {
    std::array<int, VerdictCount> counts{};
    // A tube with many substitutes is gathered once.
    std::map<int32_t, TTubeFacts> known;
    // The returned references point into a std::map, and those stay valid across later inserts. So
    // `a` remains usable while `b`'s look-up adds an entry. A code is expanded to text and decoded
    // before GatherFacts reads it.
    auto factsOf = [&](int32_t code) -> const TTubeFacts& {
        auto it = known.find(code);
        if (it == known.end())
            it = known.emplace(code, GatherFacts(pack, DecodeDesignator(pack.DesignatorStrings.ExpandString(code))))
                     .first;
        return it->second;
    };
    // Each entry is counted once, in its listed direction: DesCodeA is the tube replaced. The
    // verdict's value indexes counts, and EVerdict has exactly VerdictCount values.
    for (const TSubTableEntry& e : pack.Substitutes.Entries) {
        const TTubeFacts& a = factsOf(e.DesCodeA);
        const TTubeFacts& b = factsOf(e.DesCodeB);
        ++counts[static_cast<std::size_t>(CompareFacts(a, b).Verdict)];
    }
    return counts;
}

} // namespace datapack
