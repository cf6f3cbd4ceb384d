/*
 * Evaluates the triode and pentode anode-current equations and their analytic derivatives from a
 * TModelParams set, and reads and writes the tab-separated models file. AnodeCurrent and
 * SmallSignal share Terms, so the current and its slopes come from the same intermediate values.
 * Conducts gates both, so an anode voltage of zero or below, or a pentode screen voltage of zero
 * or below, gives zero. FormatModels writes the header line and one ten-field line per model,
 * ParseModels reads that back and sorts it by designator, and FindModel searches the result.
 */
#include "TubeModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace tubemodel {

std::string_view KindName(EModelKind kind) { return kind == EModelKind::Pentode ? "pentode" : "triode"; }

namespace {

// ln(1 + e^u) without overflow for large u or a lost result for very negative u.
double Softplus(double u) { return u > 0 ? u + std::log1p(std::exp(-u)) : std::log1p(std::exp(u)); }
// d/du ln(1 + e^u).
double Logistic(double u) { return u > 0 ? 1 / (1 + std::exp(-u)) : std::exp(u) / (1 + std::exp(u)); }

// The terms both the current and its derivatives need. The triode's E1 follows the anode
// voltage (with KVB softening it near 0 V); the pentode's follows the screen voltage.
struct TTerms {
    // U is the softplus argument and E1 the effective driving voltage; S is the triode's softened
    // anode voltage and stays 0 for a pentode.
    double U = 0, E1 = 0, S = 0;
};

TTerms Terms(const TTubeModel& m, double va, double vg, double vg2) {
    const TModelParams& p = m.P;
    TTerms t;
    if (m.Kind == EModelKind::Triode) {
        // Kvb under the root keeps S positive at 0 V: with Kvb 300 and va 0, S is about 17.3.
        t.S = std::sqrt(p.Kvb + va * va);
        t.U = p.Kp * (1 / p.Mu + vg / t.S);
        t.E1 = va / p.Kp * Softplus(t.U);
    } else {
        // The pentode divides the grid voltage by the screen voltage where the triode divides it
        // by S.
        t.U = p.Kp * (1 / p.Mu + vg / vg2);
        t.E1 = vg2 / p.Kp * Softplus(t.U);
    }
    return t;
}

bool Conducts(const TTubeModel& m, double va, double vg2) {
    return va > 0 && (m.Kind == EModelKind::Triode || vg2 > 0);
}

} // namespace

double AnodeCurrent(const TTubeModel& m, double va, double vg, double vg2) {
    if (!Conducts(m, va, vg2)) return 0;
    const TTerms t = Terms(m, va, vg, vg2);
    // Deep below cut-off, softplus underflows to 0, and the current is then returned as 0.
    if (t.E1 <= 0) return 0;
    const double ia = 2 * std::pow(t.E1, m.P.Ex) / m.P.Kg1;
    // The pentode's factor atan(va/Kvb) rises from 0 at 0 V toward pi/2, which forms the knee of
    // its curves.
    return m.Kind == EModelKind::Triode ? ia : ia * std::atan(va / m.P.Kvb);
}

double ScreenCurrent(const TTubeModel& m, double vg, double vg2) {
    // A Kg2 of 0, as triode rows carry, returns 0 rather than dividing by it.
    if (m.Kind != EModelKind::Pentode || m.P.Kg2 <= 0) return 0;
    const double x = vg + vg2 / m.P.Mu;
    return x > 0 ? std::pow(x, m.P.Ex) / m.P.Kg2 : 0;
}

