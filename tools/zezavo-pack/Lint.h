#pragma once
// `zezavo-pack lint`: values in the sources that contradict each other or the physics.

#include "Sources.h"

#include <filesystem>
#include <iosfwd>

namespace packtool {

// Thresholds of the checks.
constexpr double MuTolerance = 0.20; // relative difference of S*Ra/1000 from the published mu
constexpr double HeaterVoltsMin = 0.6, HeaterVoltsMax = 120;
// The filaments of large transmitting and industrial tubes draw tens to a few hundred amperes
// (4-1000A: 21 A); receiving tubes stay below 10 A. A current above `HeaterAmpsReceiving` in
// a tube whose anode is rated below `HeaterAmpsPowerPa` watts is most likely milliamperes
// written in the amperes column.
constexpr double HeaterAmpsMin = 0.01, HeaterAmpsMax = 350;
constexpr double HeaterAmpsReceiving = 10, HeaterAmpsPowerPa = 100;
// Heaters of a substitute pair that differ by more than this part in voltage or current
// are not "identical or close".
constexpr double HeaterTolerance = 0.05;

// Every warning about the sources, in file order; a row under a comment (see TWhere) is taken
// as explained and raises none.
TDiagnostics LintSources(const TSources& src);

// The command: errors of the sources and unexplained warnings, one per line.
// Returns 0 when there are none, 1 otherwise.
int Lint(const std::filesystem::path& dataDir, std::ostream& out);

} // namespace packtool
