/*
 * Looks for values in the data sources that parse but are likely wrong, and prints them as
 * warnings after the build's own errors. TLinter first indexes the sources: the family of each
 * designator, the basing definitions and the ratings rows of each designator. Each alias takes the
 * family of its alias line and the basing and ratings rows of its tube. The checks then run in a
 * fixed order and all append to one warning list. Lint returns 1 when there is any error or
 * warning.
 */
#include "Lint.h"

#include "Addresses.h"
#include "Aliases.h"
#include "Bases.h"
#include "Builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

namespace packtool {

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Uses the default stream format, so 6.3 prints as "6.3" and 300 as "300", with no trailing zeros.
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::size_t Column(const std::vector<std::string>& columns, const char* name) {
    return static_cast<std::size_t>(std::find(columns.begin(), columns.end(), name) - columns.begin());
}

// The published amplification factor written in Notes as "mu=100".
bool PublishedMu(const std::string& notes, double& mu) {
    // Scans every "mu" in the lowercased notes, skipping one that ends a longer word such as
    // "emu". It allows spaces around '=' and then takes the run of digits and dots: "Mu = 100"
    // gives 100. The first positive value found wins.
    const std::string low = Lower(notes);
    for (std::size_t at = low.find("mu"); at != std::string::npos; at = low.find("mu", at + 2)) {
        if (at > 0 && std::isalpha(static_cast<unsigned char>(low[at - 1]))) continue;
        std::size_t i = at + 2;
        while (i < low.size() && low[i] == ' ')
            ++i;
        if (i >= low.size() || low[i] != '=') continue;
        ++i;
        while (i < low.size() && low[i] == ' ')
            ++i;
        std::size_t end = i;
        while (end < low.size() && (std::isdigit(static_cast<unsigned char>(low[end])) || low[end] == '.'))
            ++end;
        if (PlainNumber(low.substr(i, end - i), mu) && mu > 0) return true;
    }
    return false;
}

// Keeps a reference to the sources and pointers into their rows, so the sources must outlive the
// linter. Run indexes first, because every check reads the maps that Index fills.
class TLinter {
public:
    explicit TLinter(const TSources& src) : Src(src) {}

    TDiagnostics Run() {
        Index();
        CheckTubes();
        CheckBasings();
        CheckRatings();
        CheckShortData();
        CheckSubstitutes();
        CheckDropInsThroughUnknownHeaters();
        CheckSheets();
        // The sort is stable, so warnings on the same file and line keep the order of the checks
        // that raised them.
        std::stable_sort(Warnings.begin(), Warnings.end(), [](const TDiagnostic& a, const TDiagnostic& b) {
            return a.File != b.File ? a.File < b.File : a.Line < b.Line;
        });
        return Warnings;
    }

private:
    const TSources& Src;
    TAliasTable Aliases;
    TDiagnostics Warnings;
    std::map<std::string, std::string> FamilyOf;                    // designator -> family
    std::set<std::string> FamiliesWithTubes;                        // the others only cross-reference
    std::map<std::string, std::vector<const TValueRec*>> RatingsOf; // designator -> rows in file order
    std::map<std::string, const TBasingRec*> BasingByName;          // first definition of each basing
    std::map<std::string, std::string> BasingOf;                    // designator -> basing name, when given

    // A location marked Explained silences every warning for its row, so a known oddity can stay
    // in the data.
    void Warn(const TWhere& at, const std::string& field, const std::string& message) {
        if (!at.Explained) Warnings.push_back({at.File, at.Line, field, message});
    }

    void Index() {
        TDiagnostics ignored; // the builder's errors, reported by Resolve
        Aliases = ResolveAliases(Src, ignored);
        for (const TTubeRec& t : Src.Tubes) {
            // emplace keeps the first family given for a designator; a later duplicate does not
            // overwrite it.
            FamilyOf.emplace(t.Designator, t.Family);
            FamiliesWithTubes.insert(t.Family);
            if (!t.Basing.empty()) BasingOf.emplace(t.Designator, t.Basing);
        }
        // This must run after the tube loop, because an alias takes the basing of the tube named
        // by SameAs, and that basing has to be in BasingOf already.
        for (const auto& [alias, line] : Aliases.AliasOf) {
            FamilyOf.emplace(alias, line->Family);
            if (const auto b = BasingOf.find(line->SameAs); b != BasingOf.end()) BasingOf.emplace(alias, b->second);
        }
        for (const TBasingRec& b : Src.Basings)
            BasingByName.emplace(b.Name, &b);
        // Keeps each designator's rows in file order. The loop below then gives each alias a copy
        // of its tube's rows, replacing any rows listed under the alias's own designator.
        for (const TValueRec& r : Src.Ratings)
            RatingsOf[r.Designator].push_back(&r);
        // An alias is checked with the rows it takes from its tube.
        for (const auto& [alias, tube] : Aliases.TubeOf)
            if (const auto rows = RatingsOf.find(tube->Designator); rows != RatingsOf.end())
                RatingsOf[alias] = rows->second;
    }

