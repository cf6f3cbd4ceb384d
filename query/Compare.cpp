/*
 * Compares two tubes of a data pack as substitutes. GatherFacts reads one tube's basing, base,
 * pins, heater rows, largest limiting values and typical operating points out of the pack's
 * tables. CompareFacts then runs TChecker's four checks in a fixed order: heater, pinout, ratings
 * and operation. Each check appends differences, each carrying a note and a verdict, and Add
 * raises the comparison's verdict to the largest verdict added. CompareWithEach gathers the first
 * tube once for many comparisons, and NotesText joins the notes for display.
 */
#include "Compare.h"

#include "CompareFacts.h"
#include "TextFuncs.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace datapack {

namespace compare {

namespace {

// An empty cell keeps Value 0 without going through ValueOf; Text always keeps the cell exactly as
// written, so notes quote the pack's own wording.
TFigure Figure(std::string text) {
    TFigure f;
    f.Value = text.empty() ? 0 : ValueOf(text);
    f.Text = std::move(text);
    return f;
}

// ColumnIndex gives a negative index for a column the table lacks; such a column reads as an empty
// cell, which Figure turns into value 0.
template <typename TTable> std::string Cell(const TTable& t, const typename TTable::Entry& row, int column) {
    return column < 0 ? std::string() : t.CellText(row, column);
}

// The short data cells a point summary names, with their units.
struct TSummaryColumn {
    const char* Name;
    const char* Unit;
};
// The order here is the order of the parts in a point's summary.
constexpr TSummaryColumn SummaryColumns[] = {{"Va", "V"},   {"Vg2", "V"},    {"Vg1", "V"},   {"Ia", "mA"},
                                             {"Ig2", "mA"}, {"Ra", "ohm"},   {"S", "mA/V"},  {"Zout", "ohm"},
                                             {"Pout", "W"}, {"IRect", "mA"}, {"Cout", "uF"}, {"RSer", "ohm"}};

// Walks every ratings row of the tube. Each limit column keeps its largest positive figure across
// all rows; for example, rows with 1.0 and 1.2 in one column leave 1.2.
void AddRatings(const TDataPack& pack, int32_t desCode, TTubeFacts& facts) {
    const TRatings& t = pack.Ratings;
    // Column indexes are looked up once, before the row loop.
    const int vh = t.ColumnIndex("Vh"), ih = t.ColumnIndex("Ih");
    std::array<int, LimitColumns.size()> limit{};
    for (std::size_t i = 0; i < LimitColumns.size(); ++i)
        limit[i] = t.ColumnIndex(LimitColumns[i].Name);
    for (const TRatingTableEntry& e : t.Entries) {
        if (e.DesCode != desCode) continue;
        THeater h{Figure(Cell(t, e, vh)), Figure(Cell(t, e, ih))};
        // A row without a positive heater voltage (blank, zero or unreadable) adds no heater.
        if (h.Vh.Value > 0) facts.Heaters.push_back(std::move(h));
        for (std::size_t i = 0; i < LimitColumns.size(); ++i) {
            TFigure f = Figure(Cell(t, e, limit[i]));
            // Blank or non-positive limits are skipped, so AnyLimit means at least one positive
            // limit was found.
            if (f.Value <= 0) continue;
            facts.AnyLimit = true;
            if (f.Value > facts.Limits[i].Value) facts.Limits[i] = std::move(f);
        }
    }
}

// Adds one point for each short-data row of the tube, including rows where S and Ra are blank.
void AddPoints(const TDataPack& pack, int32_t desCode, TTubeFacts& facts) {
    const TShort& t = pack.ShortData;
    const int cls = t.ColumnIndex("Class"), va = t.ColumnIndex("Va"), s = t.ColumnIndex("S"), ra = t.ColumnIndex("Ra");
    for (const TShortTableEntry& e : t.Entries) {
        if (e.DesCode != desCode) continue;
        TPoint p;
        p.Class = Cell(t, e, cls);
        p.Va = Figure(Cell(t, e, va));
        p.S = Figure(Cell(t, e, s));
        p.Ra = Figure(Cell(t, e, ra));
        // Mu as the tube display derives it, so the table and the display agree.
        if (s >= 0 && ra >= 0) p.Mu = Figure(MuText(t, e));
        // Builds the summary. Class "A" with Va 250 and Ia 1.2 gives "A: Va 250 V, Ia 1.2 mA", and
        // a known Mu of 100 appends ", Mu 100".
        std::string text;
        for (const TSummaryColumn& c : SummaryColumns) {
            // Missing columns and blank cells are left out of the summary.
            const std::string v = Cell(t, e, t.ColumnIndex(c.Name));
            if (v.empty()) continue;
            text += (text.empty() ? "" : ", ") + std::string(c.Name) + " " + v + " " + c.Unit;
        }
        if (!p.Mu.Text.empty()) text += (text.empty() ? "Mu " : ", Mu ") + p.Mu.Text;
        p.Summary = p.Class.empty() ? text : p.Class + (text.empty() ? "" : ": " + text);
        facts.Points.push_back(std::move(p));
    }
}

} // namespace

// The designator is expected to be listed in the pack, because its entry index is used directly.
TTubeFacts GatherFacts(const TDataPack& pack, const std::string& designator) {
    TTubeFacts facts;
    facts.Designator = designator;
    const int32_t entry = pack.Designators.IndexOfDesignator(designator);
    const int32_t desCode = pack.Designators.Entries[static_cast<std::size_t>(entry)].DesCode;
    facts.Basing = pack.Designators.BasingName(entry);
    // Base, description and pins are read only when a basing is named; otherwise they stay empty,
    // and Pinout reports the basing as missing.
    if (!facts.Basing.empty()) {
        facts.Base = pack.Designators.BaseName(entry);
        facts.Description = pack.Designators.BasingDescription(entry);
        facts.Pins = pack.Designators.Pins(entry).value_or(std::vector<std::string>{});
    }
    AddRatings(pack, desCode, facts);
    AddPoints(pack, desCode, facts);
    return facts;
}

} // namespace compare

