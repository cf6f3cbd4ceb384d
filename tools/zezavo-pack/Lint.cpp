#include "Lint.h"

#include "Aliases.h"
#include "Builder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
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
    const std::string low = Lower(notes);
    for (std::size_t at = low.find("mu"); at != std::string::npos; at = low.find("mu", at + 2)) {
        if (at > 0 && std::isalpha(static_cast<unsigned char>(low[at - 1]))) continue;
        std::size_t i = at + 2;
        while (i < low.size() && low[i] == ' ') ++i;
        if (i >= low.size() || low[i] != '=') continue;
        ++i;
        while (i < low.size() && low[i] == ' ') ++i;
        std::size_t end = i;
        while (end < low.size() && (std::isdigit(static_cast<unsigned char>(low[end])) || low[end] == '.')) ++end;
        if (PlainNumber(low.substr(i, end - i), mu) && mu > 0) return true;
    }
    return false;
}

// Base names the diagram generator knows how to draw.
const std::set<std::string>& KnownBases() {
    static const std::set<std::string> bases = {"Octal",      "Noval",        "B7G",         "Loctal", "Magnoval",
                                                "Novar",      "Rimlock",      "UX4",         "UX5",    "UX6",
                                                "UX7",        "Compactron",   "Subminiature", "Septar", "Giant 5-pin",
                                                "Jumbo 4-pin", "Super Jumbo 4-pin", "Acorn"};
    return bases;
}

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
        CheckSheets();
        std::stable_sort(Warnings.begin(), Warnings.end(), [](const TDiagnostic& a, const TDiagnostic& b) {
            return a.File != b.File ? a.File < b.File : a.Line < b.Line;
        });
        return Warnings;
    }

