#pragma once
// The list orders and the column width rule of every list view, kept out of the widgets so
// that they can be checked without a window, and so that zezavo-cli lists come out in the
// window's orders.

#include "TubeQueries.h"

#include <functional>
#include <string>
#include <vector>

namespace browser {

// Extra room beside every measured column text, in pixels.
constexpr int ColumnMargin = 14;

// The list view column rule: each column starts at its caption's width plus the margin and
// widens to every cell text's width plus the margin, never narrowing. With `hideEmpty`, a
// column that has no non-empty cell in any row (query::FilledColumns) gets width 0, which
// hides it with its caption. `minimum` is a floor for every column that stays visible.
std::vector<int> ColumnWidths(const std::vector<std::string>& captions,
                              const std::vector<std::vector<std::string>>& rows,
                              const std::function<int(const std::string&)>& textWidth, bool hideEmpty, int minimum = 0);

// The same rule fed one cell at a time, so that a list view can measure its own texts in its
// own font: the widest of the caption and the non-empty cells plus the margin, or 0 when
// every cell is empty.
class TColumnFitter {
public:
    explicit TColumnFitter(int captionWidth) : Widest(captionWidth) {}
    void AddCell(bool empty, int width);
    int Width() const { return Empty ? 0 : Widest + ColumnMargin; }

private:
    int Widest;
    bool Empty = true;
};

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