    // Largest value of a ratings column over all rows of a tube; false when none gives it.
    bool MaxRating(const std::string& designator, const char* column, double& value) const {
        // With PaMax cells "2.5" and "3" in two rows the result is 3. Cells that are empty or not
        // plain numbers are skipped, and value is left untouched when the result is false.
        const auto it = RatingsOf.find(designator);
        if (it == RatingsOf.end()) return false;
        const std::size_t c = Column(Src.RatingColumns, column);
        bool found = false;
        for (const TValueRec* r : it->second) {
            double v = 0;
            if (c < r->Cells.size() && PlainNumber(r->Cells[c], v)) {
                value = found ? std::max(value, v) : v;
                found = true;
            }
        }
        return found;
    }

    void CheckTubes() {
        for (const TTubeRec& t : Src.Tubes)
            if (t.Source.empty()) Warn(t.At, "source", "no source: say which published data the row follows");
        for (const TAliasRec& a : Src.Aliases)
            if (a.Source.empty()) Warn(a.At, "source", "no source: say who names the tube so");
    }

    bool HandDrawn(const std::string& name) const {
        // Looks in the pictures folder of the sources, under the same file name the builder uses.
        return std::filesystem::exists(Src.Root / "pictures" / PictureFileName(name));
    }

    // Every base has a picture and every basing a diagram with its key or gap: the generator
    // draws the bases it knows, a hand-drawn picture stands in for any other.
    void CheckBasings() {
        // Remembers the bases already reported, so an unknown base shared by many basings is
        // reported once, at its first basing.
        std::set<std::string> basesSeen;
        for (const TBasingRec& b : Src.Basings) {
            if (b.Base.empty()) continue; // an error of the build
            const TBaseInfo* base = FindBase(b.Base);
            const bool drawnByHand = HandDrawn(b.Name);
            // The insert runs only for unknown bases, because && stops at !base when the base is
            // known.
            if (!base && basesSeen.insert(b.Base).second && !HandDrawn(b.Base))
                Warn(b.At, "base",
                     "no picture of base \"" + b.Base + "\": the diagram generator does not know it; add it " +
                         "to the generator or draw pictures/" + PictureFileName(b.Base));
            if (!base && !drawnByHand)
                Warn(b.At, "base",
                     "unknown base \"" + b.Base + "\": the diagram of " + b.Name +
                         " would be drawn without key or gap; draw pictures/" + PictureFileName(b.Name));
            // The pin check needs a known pin count. It is skipped for a base recorded with 0 pins
            // and for a basing with a hand-drawn diagram.
            if (!base || base->Pins == 0 || drawnByHand) continue;
            // Filled pins above the base's pin count, up to 12, are reported; for example, a pin 9
            // on a 7-pin base.
            for (int pin = base->Pins + 1; pin <= 12; ++pin)
                if (!b.Pins[static_cast<std::size_t>(pin + 1)].empty())
                    Warn(b.At, std::to_string(pin),
                         "pin " + std::to_string(pin) + " is not on a " + b.Base + " base (" +
                             std::to_string(base->Pins) +
                             " pins): the diagram leaves it out; check the base or the pin number");
        }
    }

    void CheckRatings() {
        const std::size_t vh = Column(Src.RatingColumns, "Vh"), ih = Column(Src.RatingColumns, "Ih");
        for (const TValueRec& r : Src.Ratings) {
            double v = 0;
            // Vh and Ih are checked against fixed plausibility ranges; a cell that is not a plain
            // number raises nothing.
            if (PlainNumber(r.Cells[vh], v) && (v < HeaterVoltsMin || v > HeaterVoltsMax))
                Warn(r.At, "Vh",
                     "heater voltage " + r.Cells[vh] + " V outside " + Num(HeaterVoltsMin) + " to " +
                         Num(HeaterVoltsMax) + " V");
            double pa = 0;
            if (!PlainNumber(r.Cells[ih], v)) continue;
            // A current inside the range but above the receiving threshold is suspect only in a
            // low-dissipation tube. That is judged by the tube's largest PaMax over all its rows,
            // and the message suggests a value written in milliamperes.
            if (v < HeaterAmpsMin || v > HeaterAmpsMax)
                Warn(r.At, "Ih",
                     "heater current " + r.Cells[ih] + " A outside " + Num(HeaterAmpsMin) + " to " +
                         Num(HeaterAmpsMax) + " A");
            else if (v > HeaterAmpsReceiving && MaxRating(r.Designator, "PaMax", pa) && pa < HeaterAmpsPowerPa)
                Warn(r.At, "Ih",
                     "heater current " + r.Cells[ih] + " A above " + Num(HeaterAmpsReceiving) +
                         " A in a tube of PaMax " + Num(pa) + " W: milliamperes?");
        }
    }

