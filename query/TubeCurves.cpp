/*
 * Turns a tube model into plotted anode characteristics. CurveFamily samples AnodeCurrent over
 * anode and grid voltages, DefaultGridStep picks the spacing between curves, PaMaxCurve draws the
 * dissipation hyperbola, and FamilyCsv writes the points out. On the database side, ModelFor takes
 * the tube's own model or borrows one through a category 0 substitute, and LargestRating reads the
 * highest value in a ratings column. GatherCurves chains these steps: it picks the model, reads
 * the ratings, takes the range from the request, the ratings or the defaults, and draws the curves
 * before the PaMax line, which needs their highest current.
 */
#include "TubeCurves.h"

#include "Loader.h"
#include "TubeQueries.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tubemodel {

namespace {

// The current of a curve at the end of the plot, below which a further curve adds nothing.
constexpr double CutOffShare = 0.01;
// Fallbacks in volts, used when neither the request nor a rating gives a value.
constexpr double DefaultVaMax = 400, DefaultVg2 = 250;

// Writes the shortest text that reads back as the same double, for example 0.5 as "0.5".
std::string Number(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Accepts only text that is one whole number: "12" parses, while "12 V" and "" fail, so
// LargestRating skips blank cells and cells with units.
bool ParseNumber(const std::string& text, double& value) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

} // namespace

std::vector<TCurve> CurveFamily(const TTubeModel& m, const TFamilyRange& range) {
    std::vector<TCurve> curves;
    // The tests are written negated so that a NaN limit also gives an empty family.
    if (!(range.VaMax > 0) || !(range.VgStep > 0) || range.PointsPerCurve < 2) return curves;
    const int count = range.CurveCount > 0 ? range.CurveCount : MaxCurves;
    const double top = AnodeCurrent(m, range.VaMax, 0, range.Vg2);
    for (int k = 0; k < count; ++k) {
        const double vg = -k * range.VgStep;
        // The cut-off stop applies only when CurveCount is 0, and the 0 V curve is always kept.
        // Example: a top of 0.01 A at VaMax sets the threshold at 0.0001 A, so the first curve
        // below it ends the family.
        if (range.CurveCount == 0 && k > 0 && AnodeCurrent(m, range.VaMax, vg, range.Vg2) < CutOffShare * top) break;
        TCurve& c = curves.emplace_back();
        c.Vg = vg;
        c.Points.reserve(static_cast<std::size_t>(range.PointsPerCurve));
        for (int i = 0; i < range.PointsPerCurve; ++i) {
            // Points are evenly spaced from 0 V to VaMax inclusive; with 200 points and 400 V the
            // spacing is 400/199 V. The current is converted from A to mA.
            const double va = range.VaMax * i / (range.PointsPerCurve - 1);
            c.Points.push_back({va, 1000 * AnodeCurrent(m, va, vg, range.Vg2)});
        }
    }
    return curves;
}

double DefaultGridStep(const TTubeModel& m, double vaMax, double vg2) {
    // Estimates the cut-off grid voltage as the driving voltage over Mu. Example: a triode with Mu
    // 100 at 240 V gives a cut-off of 2.4, raw 0.3, decade 0.1, and 0.2 is chosen.
    const double cutOff = (m.Kind == EModelKind::Pentode ? vg2 : vaMax) / m.P.Mu;
    const double raw = cutOff / 8;
    // A zero Mu makes raw infinite and a negative voltage makes it negative; both fall back to a
    // step of 1.
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    // The nearest of 1, 2 and 5 times a power of ten, on a logarithmic scale.
    const double decade = std::pow(10, std::floor(std::log10(raw)));
    double best = decade;
    // The candidate 10 lets raw 0.8 round up to 1 rather than down to 0.5, because |ln 1.25| is
    // smaller than |ln 0.625|.
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (std::fabs(std::log(f * decade / raw)) < std::fabs(std::log(best / raw))) best = f * decade;
    return best;
}

std::vector<TPoint> PaMaxCurve(double paMaxWatts, double vaMax, double iaTopMilliamps, int points) {
    std::vector<TPoint> out;
    if (!(paMaxWatts > 0) || !(iaTopMilliamps > 0) || points < 2) return out;
    // The anode voltage where PaMax/Va reaches the top current. Example: 1 W with a 2 mA top gives
    // 500 V, which is above a 400 V plot, so nothing is drawn.
    const double start = 1000 * paMaxWatts / iaTopMilliamps;
    if (!(start < vaMax)) return out;
    for (int i = 0; i < points; ++i) {
        const double va = start + (vaMax - start) * i / (points - 1);
        out.push_back({va, 1000 * paMaxWatts / va});
    }
    return out;
}

std::string FamilyCsv(const std::vector<TCurve>& curves) {
    std::string out = "vg_V,va_V,ia_mA\n";
    for (const TCurve& c : curves)
        for (const TPoint& p : c.Points)
            out += Number(c.Vg) + ',' + Number(p.Va) + ',' + Number(p.IaMilliamps) + '\n';
    return out;
}

// ---------------------------------------------------------------------------

TModelChoice ModelFor(const datapack::TDataPack& pack, const TModelSet& models, const std::string& designator) {
    TModelChoice c;
    // The tube's own model wins even when substitutes that have models exist.
    if (const TTubeModel* own = FindModel(models, designator)) {
        c.Model = own;
        c.Owner = designator;
        return c;
    }
    // Only category 0 pairs are tried, in SubstitutesOf order; the first partner that has a model
    // is used.
    if (const auto code = datapack::DesignatorCode(pack, designator))
        for (const auto& s : datapack::SubstitutesOf(pack, *code))
            if (s.Category == 0)
                if (const TTubeModel* other = FindModel(models, s.Designator)) {
                    c.Model = other;
                    c.Owner = s.Designator;
                    return c;
                }
    c.Problem = "There is no model of the anode characteristics of " + designator +
                ": no published parameter set of this tube or of an identical one (substitute category 0) "
                "is in the database.";
    return c;
}

std::string TRatingValue::Text(std::string_view unit) const {
    if (!Value) return "not rated";
    std::string t = Number(*Value) + " " + std::string(unit);
    if (Rows > 1) return t + ", the largest of " + std::to_string(Rows) + " ratings rows of " + Tube;
    return t + ", from the ratings of " + Tube;
}

TRatingValue LargestRating(const datapack::TDataPack& pack, const std::string& designator, std::string_view column) {
    TRatingValue r;
    r.Tube = designator;
    const auto& names = pack.Ratings.ColumnNames;
    // An unknown column or designator returns with Value empty, Rows 0 and Row -1, but with Tube
    // set.
    const auto col = std::find(names.begin(), names.end(), column);
    const auto code = datapack::DesignatorCode(pack, designator);
    if (col == names.end() || !code) return r;
    const auto rows = datapack::RatingRowsOf(pack, *code);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        double v = 0;
        // Unparsable cells are skipped without counting, yet i still counts every row, so Row
        // indexes all of the tube's rows. Strict > keeps the first of equal maxima.
        if (!ParseNumber(rows[i][static_cast<std::size_t>(col - names.begin())], v)) continue;
        ++r.Rows;
        if (!r.Value || v > *r.Value) {
            r.Value = v;
            r.Row = static_cast<int>(i);
        }
    }
    return r;
}

