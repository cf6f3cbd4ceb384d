#pragma once
// Plain arithmetic and ordering behind the tube display, kept out of the widgets so
// that it can be checked without a window. Kept free of Qt: zezavo-cli compiles it too, so
// that its lists come out in the window's orders.

#include "TubeQueries.h"

#include <functional>
#include <string>
#include <vector>

namespace browser {

// Extra room beside every measured column text.
constexpr int ColumnMargin = 14;

// The list view column rule: each column starts at its caption's width plus the margin and
// widens to every cell text's width plus the margin, never narrowing. With `hideEmpty`, a
// column that has no non-empty cell in any row gets width 0, which hides it with its caption.
// `minimum` is a floor for every column that stays visible.
std::vector<int> ColumnWidths(const std::vector<std::string>& captions, const std::vector<std::vector<std::string>>& rows,
                              const std::function<int(const std::string&)>& textWidth, bool hideEmpty,
                              int minimum = 0);

// Offset that centres `inner` in `outer`, truncated toward zero (negative when it does not fit).
constexpr int CentredOffset(int outer, int inner) { return (outer - inner) / 2; }

// Case-insensitive order of two cell texts, as the sorted lists show them.
bool CellLess(const std::string& a, const std::string& b);

// Rows ordered by their first cell (stable: equal first cells keep table order).
std::vector<std::vector<std::string>> SortedByFirstCell(std::vector<std::vector<std::string>> rows);
std::vector<datapack::TSubstituteRow> SortedByDesignator(std::vector<datapack::TSubstituteRow> rows);

// The five cells of a data sheet row in column order.
std::vector<std::string> SheetCells(const datapack::TSheetRow& row);

} // namespace browser
