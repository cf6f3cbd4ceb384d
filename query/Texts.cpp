/*
 * Defines the fixed message texts and list captions declared in Texts.h, and MatchCountText, the
 * only text here that is built from a number.
 */
#include "Texts.h"

namespace query {

const char* const BrowserWarning =
    "VEMO Zerivavi Rozezor was not able to start up your web browser.  Please ensure the "
    "web browser is installed correctly.";
const char* const EmptyFindText = "To find by designator, you must type in at least one character";
// Zero gives "no match", one gives the singular, and any other count gives the number with
// "matches", so 12 gives "12 matches".
std::string MatchCountText(std::size_t count) {
    if (count == 0) return "no match";
    return std::to_string(count) + (count == 1 ? " match" : " matches");
}
const char* const NoBasingText = "No basing data available";

// The element order follows ESubstituteColumn, so a column value used as an index gives that
// column's caption.
const std::array<const char*, 3> SubstituteCaptions = {"Substitute", "Category", "Check"};
const std::array<const char*, 5> SheetCaptions = {"Relation", "Tube", "Site", "Format", "Data sheet URL"};
const char* const MuCaption = "Mu";

const char* const CreatedCaption = "Database created:";
const char* const DesignatorsCaption = "Number of tube types:";
// Both arrays run pinout, substitutes, ratings, short data, then data sheets, so entry i of one
// pairs with entry i of the other.
const std::array<const char*, 5> ShareCaptions = {"With pinout info", "With sub info", "With rating info",
                                                  "With short data", "With data sheet URLs"};
const std::array<const char*, 5> RecordCaptions = {
    "Number of pinout types:", "Number of substitute records:", "Number of rating records:",
    "Number of short data records:", "Number of data sheet URLs:"};

} // namespace query