TCurvesView GatherCurves(const datapack::TDataPack& pack, const TModelSet& models, const std::string& designator,
                         const TCurvesRequest& request) {
    TCurvesView v;
    v.Tube = designator;
    // Called only for its throw, before any other work, so that an unknown designator reaches the
    // caller rather than a view with a Problem text.
    pack.Designators.IndexOfDesignator(designator); // throws for a designator the pack does not hold
    v.Choice = ModelFor(pack, models, designator);
    // A tube drawn with another's model and rated nowhere itself takes that tube's ratings.
    auto rating = [&](std::string_view column) {
        TRatingValue r = LargestRating(pack, designator, column);
        // The fallback runs for each column separately, and only when the tube's own rows give no
        // value.
        if (!r.Value && v.Choice.Borrowed(designator)) r = LargestRating(pack, v.Choice.Owner, column);
        return r;
    };
    v.PaMax = rating("PaMax");
    v.VaMaxRating = rating("VaMax");
    v.Vg2MaxRating = rating("Vg2Max");
    // Without a model, the ratings are still filled in but the range, curves and line stay empty.
    if (!v.Choice.Model) return v;
    const TTubeModel& m = *v.Choice.Model;

    v.Range.VaMax = request.VaMax.value_or(v.VaMaxRating.Value.value_or(DefaultVaMax));
    if (m.Kind == EModelKind::Pentode)
        v.Range.Vg2 = request.Vg2.value_or(std::min(DefaultVg2, v.Vg2MaxRating.Value.value_or(DefaultVg2)));
    // Must follow the VaMax and Vg2 choices, because the step is derived from them.
    v.Range.VgStep = request.VgStep.value_or(DefaultGridStep(m, v.Range.VaMax, v.Range.Vg2));
    v.Curves = CurveFamily(m, v.Range);
    // With no curves, top stays 0 and PaMaxCurve returns an empty line.
    double top = 0;
    for (const TCurve& c : v.Curves)
        for (const TPoint& p : c.Points)
            top = std::max(top, p.IaMilliamps);
    if (v.PaMax.Value) v.PaMaxLine = PaMaxCurve(*v.PaMax.Value, v.Range.VaMax, top);
    return v;
}

} // namespace tubemodel