using namespace compare;

// The machine-readable form of each verdict. The empty string after the switch covers a value
// outside the enumerators.
const char* VerdictName(EVerdict verdict) {
    switch (verdict) {
    case EVerdict::DropIn:
        return "drop-in";
    case EVerdict::CheckRatings:
        return "check-ratings";
    case EVerdict::CheckOperation:
        return "check-operation";
    case EVerdict::SeriesHeater:
        return "series-heater";
    case EVerdict::DifferentHeater:
        return "different-heater";
    case EVerdict::Unknown:
        return "unknown";
    case EVerdict::Rewire:
        return "rewire";
    case EVerdict::DifferentSocket:
        return "different-socket";
    }
    return "";
}

// The display form of each verdict, in the same order as VerdictName.
const char* VerdictCaption(EVerdict verdict) {
    switch (verdict) {
    case EVerdict::DropIn:
        return "Drop-in";
    case EVerdict::CheckRatings:
        return "Check ratings";
    case EVerdict::CheckOperation:
        return "Check operation";
    case EVerdict::SeriesHeater:
        return "Series heater";
    case EVerdict::DifferentHeater:
        return "Different heater";
    case EVerdict::Unknown:
        return "Unknown";
    case EVerdict::Rewire:
        return "Rewire";
    case EVerdict::DifferentSocket:
        return "Different socket";
    }
    return "";
}

// The lower-case name of each kind of difference.
const char* DiffKindName(EDiffKind kind) {
    switch (kind) {
    case EDiffKind::Heater:
        return "heater";
    case EDiffKind::Pinout:
        return "pinout";
    case EDiffKind::Rating:
        return "rating";
    case EDiffKind::Operation:
        return "operation";
    case EDiffKind::Missing:
        return "missing";
    }
    return "";
}

namespace {

// A pin text for comparing: lower case, no blanks, "nc" as no text.
std::string PinKey(const std::string& text) {
    // For example, "G 1" becomes "g1", and "NC" becomes empty, so a pin marked unconnected equals
    // a pin that is absent.
    std::string k;
    for (char c : text)
        if (c != ' ') k += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return k == "nc" ? std::string() : k;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : separator) + p;
    return out;
}

// "the data of A or B": names the tube (or both) that lacks something.
std::string Lacking(const TTubeFacts& a, const TTubeFacts& b, bool aLacks, bool bLacks) {
    // Callers pass at least one true flag; if both flags are false, B is the one named.
    if (aLacks && bLacks) return a.Designator + " and " + b.Designator;
    return aLacks ? a.Designator : b.Designator;
}