    void CheckShortData() {
        const auto& cols = Src.ShortColumns;
        const std::size_t cls = Column(cols, "Class"), va = Column(cols, "Va"), ia = Column(cols, "Ia"),
                          ra = Column(cols, "Ra"), s = Column(cols, "S"), notes = Column(cols, "Notes");
        for (const TValueRec& r : Src.ShortData) {
            double mu = 0, raV = 0, sV = 0;
            // Compares a published mu with S times Ra over 1000, within a relative tolerance. For
            // example, S 2 and Ra 50000 give 100, which matches mu=100.
            if (PublishedMu(r.Cells[notes], mu) && PlainNumber(r.Cells[ra], raV) && PlainNumber(r.Cells[s], sV)) {
                const double derived = sV * raV / 1000;
                if (std::fabs(derived - mu) > MuTolerance * mu)
                    Warn(r.At, "Ra", "Mu from Ra and S is " + Num(derived) + ", published mu is " + Num(mu));
            }
            double vaV = 0, vaMax = 0;
            // The typical anode voltage is compared with the largest VaMax in any ratings row of
            // the tube.
            if (PlainNumber(r.Cells[va], vaV) && MaxRating(r.Designator, "VaMax", vaMax) && vaV > vaMax)
                Warn(r.At, "Va", "typical anode voltage " + r.Cells[va] + " V above VaMax " + Num(vaMax) + " V");
            const std::string klass = r.Cells[cls];
            const std::string note = Lower(r.Cells[notes]);
            // Push-pull rows are recognised only by these phrases in Notes.
            const bool pushPull = note.find("a-a") != std::string::npos ||
                                  note.find("push-pull") != std::string::npos ||
                                  note.find("push pull") != std::string::npos;
            double iaV = 0, paMax = 0;
            // Only class A rows are checked: the class starts with A but not AB, and the notes do
            // not mark push-pull. Va 250 and Ia 50 give 12.5 W, which warns against a PaMax of 12.
            if (!klass.empty() && klass[0] == 'A' && klass.rfind("AB", 0) != 0 && !pushPull &&
                PlainNumber(r.Cells[va], vaV) && PlainNumber(r.Cells[ia], iaV) &&
                MaxRating(r.Designator, "PaMax", paMax) && vaV * iaV / 1000 > paMax)
                Warn(r.At, "Ia", "dissipation Va*Ia " + Num(vaV * iaV / 1000) + " W above PaMax " + Num(paMax) + " W");
        }
    }

    // The heater of one ratings row; a row without Vh gives none, one without Ih a voltage only.
    struct THeater {
        double Volts = 0, Amps = 0;
        bool HasAmps = false;
    };
    // Gives one entry per ratings row that has a plain Vh, in file order; an alias gets its tube's
    // rows through RatingsOf.
    std::vector<THeater> Heaters(const std::string& designator) const {
        std::vector<THeater> out;
        const auto it = RatingsOf.find(designator);
        if (it == RatingsOf.end()) return out;
        const std::size_t vh = Column(Src.RatingColumns, "Vh"), ih = Column(Src.RatingColumns, "Ih");
        for (const TValueRec* r : it->second) {
            THeater h;
            if (!PlainNumber(r->Cells[vh], h.Volts)) continue;
            h.HasAmps = PlainNumber(r->Cells[ih], h.Amps);
            out.push_back(h);
        }
        return out;
    }

    static bool Close(double a, double b) {
        // Measures the difference relative to the larger magnitude, so the test gives the same
        // answer in either order; two zeros count as close.
        return std::fabs(a - b) <= HeaterTolerance * std::max(std::fabs(a), std::fabs(b));
    }

    // Joins the distinct heaters with " / " for messages, for example "6.3 V 0.3 A / 12.6 V 0.15
    // A". With amps false only voltages are shown, so rows that differ only in current collapse
    // into one entry.
    static std::string List(const std::vector<THeater>& heaters, bool amps) {
        std::string out;
        std::set<std::string> seen;
        for (const THeater& h : heaters) {
            const std::string one = Num(h.Volts) + " V" + (amps && h.HasAmps ? " " + Num(h.Amps) + " A" : "");
            if (seen.insert(one).second) out += (out.empty() ? "" : " / ") + one;
        }
        return out;
    }

