/*
 * Builds the display data that front ends only render. TubeDisplay looks up the entry, then fills
 * the pinout, the substitutes with their checks, the ratings, the short data and the data sheet
 * rows in that order, and records which part was being filled if an exception escapes. MakeTable
 * pads every row to the caption count and marks visible columns through FilledColumns.
 * SubstituteOrder returns a sort permutation and leaves the lines themselves in place.
 */
#include "TubeDisplay.h"

#include "Texts.h"
#include "ViewRules.h"

#include <algorithm>
#include <numeric>

namespace query {

std::vector<std::size_t> TTable::VisibleColumns() const {
    std::vector<std::size_t> out;
    for (std::size_t c = 0; c < Visible.size(); ++c)
        if (Visible[c]) out.push_back(c);
    return out;
}

// Cells beyond `columns` are ignored; with no rows, every column is false and so hidden.
std::vector<bool> FilledColumns(std::size_t columns, const std::vector<std::vector<std::string>>& rows) {
    std::vector<bool> filled(columns, false);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size() && c < columns; ++c)
            if (!row[c].empty()) filled[c] = true;
    return filled;
}

std::vector<std::string> TPinoutPart::PinLines() const {
    std::vector<std::string> lines;
    for (const auto& p : Pins)
        lines.push_back(" " + p.Label + " = " + p.Text);
    return lines;
}

// PinoutOf sets HasBasing exactly when BasingName is non-empty.
std::string TPinoutPart::BasingCaption() const { return HasBasing ? BasingName : NoBasingText; }

std::vector<std::string> TSubstituteLine::Cells() const {
    return {Designator, CategoryText, datapack::VerdictCaption(Check.Verdict)};
}

std::vector<std::size_t> SubstituteOrder(const std::vector<TSubstituteLine>& lines, ESubstituteColumn column,
                                         bool descending) {
    // The permutation starts as the identity, so the stable sort keeps the given order between
    // equal lines.
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto less = [&](const TSubstituteLine& a, const TSubstituteLine& b) {
        switch (column) {
        case ESubstituteColumn::Category:
            return a.Category < b.Category;
        case ESubstituteColumn::Check:
            return a.Check.Verdict < b.Check.Verdict;
        case ESubstituteColumn::Designator:
            break;
        }
        // The Designator case breaks out of the switch to reach this comparison.
        return browser::CellLess(a.Designator, b.Designator);
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        // Descending swaps the arguments instead of reversing the result, so equal lines keep
        // their original order in both directions.
        return descending ? less(lines[y], lines[x]) : less(lines[x], lines[y]);
    });
    return order;
}

void TTubeDisplay::RethrowFailure() const {
    if (Failure) std::rethrow_exception(Failure);
}

namespace {

TTable MakeTable(std::vector<std::string> captions, std::vector<std::vector<std::string>> rows) {
    TTable t;
    // Visible is computed before padding, since padding adds only empty cells.
    t.Visible = FilledColumns(captions.size(), rows);
    t.Captions = std::move(captions);
    t.Rows = std::move(rows);
    for (auto& row : t.Rows)
        row.resize(t.Captions.size());
    return t;
}

TPinoutPart PinoutOf(const datapack::TDataPack& pack, int32_t entry) {
    const datapack::TDes& des = pack.Designators;
    TPinoutPart p;
    p.BasingName = des.BasingName(entry);
    p.HasBasing = !p.BasingName.empty();
    // Without a basing, the base name, description and pins stay empty.
    if (!p.HasBasing) return p;
    p.BaseName = des.BaseName(entry);
    p.Description = des.BasingDescription(entry);
    if (const auto pins = des.Pins(entry))
        for (std::size_t slot = 0; slot < pins->size(); ++slot)
            if (!(*pins)[slot].empty()) p.Pins.push_back({datapack::PinLabel(static_cast<int>(slot)), (*pins)[slot]});
    return p;
}

} // namespace

TTubeDisplay TubeDisplay(const datapack::TDataPack& pack, const std::string& designator) {
    TTubeDisplay d;
    d.Designator = designator;
    // Outside the try block, so an unknown designator throws to the caller instead of being stored
    // in Failure.
    d.Entry = pack.Designators.IndexOfDesignator(designator);
    // The entry was found by this very code, so no second search of the strings.
    d.DesCode = pack.Designators.Entries[static_cast<std::size_t>(d.Entry)].DesCode;
    // `part` is advanced before each step, so the catch records the step that threw; parts filled
    // earlier keep their values.
    TDisplayPart part = TDisplayPart::Pinout;
    try {
        d.Pinout = PinoutOf(pack, d.Entry);
        part = TDisplayPart::Substitutes;
        std::vector<std::string> others;
        // `others` follows the sorted order of Substitutes, so checks[i] belongs to
        // Substitutes[i].
        for (const auto& s : browser::SortedByDesignator(datapack::SubstitutesOf(pack, d.DesCode))) {
            d.Substitutes.push_back({s.Designator, s.Category, datapack::SubstituteCategoryText(s.Category), {}});
            others.push_back(s.Designator);
        }
        // Only the listed substitutes are checked, with this tube's data gathered once.
        auto checks = datapack::CompareWithEach(pack, designator, others);
        for (std::size_t i = 0; i < checks.size(); ++i)
            d.Substitutes[i].Check = std::move(checks[i]);
        part = TDisplayPart::Ratings;
        d.Ratings =
            MakeTable(pack.Ratings.ColumnNames, browser::SortedByFirstCell(datapack::RatingRowsOf(pack, d.DesCode)));
        part = TDisplayPart::ShortData;
        std::vector<std::string> shortCaptions = pack.ShortData.ColumnNames;
        // Mu is the last caption, matching the Mu cell that ShortRowsOf appends to each row.
        shortCaptions.push_back(MuCaption);
        d.ShortData = MakeTable(std::move(shortCaptions), datapack::ShortRowsOf(pack, d.DesCode));
        part = TDisplayPart::Sheets;
        datapack::TSheetRows sheets = datapack::SheetRowsOf(pack, d.DesCode);
        d.Sheets = std::move(sheets.Rows);
        d.SheetsLeftOut = sheets.LeftOut;
    } catch (...) {
        d.FailedPart = part;
        d.Failure = std::current_exception();
    }
    return d;
}

std::string SheetsLeftOutText(int64_t count) {
    // Zero or a negative count gives an empty text; 1 gives "1 more data sheet link not listed",
    // and 3 gives the plural "links".
    if (count <= 0) return {};
    return std::to_string(count) + " more data sheet link" + (count == 1 ? "" : "s") + " not listed";
}

} // namespace query