// "a Noval", "an Octal": base names are read as words, except UX4 and the like ("a UX4").
std::string WithArticle(const std::string& name) {
    // An empty name yields "a ".
    const char c = name.empty() ? ' ' : name[0];
    return (c == 'A' || c == 'E' || c == 'I' || c == 'O' ? "an " : "a ") + name;
}

// The change from a to b, rounded to whole per cent: a = 2 and b = 2.5 give "+25 %", and a drop
// gives a minus sign from to_string.
std::string Percent(double a, double b) {
    const long change = std::lround((b - a) / a * 100);
    return (change > 0 ? "+" : "") + std::to_string(change) + " %";
}

// Collects differences into Out. The checks read A as the tube being replaced and B as its
// candidate, so notes say what B needs or lacks.
class TChecker {
public:
    TChecker(const TTubeFacts& a, const TTubeFacts& b, TComparison& out) : A(a), B(b), Out(out) {}

    void Heater() {
        // Without heater rows on either side, nothing can be matched, and the verdict is Unknown.
        if (A.Heaters.empty() || B.Heaters.empty()) {
            Add(EDiffKind::Missing, "Vh", HeaterVoltages(A), HeaterVoltages(B),
                "No heater rating for " + Lacking(A, B, A.Heaters.empty(), B.Heaters.empty()) + ": heater not checked",
                EVerdict::Unknown);
            return;
        }
        // Any row of one against any row of the other: a 12AX7 runs at 12.6 V / 0.15 A or 6.3 V / 0.3 A.
        const THeater *sameVoltageA = nullptr, *sameVoltageB = nullptr, *noCurrentA = nullptr, *noCurrentB = nullptr;
        for (const THeater& ha : A.Heaters)
            for (const THeater& hb : B.Heaters) {
                // Only pairs that Within accepts at 0.05 on voltage are considered further.
                if (!Within(ha.Vh.Value, hb.Vh.Value, 0.05)) continue;
                if (!ha.Ih.Known() || !hb.Ih.Known()) {
                    if (!noCurrentA) noCurrentA = &ha, noCurrentB = &hb;
                    continue;
                }
                // One pair agreeing on both voltage and current ends the check with no difference.
                // Otherwise, only the first pair of each kind is remembered.
                if (Within(ha.Ih.Value, hb.Ih.Value, 0.05)) return;
                if (!sameVoltageA) sameVoltageA = &ha, sameVoltageB = &hb;
            }
        // The first branch that applies wins: a differing current at the same voltage, then a
        // missing current at the same voltage, then no common voltage.
        if (sameVoltageA) {
            Add(EDiffKind::Heater, "Ih", sameVoltageA->Ih.Text, sameVoltageB->Ih.Text,
                "Same heater voltage (" + sameVoltageA->Vh.Text + " V), but " + B.Designator + " draws " +
                    sameVoltageB->Ih.Text + " A instead of " + sameVoltageA->Ih.Text +
                    " A: fine with parallel heaters; series string: no",
                EVerdict::SeriesHeater);
        } else if (noCurrentA) {
            Add(EDiffKind::Missing, "Ih", noCurrentA->Ih.Text, noCurrentB->Ih.Text,
                "Same heater voltage (" + noCurrentA->Vh.Text + " V), but no heater current for " +
                    Lacking(A, B, !noCurrentA->Ih.Known(), !noCurrentB->Ih.Known()) +
                    ": a series string cannot be checked",
                EVerdict::Unknown);
        } else {
            Add(EDiffKind::Heater, "Vh", HeaterVoltages(A), HeaterVoltages(B),
                "No common heater voltage: " + B.Designator + " needs " + HeaterVoltages(B) + " V instead of " +
                    HeaterVoltages(A) + " V",
                EVerdict::DifferentHeater);
        }
    }

    void Pinout() {
        // A missing basing gives an Unknown verdict and skips the base and pin checks.
        if (A.Basing.empty() || B.Basing.empty()) {
            Add(EDiffKind::Missing, "basing", A.Basing, B.Basing,
                "No basing for " + Lacking(A, B, A.Basing.empty(), B.Basing.empty()) + ": pins not checked",
                EVerdict::Unknown);
            return;
        }
        // Different bases return early, so pins are never compared across sockets.
        if (TSortedList::Compare(A.Base, B.Base) != 0) {
            Add(EDiffKind::Pinout, "base", A.Base, B.Base,
                "Different base: " + B.Designator + " needs " + WithArticle(B.Base) + " socket instead of " + A.Base,
                EVerdict::DifferentSocket);
            return;
        }
        const std::vector<std::string> pins = PinDifferences(A.Pins, B.Pins);
        // Identical pins, by PinKey, add nothing.
        if (pins.empty()) return;
        Add(EDiffKind::Pinout, "basing", A.Basing, B.Basing,
            "Same " + A.Base + " base, different pins (" + A.Designator + " / " + B.Designator +
                "): " + Joined(pins, "; "),
            EVerdict::Rewire);
    }

