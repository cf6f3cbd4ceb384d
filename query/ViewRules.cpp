/*
 * Implements the list view rules: column widths from caption and cell texts, an incremental fitter
 * for the same rule, case-insensitive stable sorts of table rows and substitutes, and the
 * flattening of a data sheet row into cells. Measuring is left to the caller's textWidth function,
 * so the rules run without a window.
 */
#include "ViewRules.h"

#include "Declares.h"
#include "TubeDisplay.h"

#include <algorithm>

namespace browser {

std::vector<int> ColumnWidths(const std::vector<std::string>& captions,
                              const std::vector<std::vector<std::string>>& rows,
                              const std::function<int(const std::string&)>& textWidth, bool hideEmpty, int minimum) {
    std::vector<int> widths;
    widths.reserve(captions.size());
    for (const auto& c : captions)
        widths.push_back(std::max(minimum, textWidth(c) + ColumnMargin));
    // Cells beyond the caption count are ignored, short rows leave the remaining columns as they
    // were, and empty cells never widen a column.
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
            if (!row[c].empty()) widths[c] = std::max(widths[c], textWidth(row[c]) + ColumnMargin);
    if (hideEmpty) {
        // FilledColumns is sized by the caption count so that it lines up with widths; a hidden
        // column ends at 0 even when its caption or the minimum made it wider.
        const std::vector<bool> filled = query::FilledColumns(captions.size(), rows);
        for (std::size_t c = 0; c < widths.size(); ++c)
            if (!filled[c]) widths[c] = 0;
    }
    return widths;
}

void TColumnFitter::AddCell(bool empty, int width) {
    if (empty) return;
    // The caption width is already in Widest, but it only counts once a non-empty cell arrives; a
    // column of empty cells keeps Width() at 0.
    Empty = false;
    Widest = std::max(Widest, width);
}

bool CellLess(const std::string& a, const std::string& b) { return datapack::TSortedList::Compare(a, b) < 0; }

std::vector<std::vector<std::string>> SortedByFirstCell(std::vector<std::vector<std::string>> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        // A row with no cells sorts as though its first cell were empty.
        return CellLess(a.empty() ? std::string() : a[0], b.empty() ? std::string() : b[0]);
    });
    return rows;
}

std::vector<datapack::TSubstituteRow> SortedByDesignator(std::vector<datapack::TSubstituteRow> rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return CellLess(a.Designator, b.Designator); });
    return rows;
}

std::vector<std::string> SheetCells(const datapack::TSheetRow& row) {
    return {row.Relation, row.Tube, row.Site, row.Format, row.Url};
}

} // namespace browser
