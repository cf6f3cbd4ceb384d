#pragma once
// What the check and the compare table read of one tube: its pins, heater ratings, largest
// limits and typical operating points as numbers beside the pack's own texts. Internal to
// Compare.cpp and CompareTable.cpp.

#include "Compare.h"
#include "Loader.h"

#include <array>
#include <string>
#include <vector>

namespace datapack::compare {

// A cell as the pack gives it and as a number; Value is 0 for an empty or unreadable cell.
struct TFigure {
    std::string Text;
    double Value = 0;
    bool Known() const { return Value != 0; }
};

struct THeater {
    TFigure Vh, Ih;
};

// The limits the check compares, in the order of the notes and the table.
struct TLimitColumn {
    const char* Name;
    const char* Unit;
};
inline constexpr std::array<TLimitColumn, 6> LimitColumns{
    {{"VaMax", "V"}, {"Vg2Max", "V"}, {"VhkMax", "V"}, {"PaMax", "W"}, {"Pg2Max", "W"}, {"IkMax", "mA"}}};

struct TPoint {
    std::string Class;
    TFigure Va, S, Ra, Mu;
    std::string Summary; // "A1: Va 250 V, Vg1 -2 V, Ia 1.2 mA, S 1.6 mA/V, Ra 62500 ohm, Mu 100"
};

struct TTubeFacts {
    std::string Designator;
    std::string Basing, Base, Description; // Basing empty when the pinout is unknown
    std::vector<std::string> Pins;         // 14 slots when Basing is set
    std::vector<THeater> Heaters;          // ratings rows with a heater voltage, in table order
    bool AnyLimit = false;
    std::array<TFigure, LimitColumns.size()> Limits; // the largest figure of each column
    std::vector<TPoint> Points;                      // every short data row, in table order
};

// Throws the designator table's error for a designator the pack lacks.
TTubeFacts GatherFacts(const TDataPack& pack, const std::string& designator);

// The check on gathered facts; CompareTubes without the look-ups.
TComparison CompareFacts(const TTubeFacts& a, const TTubeFacts& b);

// |b - a| within `share` of a (a > 0); the boundary counts as within (0.315 A is 5 % of 0.3 A,
// though not in binary fractions).
inline bool Within(double a, double b, double share) { return (b > a ? b - a : a - b) <= share * a * (1 + 1e-9); }

} // namespace datapack::compare