    void Ratings() {
        // When limits are missing, the difference is recorded with the DropIn verdict, and no
        // column is compared.
        if (!A.AnyLimit || !B.AnyLimit) {
            Add(EDiffKind::Missing, "ratings", "", "",
                "No limiting values for " + Lacking(A, B, !A.AnyLimit, !B.AnyLimit) + ": ratings not checked",
                EVerdict::DropIn);
            return;
        }
        for (std::size_t i = 0; i < LimitColumns.size(); ++i) {
            const TFigure &fa = A.Limits[i], &fb = B.Limits[i];
            const std::string name = LimitColumns[i].Name, unit = LimitColumns[i].Unit;
            if (fa.Known() && fb.Known()) {
                // Only a candidate limit below the original is flagged; a higher limit passes.
                if (fb.Value < fa.Value)
                    Add(EDiffKind::Rating, name, fa.Text, fb.Text,
                        name + " of " + B.Designator + " is " + fb.Text + " " + unit + ", below " + fa.Text + " " +
                            unit + " (the largest published figure of each)",
                        EVerdict::CheckRatings);
            } else if (fa.Known() || fb.Known()) {
                // A limit published for just one tube is noted but not compared.
                Add(EDiffKind::Missing, name, fa.Text, fb.Text,
                    name + " not published for " + Lacking(A, B, !fa.Known(), !fb.Known()) + ": not compared",
                    EVerdict::DropIn);
            }
        }
    }

    void Operation() {
        const auto pair = ClosestPoints();
        // Without a point carrying S or Ra on both sides, nothing is compared.
        if (!pair) {
            const bool aLacks = !HasFigures(A), bLacks = !HasFigures(B);
            Add(EDiffKind::Missing, "operation", "", "",
                "No typical operation with S or Ra for " + Lacking(A, B, aLacks, bLacks) +
                    ": Mu, S and Ra not compared",
                EVerdict::DropIn);
            return;
        }
        const TPoint &pa = *pair->first, &pb = *pair->second;
        // The Va values are quoted when both points have them; otherwise the note says "at the
        // first published points", matching ClosestPoints' tie rule.
        const std::string where = pa.Va.Known() && pb.Va.Known()
                                      ? ", at the published points Va " + pa.Va.Text + " V and " + pb.Va.Text + " V"
                                      : ", at the first published points";
        const struct {
            const char* Name;
            const char* Unit;
            const TFigure &Fa, &Fb;
        } figures[] = {{"Mu", "", pa.Mu, pb.Mu}, {"S", " mA/V", pa.S, pb.S}, {"Ra", " ohm", pa.Ra, pb.Ra}};
        for (const auto& f : figures) {
            if (f.Fa.Known() && f.Fb.Known()) {
                // Mu, S and Ra are flagged when Within rejects them at 0.2. For example, an S of 2
                // against 2.5 shows "+25 %".
                if (!Within(f.Fa.Value, f.Fb.Value, 0.2))
                    Add(EDiffKind::Operation, f.Name, f.Fa.Text, f.Fb.Text,
                        std::string(f.Name) + " of " + B.Designator + " is " + f.Fb.Text + f.Unit + " against " +
                            f.Fa.Text + f.Unit + " (" + Percent(f.Fa.Value, f.Fb.Value) + ")" + where,
                        EVerdict::CheckOperation);
            } else if (f.Fa.Known() || f.Fb.Known()) {
                Add(EDiffKind::Missing, f.Name, f.Fa.Text, f.Fb.Text,
                    std::string(f.Name) + " not published for " + Lacking(A, B, !f.Fa.Known(), !f.Fb.Known()) +
                        " at the compared point: not compared",
                    EVerdict::DropIn);
            }
        }
    }

private:
    // Distinct heater voltage texts in row order: rows 6.3, 12.6 and 6.3 give "6.3 or 12.6".
    static std::string HeaterVoltages(const TTubeFacts& t) {
        std::vector<std::string> v;
        for (const THeater& h : t.Heaters)
            if (std::find(v.begin(), v.end(), h.Vh.Text) == v.end()) v.push_back(h.Vh.Text);
        return Joined(v, " or ");
    }

