#pragma once
// `zezavo-pack coverage`: how much of what a user looks up the sources hold, measured on the
// pack the builder would write (so an alias counts as a designator with the rows it takes),
// and which of the database's targets the figures meet.

#include "Builder.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace packtool {

struct TCoverage {
    int Designators = 0;
    int WithHeater = 0; // Vh and Ih in one ratings row, or Notes saying the tube has no heater
    int WithBasing = 0;
    int WithLimits = 0;    // VaMax and PaMax, each in some ratings row
    int WithShortData = 0; // at least one short data row
    int Pairs = 0;         // substitute pairs, the alias pairs included
    int Bases = 0, Basings = 0;
    std::vector<std::string> MissingBases; // of the bases the database must have
};

// The figures of resolved sources.
TCoverage MeasureCoverage(const TResolved& resolved);

// What one tube of a tubes.csv lacks of the figures counted above, for a contributor with the
// data book at hand: where the tube is defined and the missing items in the order "basing",
// "heater", "limits", "typical operation". Aliases are left out: their values go in the rows
// of the tube they stand for.
struct TGap {
    TWhere At;
    std::string Designator;
    std::vector<std::string> Missing;
};
std::vector<TGap> MissingFigures(const TSources& src, const TResolved& resolved);

// Notes of a ratings or short data row that say the tube has no heater (cold-cathode
// regulators, gas diodes): "no heater", "no filament", "cold cathode".
bool SaysNoHeater(const std::string& notes);

// One line per figure with its target and whether it is met, then the count of targets met.
void PrintCoverage(const TCoverage& c, std::ostream& out);

// The command: errors of the sources on `err` and exit 1 (the figures would mislead), else
// the figures on `out` and exit 0 whether or not the targets are met. With `missing`, instead
// of the figures one line per tube that lacks any: "FILE:LINE: DESIGNATOR: basing, heater".
int Coverage(const std::filesystem::path& dataDir, bool missing, std::ostream& out, std::ostream& err);

} // namespace packtool
