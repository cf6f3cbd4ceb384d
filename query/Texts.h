#pragma once
// The program's own message texts and list captions, written once for the windows and
// zezavo-cli alike, so that the two cannot word the same thing differently.

#include <array>
#include <cstddef>
#include <string>

namespace query {

// Warning when no web browser could be started.
extern const char* const BrowserWarning;
// Information for the Find dialog left empty.
extern const char* const EmptyFindText;
// The Find dialog's count beside the box while the user types: "no match", "1 match", "12 matches".
std::string MatchCountText(std::size_t count);
// The Pinout tab's basing caption for a tube without basing.
extern const char* const NoBasingText;

// Column captions of the Substitutes and Data sheet links lists, and of the derived column
// that ends the short data list.
extern const std::array<const char*, 3> SubstituteCaptions;
extern const std::array<const char*, 5> SheetCaptions;
extern const char* const MuCaption;

// Captions of the database information summary, in the order it lists them.
extern const char* const CreatedCaption;
extern const char* const DesignatorsCaption;
extern const std::array<const char*, 5> ShareCaptions;  // "With pinout info", ...
extern const std::array<const char*, 5> RecordCaptions; // "Number of pinout types:", ...

} // namespace query
