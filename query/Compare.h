#pragma once
// "Will tube B work in tube A's socket?": every difference between two tubes that the pack's
// own data shows, each with a plain-English note, and one verdict. The compare window, the
// Substitutes tab and zezavo-cli all render these answers; none of them works one out itself.

#include "Loader.h"

#include <array>
#include <string>
#include <vector>

namespace datapack {

class TJsonWriter;

// In order of severity, so that the verdict of a pair is the largest one found. `Unknown`
// (heater or pins of a tube not in the pack) ranks above the heater verdicts: a pair whose
// pins are unknown may still need another socket. Only a known rewire or different socket is worse.
enum class EVerdict {
    DropIn,
    CheckRatings,
    CheckOperation,
    SeriesHeater,
    DifferentHeater,
    Unknown,
    Rewire,
    DifferentSocket
};
inline constexpr int VerdictCount = 8;

// "drop-in", "check-ratings", ..., "unknown": the names the command line and JSON use.
const char* VerdictName(EVerdict verdict);
// "Drop-in", "Check ratings", ..., "Unknown": the short text of a list cell.
const char* VerdictCaption(EVerdict verdict);

enum class EDiffKind { Heater, Pinout, Rating, Operation, Missing };
// "heater", "pinout", "rating", "operation", "missing".
const char* DiffKindName(EDiffKind kind);

struct TDifference {
    EDiffKind Kind = EDiffKind::Missing;
    std::string Field;                   // "Ih", "Vh", "base", "basing", "PaMax", "S", ...
    std::string A, B;                    // the two values as the pack gives them; "" where a tube has none
    std::string Note;                    // one plain-English sentence
    EVerdict Verdict = EVerdict::DropIn; // what this difference alone makes of the pair
};

struct TComparison {
    std::string A, B; // display-form designators
    EVerdict Verdict = EVerdict::DropIn;
    std::vector<TDifference> Differences; // heater, pinout, ratings, operation, in that order
};

// Tube `b` as a replacement for tube `a`. Heater rows match when voltage and current are within
// 5 % (any row of one against any row of the other); limits compare each tube's largest figure per
// column; Mu, S and Ra compare the published points at the closest anode voltages and differ when
// more than 20 % apart. Throws the designator table's error for a designator the pack lacks.
TComparison CompareTubes(const TDataPack& pack, const std::string& a, const std::string& b);

// Tube `a` against each of `others` in turn, as CompareTubes would, with `a` gathered once: the
// checks of a tube's substitute list.
std::vector<TComparison> CompareWithEach(const TDataPack& pack, const std::string& a,
                                         const std::vector<std::string>& others);

// The notes of a comparison, one per line: the tooltip of a substitute's "Check" cell.
std::string NotesText(const TComparison& comparison);

// Pins whose functions differ, as "pin 9: hct / s" ("TC1: g / -" for a top cap, "-" for no text).
// Pin texts compare without letter case and blanks; "nc" counts as no text.
std::vector<std::string> PinDifferences(const std::vector<std::string>& pinsA, const std::vector<std::string>& pinsB);

// ---------------------------------------------------------------------------
// The compare table: one column per tube, one row per field.

struct TCompareRow {
    std::string Field;              // "Base", "Heater 1", "PaMax (W)", "Point 2", "Check", ...
    std::vector<std::string> Cells; // one per tube
    std::vector<bool> Differs;      // per tube: the cell differs from the first tube's (always false for it)
};

struct TCompareTable {
    std::vector<std::string> Tubes;
    std::vector<TCompareRow> Rows;
    std::vector<TComparison> Pairs; // each later tube against the first
};

inline constexpr int MinCompareTubes = 2, MaxCompareTubes = 4;

// Rows: base, basing, description, heater ratings (lowest voltage first), the largest figure of each
// limit, the typical operating points (lowest anode voltage first) with Mu, then the substitute
// grade and the check of each later tube against the first. Throws std::invalid_argument for fewer
// than two or more than four tubes, and the designator table's error for an unknown designator.
TCompareTable CompareTable(const TDataPack& pack, const std::vector<std::string>& designators);

// The table as tab-separated text: a header line ("Field" and the designators), then one line per row.
std::string CompareTableText(const TCompareTable& table);

// The check of each later tube against the first as the compare window's notes show it: a line
// "6922 for 6DJ8: series-heater", then each difference's note indented by two blanks, pairs a
// blank line apart.
std::string PairNotesText(const TCompareTable& table);

// {"tubes": [...], "pairs": [{"a", "b", "verdict", "differences": [{"kind", "field", "a", "b", "note"}]}]}
void WriteCompareJson(TJsonWriter& json, const TCompareTable& table);

// How many substitute pairs of the pack fall in each verdict (index: the verdict's value), each
// pair checked with its first-listed tube as the one replaced.
std::array<int, VerdictCount> VerdictCounts(const TDataPack& pack);

} // namespace datapack
