#pragma once
// The tube display as every front end shows it: the Pinout texts, the substitutes, ratings
// and short data in their lists' orders with the columns that show, and the data sheet links.
// The window and `zezavo-cli show` only render this; neither orders, hides or words anything.

#include "Compare.h"
#include "TubeQueries.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace query {

// A list with named columns: every column the list has, the rows in display order (one cell
// per column), and which columns show under the column rule (a column that no row fills is
// hidden, caption included).
struct TTable {
    std::vector<std::string> Captions;
    std::vector<std::vector<std::string>> Rows;
    std::vector<bool> Visible;
    // The numbers of the visible columns, in order.
    std::vector<std::size_t> VisibleColumns() const;
};
// Whether each of `columns` columns has a non-empty cell in some row.
std::vector<bool> FilledColumns(std::size_t columns, const std::vector<std::vector<std::string>>& rows);

struct TPinText {
    std::string Label; // "TC1", "TC2", "1" ... "12"
    std::string Text;  // what the pin carries, never empty
};

struct TPinoutPart {
    bool HasBasing = false;
    std::string BasingName; // also the diagram's picture name
    std::string BaseName;   // also the base picture's name
    std::string Description;
    std::vector<TPinText> Pins; // described slots only, top caps first
    // " TC1 = cap", one line per described pin.
    std::vector<std::string> PinLines() const;
    // The basing caption: the basing's name, or "No basing data available".
    std::string BasingCaption() const;
};

struct TSubstituteLine {
    std::string Designator; // display form
    int Category = 0;
    std::string CategoryText;    // "Identical or close", ...
    datapack::TComparison Check; // the substitute in the shown tube's socket
    // The cells of the Substitutes list, in the order of SubstituteCaptions: designator, grade,
    // the check's verdict as a short text.
    std::vector<std::string> Cells() const;
};

// The columns of the Substitutes list, in the order of SubstituteCaptions.
enum class ESubstituteColumn { Designator, Category, Check };

// The order of `lines` sorted by a column of the Substitutes list: designators as text
// (letter case ignored), the grade by its category and the check by its severity, so that the
// closest substitutes come first; stable, `descending` reverses it.
std::vector<std::size_t> SubstituteOrder(const std::vector<TSubstituteLine>& lines, ESubstituteColumn column,
                                         bool descending);

// The parts in the order the display fills them; a part that fails leaves the later ones empty.
enum class TDisplayPart { Pinout, Substitutes, Ratings, ShortData, Sheets, Complete };

struct TTubeDisplay {
    std::string Designator;
    int32_t Entry = -1;
    int32_t DesCode = -1;
    TPinoutPart Pinout;
    std::vector<TSubstituteLine> Substitutes; // by designator, letter case ignored
    TTable Ratings;                           // every ratings column; rows by their first cell
    TTable ShortData;                         // every short data column and Mu; table order
    std::vector<datapack::TSheetRow> Sheets;  // own, then category 0, then category 1 substitutes'
    int64_t SheetsLeftOut = 0;                // rows past datapack::MaxSheetRows, not gathered

    // Where gathering stopped: Complete, or the part whose error Failure holds (a pack whose
    // short data lacks the Ra or S column that Mu needs fails at ShortData).
    TDisplayPart FailedPart = TDisplayPart::Complete;
    std::exception_ptr Failure;
    bool Failed() const { return FailedPart != TDisplayPart::Complete; }
    // Throws the error that stopped gathering, if any.
    void RethrowFailure() const;
};

// Everything the display shows for a display-form designator. Throws the designator table's
// error for a designator it does not hold; an error in a later part is kept in the result.
TTubeDisplay TubeDisplay(const datapack::TDataPack& pack, const std::string& designator);

// The text of a line saying how many data sheet links were left out; empty when none were.
std::string SheetsLeftOutText(int64_t count);

} // namespace query