TSmallSignal SmallSignal(const TTubeModel& m, double va, double vg, double vg2) {
    TSmallSignal s;
    if (!Conducts(m, va, vg2)) return s;
    const TModelParams& p = m.P;
    const TTerms t = Terms(m, va, vg, vg2);
    if (t.E1 <= 0) return s;
    // The chain rule starts here: dIa/dE1 from the power law, with sigma as the slope of softplus
    // in U.
    const double dIadE1 = 2 * p.Ex * std::pow(t.E1, p.Ex - 1) / p.Kg1;
    const double sigma = Logistic(t.U);
    double dIadVa = 0;
    if (m.Kind == EModelKind::Triode) {
        // For the triode, dE1/dVg = (va/Kp)·sigma·(Kp/S) = va·sigma/S.
        s.Gm = dIadE1 * va * sigma / t.S;
        // Product rule: Softplus/Kp, plus (va/Kp)·sigma·dU/dVa, where dU/dVa = -Kp·vg·va/S³.
        const double dE1dVa = Softplus(t.U) / p.Kp - va * va * vg * sigma / (t.S * t.S * t.S);
        dIadVa = dIadE1 * dE1dVa;
    } else {
        const double shape = std::atan(va / p.Kvb);
        s.Gm = dIadE1 * sigma * shape;
        const double x = va / p.Kvb;
        // The pentode's E1 does not depend on va, so only the atan factor contributes, with slope
        // 1/(Kvb(1+x²)).
        dIadVa = 2 * std::pow(t.E1, p.Ex) / p.Kg1 / (p.Kvb * (1 + x * x));
    }
    s.Ra = dIadVa > 0 ? 1 / dIadVa : std::numeric_limits<double>::infinity();
    s.Mu = s.Gm * s.Ra;
    return s;
}

// ---------------------------------------------------------------------------
// The models file

namespace {

// The first line of a file must equal this text exactly.
constexpr std::string_view Magic = "zezavo-models 1";

std::string Number(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Every tab splits, so "a\t\tb" gives three fields with an empty middle one, and a line without
// tabs gives one field.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t tab = line.find('\t');
        out.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return out;
        line.remove_prefix(tab + 1);
    }
}

} // namespace

std::string FormatModels(const TModelSet& models) {
    std::string out(Magic);
    out += '\n';
    for (const TTubeModel& m : models) {
        const TModelParams& p = m.P;
        out += m.Designator + '\t' + std::string(KindName(m.Kind));
        for (double v : {p.Mu, p.Ex, p.Kg1, p.Kg2, p.Kp, p.Kvb})
            out += '\t' + Number(v);
        // Source and note end the line, which makes ten fields: designator, kind, six numbers,
        // source and note.
        out += '\t' + m.Source + '\t' + m.Note + '\n';
    }
    return out;
}

TModelSet ParseModels(std::string_view text) {
    TModelSet models;
    int lineNo = 0;
    auto fail = [&](const std::string& why) -> void {
        throw std::runtime_error("models file, line " + std::to_string(lineNo) + ": " + why);
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without '\n' is taken whole; a final '\n' empties the text and ends the loop
        // without an extra line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNo;
        // A header that is correct but followed by no lines gives an empty set, not an error.
        if (lineNo == 1) {
            if (line != Magic) fail("not a models file");
            continue;
        }
        const auto f = SplitTabs(line);
        if (f.size() != 10) fail("expected 10 fields, found " + std::to_string(f.size()));
        TTubeModel m;
        m.Designator = f[0];
        if (f[1] == "triode")
            m.Kind = EModelKind::Triode;
        else if (f[1] == "pentode")
            m.Kind = EModelKind::Pentode;
        else
            fail("unknown kind \"" + std::string(f[1]) + "\"");
        double* values[] = {&m.P.Mu, &m.P.Ex, &m.P.Kg1, &m.P.Kg2, &m.P.Kp, &m.P.Kvb};
        for (std::size_t i = 0; i < 6; ++i) {
            const std::string_view v = f[2 + i];
            const auto r = std::from_chars(v.data(), v.data() + v.size(), *values[i]);
            // The whole field must be consumed, so "1.5x" and an empty field both fail.
            if (r.ec != std::errc() || r.ptr != v.data() + v.size()) fail("not a number: \"" + std::string(v) + "\"");
        }
        m.Source = f[8];
        m.Note = f[9];
        models.push_back(std::move(m));
    }
    // Only text with no lines at all reaches this point with lineNo 0.
    if (lineNo == 0) fail("empty");
    // Sorts by byte order of the designator; FindModel searches linearly and does not depend on
    // this order.
    std::sort(models.begin(), models.end(),
              [](const TTubeModel& a, const TTubeModel& b) { return a.Designator < b.Designator; });
    return models;
}

const TTubeModel* FindModel(const TModelSet& models, std::string_view designator) {
    // A few dozen models at most: a plain search, and no order for callers to keep.
    const auto it =
        std::find_if(models.begin(), models.end(), [&](const TTubeModel& m) { return m.Designator == designator; });
    return it != models.end() ? &*it : nullptr;
}

} // namespace tubemodel
