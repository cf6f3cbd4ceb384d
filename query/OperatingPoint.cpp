#include "OperatingPoint.h"

#include <charconv>
#include <cmath>

namespace tubemodel {

namespace {

// Below this the tube counts as cut off: no stage is designed around a tenth of a microampere.
constexpr double CutOffAmps = 1e-7;
constexpr int MaxHalvings = 200;

bool Finite(double v) { return std::isfinite(v); }

// Halves [lo, hi] around the sign change of an increasing `f` (f(lo) <= 0 <= f(hi)) until it
// is a billionth of its value wide.
template <class F> double Bisect(double lo, double hi, F f) {
    for (int i = 0; i < MaxHalvings && hi - lo > 1e-9 * std::fabs(hi) + 1e-15; ++i) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) > 0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
}

// The anode current where the load line at grid voltage `vg` crosses the characteristic.
// With a cathode resistor the anode is Ia * RL below the supply and the cathode -vg above
// ground, so Va = Supply + vg - Ia * RL; Ia - I(Va) grows with Ia, hence one crossing.
double AnodeCurrentOnLoadLine(const TTubeModel& m, const TStageCircuit& s, double vg) {
    const double room = s.Supply + (s.Rk ? vg : 0);
    if (room <= 0) return 0;
    return Bisect(0, room / s.Load, [&](double ia) { return ia - AnodeCurrent(m, room - ia * s.Load, vg, s.Vg2); });
}

std::string CheckStage(const TTubeModel& m, const TStageCircuit& s) {
    if (!Finite(s.Supply) || s.Supply <= 0) return "The supply voltage must be greater than 0 V.";
    if (!Finite(s.Load) || s.Load <= 0) return "The load must be greater than 0 ohm.";
    if (s.Vg.has_value() == s.Rk.has_value()) return "Give either a grid voltage or a cathode resistor.";
    if (s.Vg && (!Finite(*s.Vg) || *s.Vg > 0))
        return "The grid voltage must be 0 V or below: the model does not cover grid current.";
    if (s.Rk && (!Finite(*s.Rk) || *s.Rk < 0)) return "The cathode resistor must be 0 ohm or more.";
    if (m.Kind == EModelKind::Pentode && (!Finite(s.Vg2) || s.Vg2 <= 0))
        return "The screen voltage must be greater than 0 V.";
    if (!Finite(s.PaMax) || s.PaMax < 0) return "The maximum anode dissipation must be 0 W or more.";
    return {};
}

} // namespace

std::optional<double> ParseValue(std::string_view t) {
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    double scale = 1;
    if (!t.empty() && (t.back() == 'k' || t.back() == 'K' || t.back() == 'M')) {
        scale = t.back() == 'M' ? 1e6 : 1e3;
        t.remove_suffix(1);
    }
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars would also take "inf", "nan" and exponents; a typed value is digits and a point.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() ||
        t.find_first_not_of("-0123456789.") != std::string_view::npos)
        return std::nullopt;
    return v * scale;
}

double LoadLineCurrent(const TStageCircuit& stage, double va) {
    const double r = stage.Load + stage.Rk.value_or(0);
    return va >= stage.Supply || r <= 0 ? 0 : (stage.Supply - va) / r;
}

TOperatingResult SolveOperatingPoint(const TTubeModel& m, const TStageCircuit& s) {
    TOperatingResult result;
    result.Problem = CheckStage(m, s);
    if (!result.Problem.empty()) return result;
    const double vg2 = m.Kind == EModelKind::Pentode ? s.Vg2 : 0;

    double vg = s.Vg.value_or(0);
    if (s.Rk && *s.Rk > 0) {
        // The cathode current (anode and screen) through Rk sets the bias: vg + Ik(vg) * Rk = 0.
        // At vg = 0 the left side is >= 0; far enough below cut-off of anode and screen it is < 0.
        const double rk = *s.Rk;
        auto excess = [&](double v) { return v + (AnodeCurrentOnLoadLine(m, s, v) + ScreenCurrent(m, v, vg2)) * rk; };
        const double lo = -(s.Supply + (vg2 > 0 ? vg2 / m.P.Mu : 0) + 1);
        vg = Bisect(lo, 0, excess);
    }
    const double ia = AnodeCurrentOnLoadLine(m, s, vg);
    if (ia < CutOffAmps) {
        result.Problem = "No operating point: the tube is cut off all along the load line at this bias.";
        return result;
    }

    TOperatingPoint p;
    p.Vg = vg;
    p.Ia = ia;
    p.Va = s.Supply + (s.Rk ? vg : 0) - ia * s.Load;
    p.Ig2 = ScreenCurrent(m, vg, vg2);
    const TSmallSignal ss = SmallSignal(m, p.Va, vg, vg2);
    p.Gm = ss.Gm;
    p.Ra = ss.Ra;
    p.Mu = ss.Mu;
    const double rl = s.Load, rk = s.Rk.value_or(0);
    // With ra beyond any number (an ideal pentode) both gains tend to gm * RL.
    if (std::isinf(p.Ra)) {
        p.GainBypassed = p.Gm * rl;
        p.Gain = p.Gm * rl / (1 + p.Gm * rk);
    } else {
        p.GainBypassed = p.Mu * rl / (p.Ra + rl);
        p.Gain = p.Mu * rl / (p.Ra + rl + (p.Mu + 1) * rk);
    }
    p.Pa = p.Va * p.Ia;
    if (s.PaMax > 0) p.PaMaxPercent = 100 * p.Pa / s.PaMax;
    result.Point = p;
    return result;
}

} // namespace tubemodel