private:
    const TSources& Src;
    TAliasTable Aliases;
    TDiagnostics Warnings;
    std::map<std::string, std::string> FamilyOf;                     // designator -> family
    std::map<std::string, std::vector<const TValueRec*>> RatingsOf;  // designator -> rows in file order

    void Warn(const TWhere& at, const std::string& field, const std::string& message) {
        if (!at.Explained) Warnings.push_back({at.File, at.Line, field, message});
    }

    void Index() {
        TDiagnostics ignored; // the builder's errors, reported by Resolve
        Aliases = ResolveAliases(Src, ignored);
        for (const TTubeRec& t : Src.Tubes)
            FamilyOf.emplace(t.Designator, t.Family);
        for (const auto& [alias, line] : Aliases.AliasOf)
            FamilyOf.emplace(alias, line->Family);
        for (const TValueRec& r : Src.Ratings)
            RatingsOf[r.Designator].push_back(&r);
        // An alias is checked with the rows it takes from its tube.
        for (const auto& [alias, tube] : Aliases.TubeOf)
            if (const auto rows = RatingsOf.find(tube->Designator); rows != RatingsOf.end())
                RatingsOf[alias] = rows->second;
    }

    // Largest value of a ratings column over all rows of a tube; false when none gives it.
    bool MaxRating(const std::string& designator, const char* column, double& value) const {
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

    void CheckNumbers(const TValueRec& r, const std::vector<std::string>& columns) {
        for (std::size_t c = 0; c < columns.size() && c < r.Cells.size(); ++c) {
            if (columns[c] == "Notes" || columns[c] == "Class" || r.Cells[c].empty()) continue;
            double v = 0;
            if (!PlainNumber(r.Cells[c], v))
                Warn(r.At, columns[c], "\"" + r.Cells[c] + "\" is not a plain number (units are implicit per column)");
        }
    }

    void CheckTubes() {
        for (const TTubeRec& t : Src.Tubes)
            if (t.Source.empty()) Warn(t.At, "source", "no source: say which published data the row follows");
        for (const TAliasRec& a : Src.Aliases)
            if (a.Source.empty()) Warn(a.At, "source", "no source: say who names the tube so");
    }

    void CheckBasings() {
        for (const TBasingRec& b : Src.Basings)
            if (!b.Base.empty() && !KnownBases().count(b.Base))
                Warn(b.At, "base", "unknown base \"" + b.Base + "\": its diagram is drawn without key or gap");
    }

    void CheckRatings() {
        const std::size_t vh = Column(Src.RatingColumns, "Vh"), ih = Column(Src.RatingColumns, "Ih");
        for (const TValueRec& r : Src.Ratings) {
            CheckNumbers(r, Src.RatingColumns);
            double v = 0;
            if (PlainNumber(r.Cells[vh], v) && (v < HeaterVoltsMin || v > HeaterVoltsMax))
                Warn(r.At, "Vh", "heater voltage " + r.Cells[vh] + " V outside " + Num(HeaterVoltsMin) + " to " +
                                     Num(HeaterVoltsMax) + " V");
            double pa = 0;
            if (!PlainNumber(r.Cells[ih], v))
                continue;
            if (v < HeaterAmpsMin || v > HeaterAmpsMax)
                Warn(r.At, "Ih", "heater current " + r.Cells[ih] + " A outside " + Num(HeaterAmpsMin) + " to " +
                                     Num(HeaterAmpsMax) + " A");
            else if (v > HeaterAmpsReceiving && MaxRating(r.Designator, "PaMax", pa) && pa < HeaterAmpsPowerPa)
                Warn(r.At, "Ih", "heater current " + r.Cells[ih] + " A above " + Num(HeaterAmpsReceiving) +
                                     " A in a tube of PaMax " + Num(pa) + " W: milliamperes?");
        }
    }

    void CheckShortData() {
        const auto& cols = Src.ShortColumns;
        const std::size_t cls = Column(cols, "Class"), va = Column(cols, "Va"), ia = Column(cols, "Ia"),
                          ra = Column(cols, "Ra"), s = Column(cols, "S"), notes = Column(cols, "Notes");
        for (const TValueRec& r : Src.ShortData) {
            CheckNumbers(r, cols);
            double mu = 0, raV = 0, sV = 0;
            if (PublishedMu(r.Cells[notes], mu) && PlainNumber(r.Cells[ra], raV) && PlainNumber(r.Cells[s], sV)) {
                const double derived = sV * raV / 1000;
                if (std::fabs(derived - mu) > MuTolerance * mu)
                    Warn(r.At, "Ra", "Mu from Ra and S is " + Num(derived) + ", published mu is " + Num(mu));
            }
            double vaV = 0, vaMax = 0;
            if (PlainNumber(r.Cells[va], vaV) && MaxRating(r.Designator, "VaMax", vaMax) && vaV > vaMax)
                Warn(r.At, "Va", "typical anode voltage " + r.Cells[va] + " V above VaMax " + Num(vaMax) + " V");
            const std::string klass = r.Cells[cls];
            const std::string note = Lower(r.Cells[notes]);
            const bool pushPull = note.find("a-a") != std::string::npos || note.find("push-pull") != std::string::npos ||
                                  note.find("push pull") != std::string::npos;
            double iaV = 0, paMax = 0;
            if (!klass.empty() && klass[0] == 'A' && klass.rfind("AB", 0) != 0 && !pushPull &&
                PlainNumber(r.Cells[va], vaV) && PlainNumber(r.Cells[ia], iaV) && MaxRating(r.Designator, "PaMax", paMax) &&
                vaV * iaV / 1000 > paMax)
                Warn(r.At, "Ia", "dissipation Va*Ia " + Num(vaV * iaV / 1000) + " W above PaMax " + Num(paMax) + " W");
        }
    }

    // Heater voltages of a tube, one per ratings row that gives one (12AX7: 12.6 and 6.3).
    std::set<double> HeaterVolts(const std::string& designator) const {
        std::set<double> volts;
        const auto it = RatingsOf.find(designator);
        if (it == RatingsOf.end()) return volts;
        const std::size_t vh = Column(Src.RatingColumns, "Vh");
        for (const TValueRec* r : it->second) {
            double v = 0;
            if (PlainNumber(r->Cells[vh], v)) volts.insert(v);
        }
        return volts;
    }

    static std::string List(const std::set<double>& volts) {
        std::string out;
        for (double v : volts)
            out += (out.empty() ? "" : "/") + Num(v);
        return out + " V";
    }

    void CheckSubstitutes() {
        for (const TSubstituteRec& s : Src.Substitutes) {
            // A pair across two families may stand in the folder of either.
            const auto ownerA = FamilyOf.find(s.A), ownerB = FamilyOf.find(s.B);
            if (ownerA != FamilyOf.end() && ownerB != FamilyOf.end() && ownerA->second != s.Family &&
                ownerB->second != s.Family)
                Warn(s.At, "a", "the pair belongs in the folder of " + s.A + "'s family \"" + ownerA->second + "\"" +
                                    (ownerB->second != ownerA->second ? " or of " + s.B + "'s \"" + ownerB->second + "\"" : ""));
            if (const auto alias = Aliases.AliasOf.find(s.A); alias != Aliases.AliasOf.end() && alias->second->SameAs == s.B)
                AliasPairWarning(s, *alias->second);
            else if (const auto other = Aliases.AliasOf.find(s.B); other != Aliases.AliasOf.end() && other->second->SameAs == s.A)
                AliasPairWarning(s, *other->second);
            if (s.Category > 1) continue;
            // Tubes with a series/parallel heater list both voltages; one in common is enough.
            const auto a = HeaterVolts(s.A), b = HeaterVolts(s.B);
            if (a.empty() || b.empty()) continue;
            if (std::none_of(a.begin(), a.end(), [&](double v) { return b.count(v) > 0; }))
                Warn(s.At, "category",
                     "category " + std::to_string(s.Category) + " but the heater voltages differ: " + s.A + " " +
                         List(a) + ", " + s.B + " " + List(b) + " (category 3?)");
        }
    }

    void AliasPairWarning(const TSubstituteRec& s, const TAliasRec& line) {
        Warn(s.At, "a", "the alias line at " + line.At.File + ":" + std::to_string(line.At.Line) + " already makes " +
                            s.A + " / " + s.B + " a pair of category 0: remove this row");
    }

    void CheckSheets() {
        std::set<std::pair<std::string, std::string>> seen;
        for (const TSheetRec& s : Src.Sheets)
            if (!seen.insert({s.Designator, s.Url}).second)
                Warn(s.At, "url", "the same link for " + s.Designator + " is listed twice");
    }
};

} // namespace

bool PlainNumber(const std::string& t, double& value) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    std::size_t digits = 0, point = 0;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i])))
            ++digits;
        else if (t[i] == '.' && point == 0)
            ++point;
        else
            return false;
    }
    if (digits == 0) return false;
    const char* first = t.data() + (t[0] == '+' ? 1 : 0);
    return std::from_chars(first, t.data() + t.size(), value).ec == std::errc();
}

TDiagnostics LintSources(const TSources& src) { return TLinter(src).Run(); }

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