    // Two basings are the same when their base and pins are, whatever their names.
    bool SameBasing(const std::string& a, const std::string& b) const {
        if (a == b) return true;
        const auto x = BasingByName.find(a), y = BasingByName.find(b);
        if (x == BasingByName.end() || y == BasingByName.end()) return true; // unknown: an error of the build
        return x->second->Base == y->second->Base && x->second->Pins == y->second->Pins;
    }

    void CheckSubstitutes() {
        for (const TSubstituteRec& s : Src.Substitutes) {
            // A pair across two families may stand in the folder of either, or in a folder that
            // defines no tube of its own and only cross-references the others.
            const auto ownerA = FamilyOf.find(s.A), ownerB = FamilyOf.find(s.B);
            // The folder warning needs the families of both tubes to be known, the row's family to
            // be neither of them, and that family to define tubes of its own.
            if (ownerA != FamilyOf.end() && ownerB != FamilyOf.end() && ownerA->second != s.Family &&
                ownerB->second != s.Family && FamiliesWithTubes.count(s.Family) != 0)
                Warn(s.At, "a",
                     "the pair belongs in the folder of " + s.A + "'s family \"" + ownerA->second + "\"" +
                         (ownerB->second != ownerA->second ? " or of " + s.B + "'s \"" + ownerB->second + "\"" : ""));
            // A row that repeats a pair already made by an alias line is reported once, whichever
            // side of the row the alias is on.
            if (const auto alias = Aliases.AliasOf.find(s.A);
                alias != Aliases.AliasOf.end() && alias->second->SameAs == s.B)
                AliasPairWarning(s, *alias->second);
            else if (const auto other = Aliases.AliasOf.find(s.B);
                     other != Aliases.AliasOf.end() && other->second->SameAs == s.A)
                AliasPairWarning(s, *other->second);
            // Only categories 0 and 1 promise matching heaters; higher grades skip the heater and
            // basing checks.
            if (s.Category > 1) continue;
            const std::string grade = "category " + std::to_string(s.Category);
            // Tubes with a series/parallel heater list both ways; one heater in common is enough.
            const auto a = Heaters(s.A), b = Heaters(s.B);
            auto any = [&](auto&& match) {
                return std::any_of(a.begin(), a.end(), [&](const THeater& x) {
                    return std::any_of(b.begin(), b.end(), [&](const THeater& y) { return match(x, y); });
                });
            };
            // The voltage test comes first and the current test sits in its else branch, so a row
            // gets at most one heater warning. Both tests are skipped when either side has no
            // heater rows.
            if (!a.empty() && !b.empty() &&
                !any([](const THeater& x, const THeater& y) { return Close(x.Volts, y.Volts); }))
                Warn(s.At, "category",
                     grade + " but the heater voltages differ: " + s.A + " " + List(a, false) + ", " + s.B + " " +
                         List(b, false) + ": regrade to 3 (heater voltage)");
            else if (s.Category == 0 && !a.empty() && !b.empty() && !any([](const THeater& x, const THeater& y) {
                         // An unknown current on either side counts as a match, so only two known
                         // currents that differ fail this test.
                         return Close(x.Volts, y.Volts) && (!x.HasAmps || !y.HasAmps || Close(x.Amps, y.Amps));
                     }))
                Warn(s.At, "category",
                     grade + " but the heater currents differ by more than 5 %: " + s.A + " " + List(a, true) + ", " +
                         s.B + " " + List(b, true) + ": regrade to 1 (ratings)");
            // Only drop-in pairs (category 0) must share a basing; a basing missing on either side
            // passes.
            if (s.Category != 0) continue;
            const auto basingA = BasingOf.find(s.A), basingB = BasingOf.find(s.B);
            if (basingA != BasingOf.end() && basingB != BasingOf.end() && !SameBasing(basingA->second, basingB->second))
                Warn(s.At, "category",
                     grade + " but the basings differ: " + s.A + " " + basingA->second + ", " + s.B + " " +
                         basingB->second + ": regrade to 2 (pinout)");
        }
    }