    // True when any point has S or Ra, the same test ClosestPoints applies.
    static bool HasFigures(const TTubeFacts& t) {
        return std::any_of(t.Points.begin(), t.Points.end(),
                           [](const TPoint& p) { return p.S.Known() || p.Ra.Known(); });
    }

    // The two points with S or Ra whose anode voltages are closest (a point without Va is furthest
    // from every other); the first such point of each on a tie.
    std::optional<std::pair<const TPoint*, const TPoint*>> ClosestPoints() const {
        std::optional<std::pair<const TPoint*, const TPoint*>> best;
        double bestGap = 0;
        for (const TPoint& pa : A.Points) {
            if (!pa.S.Known() && !pa.Ra.Known()) continue;
            for (const TPoint& pb : B.Points) {
                if (!pb.S.Known() && !pb.Ra.Known()) continue;
                // A pair missing a Va gets a 1e300 gap, so it is chosen only when no pair has both
                // voltages.
                const double gap = pa.Va.Known() && pb.Va.Known() ? std::fabs(pa.Va.Value - pb.Va.Value) : 1e300;
                // The strict less-than keeps the earliest pair on equal gaps.
                if (!best || gap < bestGap) best = std::pair{&pa, &pb}, bestGap = gap;
            }
        }
        return best;
    }

    // Every difference goes through here, so the verdict only ever rises within one comparison.
    void Add(EDiffKind kind, std::string field, std::string a, std::string b, std::string note, EVerdict verdict) {
        Out.Differences.push_back({kind, std::move(field), std::move(a), std::move(b), std::move(note), verdict});
        Out.Verdict = std::max(Out.Verdict, verdict);
    }

    const TTubeFacts &A, &B;
    TComparison& Out;
};

} // namespace

// Compares slot by slot, padding the shorter list with empty texts. For example, with pins {"k",
// "g"} against {"k", "g", "h"}, slot 2 gives "pin " + its label + ": - / h". The first two slots
// show their label alone.
std::vector<std::string> PinDifferences(const std::vector<std::string>& pinsA, const std::vector<std::string>& pinsB) {
    std::vector<std::string> out;
    const std::size_t slots = std::max(pinsA.size(), pinsB.size());
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const std::string a = slot < pinsA.size() ? pinsA[slot] : std::string();
        const std::string b = slot < pinsB.size() ? pinsB[slot] : std::string();
        if (PinKey(a) == PinKey(b)) continue;
        const std::string label = PinLabel(static_cast<int>(slot));
        out.push_back((slot < 2 ? label : "pin " + label) + ": " + (a.empty() ? "-" : a) + " / " +
                      (b.empty() ? "-" : b));
    }
    return out;
}

// The call order of the checks fixes the order of Differences and of the lines in NotesText.
TComparison compare::CompareFacts(const TTubeFacts& a, const TTubeFacts& b) {
    TComparison c;
    c.A = a.Designator;
    c.B = b.Designator;
    TChecker check(a, b, c);
    check.Heater();
    check.Pinout();
    check.Ratings();
    check.Operation();
    return c;
}

TComparison CompareTubes(const TDataPack& pack, const std::string& a, const std::string& b) {
    return CompareFacts(GatherFacts(pack, a), GatherFacts(pack, b));
}

// The first tube's facts are gathered once and reused for every other tube, in the order given.
std::vector<TComparison> CompareWithEach(const TDataPack& pack, const std::string& a,
                                         const std::vector<std::string>& others) {
    const TTubeFacts facts = GatherFacts(pack, a);
    std::vector<TComparison> out;
    out.reserve(others.size());
    for (const std::string& b : others)
        out.push_back(CompareFacts(facts, GatherFacts(pack, b)));
    return out;
}

// One note per line, in the order the differences were found.
std::string NotesText(const TComparison& comparison) {
    std::vector<std::string> notes;
    for (const TDifference& d : comparison.Differences)
        notes.push_back(d.Note);
    return Joined(notes, "\n");
}

} // namespace datapack
