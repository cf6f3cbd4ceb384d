#pragma once
// The quiescent point of a resistance-loaded stage: where the load line from the supply
// through the load crosses the model's anode characteristic, with a fixed grid voltage or
// the grid voltage a cathode resistor makes, and the stage's small-signal figures there.

#include "TubeModel.h"

#include <optional>
#include <string>
#include <string_view>

namespace tubemodel {

struct TStageCircuit {
    double Supply = 0;        // V, from the supply to the anode end of the load
    double Load = 0;          // ohm, in the anode
    std::optional<double> Vg; // fixed grid voltage to the cathode, V (<= 0)
    std::optional<double> Rk; // or a cathode resistor, ohm (>= 0); exactly one of the two
    double Vg2 = 0;           // screen voltage to the cathode, V (pentodes only)
    double PaMax = 0;         // W; 0 when not known (no share then)
};

struct TOperatingPoint {
    double Va = 0;  // anode to cathode, V
    double Ia = 0;  // A
    double Vg = 0;  // grid to cathode, V
    double Ig2 = 0; // screen current, A (0 for a triode)
    double Mu = 0, Gm = 0 /* A/V */, Ra = 0 /* ohm */;
    double Gain = 0;         // cathode resistor not bypassed: mu RL / (ra + RL + (mu + 1) Rk)
    double GainBypassed = 0; // mu RL / (ra + RL); the same as Gain with a fixed grid voltage
    double Pa = 0;           // W
    std::optional<double> PaMaxPercent;
};

// Either a point or the reason there is none, a text for the user.
struct TOperatingResult {
    std::optional<TOperatingPoint> Point;
    std::string Problem;
};

// Solves to far better than 0.1 % by bisection: the load line crosses each characteristic
// once, so bracketing never fails. No point when the inputs are unusable or the tube is cut
// off all along the load line.
TOperatingResult SolveOperatingPoint(const TTubeModel& model, const TStageCircuit& stage);

// The anode current that the load line allows at anode voltage `va` (A): from (Supply, 0)
// to (0, Supply / (Load + Rk)), the cathode resistor counted as part of the load.
double LoadLineCurrent(const TStageCircuit& stage, double va);

// A value as the user types it: a plain number with an optional multiplier k (10^3) or M
// (10^6), blanks around it allowed ("100k", "1.5k", "-1.5", "2.2M"); nothing for anything else.
std::optional<double> ParseValue(std::string_view text);

} // namespace tubemodel
