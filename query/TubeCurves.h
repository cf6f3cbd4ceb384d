#pragma once
// What the anode characteristics show of one tube of the database: whose model it uses,
// the family of curves, the dissipation limit from its ratings. Both the window and the
// command line print these, so that they give one answer.

#include "TubeModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datapack {
struct TDataPack;
}

namespace tubemodel {

struct TPoint {
    double Va = 0; // V
    double IaMilliamps = 0;
};

struct TCurve {
    double Vg = 0; // V
    std::vector<TPoint> Points;
};

struct TFamilyRange {
    double VaMax = 0;   // the curves run from 0 V to here
    double VgStep = 0;  // grid voltage between neighbouring curves, V (> 0)
    int CurveCount = 0; // curves at 0, -step, -2 step, ...; 0: down to cut-off, at most MaxCurves
    int PointsPerCurve = 200;
    double Vg2 = 0; // screen voltage of a pentode
};
inline constexpr int MaxCurves = 40;

// The family. With CurveCount 0 it stops before the first curve whose current at VaMax is
// below 1 % of the 0 V curve's there. Empty for a range without a positive VaMax, step or points.
std::vector<TCurve> CurveFamily(const TTubeModel& model, const TFamilyRange& range);

// A grid step of 1, 2 or 5 times a power of ten that shows about eight curves between 0 V and
// the cut-off at `vaMax` (a pentode's cut-off follows its screen voltage instead).
double DefaultGridStep(const TTubeModel& model, double vaMax, double vg2);

// The dissipation limit Ia = PaMax / Va from the voltage where it reaches `iaTopMilliamps`
// up to `vaMax`, in mA. Empty without a positive PaMax.
std::vector<TPoint> PaMaxCurve(double paMaxWatts, double vaMax, double iaTopMilliamps, int points = 100);

// The family as CSV: "vg_V,va_V,ia_mA", one line per point, curves in order.
std::string FamilyCsv(const std::vector<TCurve>& curves);

// ---------------------------------------------------------------------------
// The database side

struct TModelChoice {
    const TTubeModel* Model = nullptr; // nullptr: see Problem
    std::string Owner;                 // designator whose model it is
    std::string Problem;
    bool Borrowed(const std::string& tube) const { return Model && Owner != tube; }
};
// The tube's own model, else that of the first tube (in substitutes table order) linked to it
// by a category 0 pair that has one: ECC83 is drawn with 12AX7's.
TModelChoice ModelFor(const datapack::TDataPack& pack, const TModelSet& models, const std::string& designator);

// The largest value of a ratings column over the tube's rows, and which row gave it.
struct TRatingValue {
    std::optional<double> Value;
    std::string Tube; // whose ratings rows were read
    int Row = -1;     // 0-based among the tube's ratings rows
    int Rows = 0;     // rows with a value in the column
    // "1 W, the largest of 2 ratings rows of 12AX7" / "not rated"
    std::string Text(std::string_view unit) const;
};
TRatingValue LargestRating(const datapack::TDataPack& pack, const std::string& designator, std::string_view column);

// Everything the window draws for one tube, gathered in one go.
struct TCurvesRequest {
    std::optional<double> VaMax, VgStep, Vg2;
};
struct TCurvesView {
    std::string Tube;
    TModelChoice Choice;
    TRatingValue PaMax, VaMaxRating, Vg2MaxRating; // from the tube's rows, else the model owner's
    TFamilyRange Range;
    std::vector<TCurve> Curves;
    std::vector<TPoint> PaMaxLine;
};
// Defaults: VaMax the rating (400 V without one), Vg2 250 V (or the lower Vg2Max), the step
// from DefaultGridStep. Throws the designator table's error for an unknown designator.
TCurvesView GatherCurves(const datapack::TDataPack& pack, const TModelSet& models, const std::string& designator,
                         const TCurvesRequest& request = {});

} // namespace tubemodel