    // A tube without a heater current in the data passes the heater check with every partner,
    // so two drop-in grades through it can promise that two tubes of different heater currents
    // replace each other (6N11 with 6DJ8 at 0.365 A and with E88CC at 0.3 A).
    void CheckDropInsThroughUnknownHeaters() {
        // Each category 0 row is listed under both of its tubes, so every tube maps to the rows of
        // all its drop-in partners.
        std::map<std::string, std::vector<const TSubstituteRec*>> dropIns;
        for (const TSubstituteRec& s : Src.Substitutes)
            if (s.Category == 0) {
                dropIns[s.A].push_back(&s);
                dropIns[s.B].push_back(&s);
            }
        auto hasAmps = [](const std::vector<THeater>& hs) {
            return std::any_of(hs.begin(), hs.end(), [](const THeater& h) { return h.HasAmps; });
        };
        for (const auto& entry : dropIns) {
            const std::string& hub = entry.first; // named, not bound: clang 14 cannot capture a binding
            const std::vector<const TSubstituteRec*>& pairs = entry.second;
            // A tube counts as a hub only with at least two drop-in pairs and no known heater
            // current in any of its rows.
            if (pairs.size() < 2 || hasAmps(Heaters(hub))) continue;
            auto partner = [&hub](const TSubstituteRec* s) { return s->A == hub ? s->B : s->A; };
            // Each later partner q with a known current is compared with the earlier partners in
            // row order. The break limits this to one warning, at q's row, for the first earlier
            // partner whose current differs.
            for (std::size_t j = 1; j < pairs.size(); ++j) {
                const std::string q = partner(pairs[j]);
                const auto hq = Heaters(q);
                if (!hasAmps(hq)) continue;
                for (std::size_t i = 0; i < j; ++i) {
                    const std::string p = partner(pairs[i]);
                    const auto hp = Heaters(p);
                    if (!hasAmps(hp) || SameHeaterCurrent(hp, hq)) continue;
                    Warn(pairs[j]->At, "category",
                         "category 0 with both " + p + " and " + q + " through " + hub +
                             ", whose heater current is not in the data, but " + p + " " + List(hp, true) + " and " +
                             q + " " + List(hq, true) + " differ by more than 5 %: regrade one pair to 1 (ratings)");
                    break;
                }
            }
        }
    }

    // One heater of each within 5 % in volts and in amperes, both currents known.
    static bool SameHeaterCurrent(const std::vector<THeater>& a, const std::vector<THeater>& b) {
        // Both currents must be known. Unlike the drop-in test in CheckSubstitutes, an unknown
        // current never counts as a match here.
        return std::any_of(a.begin(), a.end(), [&](const THeater& x) {
            return std::any_of(b.begin(), b.end(), [&](const THeater& y) {
                return x.HasAmps && y.HasAmps && Close(x.Volts, y.Volts) && Close(x.Amps, y.Amps);
            });
        });
    }

    void AliasPairWarning(const TSubstituteRec& s, const TAliasRec& line) {
        // Names the file and line of the alias definition, so the contributor can see which line
        // already makes the pair.
        Warn(s.At, "a",
             "the alias line at " + line.At.File + ":" + std::to_string(line.At.Line) + " already makes " + s.A +
                 " / " + s.B + " a pair of category 0: remove this row");
    }

    void CheckSheets() {
        // The program opens only what query::MayOpenAddress allows; a link it would refuse is
        // dead to every user, and a file: or script address does not belong in shipped data.
        auto refused = [this](const TWhere& at, const std::string& url) {
            Warn(at, "url", "not a web address (http, https or ftp): the program will not open " + url);
        };
        for (const TSiteRec& s : Src.Sites)
            if (!query::MayOpenAddress(s.Url)) refused(s.At, s.Url);
        // Duplicates are keyed by designator and exact URL text, so the same link under two
        // designators raises no warning.
        std::set<std::pair<std::string, std::string>> seen;
        for (const TSheetRec& s : Src.Sheets) {
            if (!query::MayOpenAddress(s.Url)) refused(s.At, s.Url);
            if (!seen.insert({s.Designator, s.Url}).second)
                Warn(s.At, "url", "the same link for " + s.Designator + " is listed twice");
        }
    }
};

} // namespace

// Builds a fresh linter for each call, so no index carries over from one set of sources to
// another.
TDiagnostics LintSources(const TSources& src) { return TLinter(src).Run(); }

// Errors from reading and resolving are printed before the warnings but, unlike in Coverage, do
// not stop the lint; the warnings are computed from the same sources.
int Lint(const std::filesystem::path& dataDir, std::ostream& out) {
    TDiagnostics errors;
    const TSources src = ReadSources(dataDir, errors);
    Resolve(src, errors);
    for (const auto& e : errors)
        out << e.Text() << '\n';
    const TDiagnostics warnings = LintSources(src);
    for (const auto& w : warnings)
        out << w.Text() << '\n';
    return errors.empty() && warnings.empty() ? 0 : 1;
}

} // namespace packtool
