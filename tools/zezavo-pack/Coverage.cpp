/*
 * Measures how far the data sources reach toward fixed targets, and reports it either as a table
 * or as a list of gaps per tube. Coverage reads the sources and runs the builder's Resolve on
 * them; any error stops it before a figure is computed. FigureSets turns the resolved pack content
 * into one set of designators per figure. MeasureCoverage counts those sets and MissingFigures
 * tests each tube against them, so the table and the gap list always agree. PrintCoverage compares
 * each count with its target and tallies how many targets are met.
 */
#include "Coverage.h"

#include "Lint.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>

namespace packtool {

namespace {

// What the database is to reach. A lower figure honestly reached is still reported, never padded.
constexpr int TargetDesignators = 2500;
// The percent targets are shares of all designators in the pack and go through share in
// PrintCoverage; the other targets are plain counts and go through line.
constexpr double TargetHeaterPercent = 90, TargetBasingPercent = 85, TargetLimitsPercent = 50;
constexpr int TargetBases = 14, TargetBasings = 150, TargetShortData = 900, TargetPairs = 3000;

// Bases the database must cover besides the first six; either of two alternatives will do.
const std::vector<std::vector<std::string>>& RequiredBases() {
    // Each inner list is one requirement. It is met when any of its names is among the resolved
    // base names; unmet requirements are reported with their names joined by " or ".
    static const std::vector<std::vector<std::string>> bases = {
        {"Loctal"}, {"Rimlock"},  {"Magnoval"}, {"Compactron"}, {"Jumbo 4-pin"}, {"Septar", "Giant 5-pin"},
        {"UX7"},    {"Nuvistor"},
    };
    return bases;
}

// When the name is absent the result is columns.size(), an index past every named column. Callers
// then rely on their bounds check against a row's cells.
std::size_t Column(const std::vector<std::string>& columns, const char* name) {
    return static_cast<std::size_t>(std::find(columns.begin(), columns.end(), name) - columns.begin());
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// True only when the row reaches that column and the cell parses as a plain number; an empty or
// textual cell counts as no value.
bool Number(const std::vector<std::string>& cells, std::size_t column) {
    double v = 0;
    return column < cells.size() && PlainNumber(cells[column], v);
}

// Gives 0 for an empty whole instead of dividing by zero. For example, 45 of 60 gives 75.
double Percent(int part, int whole) { return whole == 0 ? 0 : 100.0 * part / whole; }

} // namespace

// The search is case-insensitive and matches substrings, so "Cold-Cathode regulator" matches; any
// one phrase is enough.
bool SaysNoHeater(const std::string& notes) {
    const std::string low = Lower(notes);
    for (const char* phrase : {"no heater", "no filament", "cold cathode", "cold-cathode"})
        if (low.find(phrase) != std::string::npos) return true;
    return false;
}

namespace {

// The designators that have each per-tube figure; the counts and the gap list both come from here.
struct TFigureSets {
    std::set<std::string> Basing, Heater, Limits, ShortData;
};

// Uses sets rather than counters, so a tube with several ratings or short data rows is counted
// once per figure.
TFigureSets FigureSets(const datapack::TPackContent& c) {
    TFigureSets out;
    for (const auto& t : c.Tubes)
        if (t.Basing >= 0) out.Basing.insert(t.Designator);
    const std::size_t vh = Column(c.RatingColumns, "Vh"), ih = Column(c.RatingColumns, "Ih"),
                      vaMax = Column(c.RatingColumns, "VaMax"), paMax = Column(c.RatingColumns, "PaMax"),
                      ratingNotes = Column(c.RatingColumns, "Notes"), shortNotes = Column(c.ShortColumns, "Notes");
    std::set<std::string> va, pa;
    // The heater figure needs Vh and Ih in the same row; a Vh in one row and an Ih in another does
    // not count.
    for (const auto& r : c.Ratings) {
        if ((Number(r.Cells, vh) && Number(r.Cells, ih)) ||
            (ratingNotes < r.Cells.size() && SaysNoHeater(r.Cells[ratingNotes])))
            out.Heater.insert(r.Designator);
        if (Number(r.Cells, vaMax)) va.insert(r.Designator);
        if (Number(r.Cells, paMax)) pa.insert(r.Designator);
    }
    // Any short data row is enough for ShortData, and its Notes can also settle the heater figure.
    for (const auto& r : c.ShortData) {
        out.ShortData.insert(r.Designator);
        if (shortNotes < r.Cells.size() && SaysNoHeater(r.Cells[shortNotes])) out.Heater.insert(r.Designator);
    }
    // Unlike the heater figure, limits may take VaMax from one row and PaMax from another row of
    // the same tube.
    for (const std::string& d : va)
        if (pa.count(d)) out.Limits.insert(d);
    return out;
}

} // namespace

TCoverage MeasureCoverage(const TResolved& resolved) {
    const datapack::TPackContent& c = resolved.Content;
    TCoverage out;
    out.Designators = static_cast<int>(c.Tubes.size());
    out.Basings = static_cast<int>(c.Basings.size());
    out.Bases = static_cast<int>(resolved.BaseNames.size());
    out.Pairs = static_cast<int>(c.Substitutes.size());
    const TFigureSets sets = FigureSets(c);
    out.WithBasing = static_cast<int>(sets.Basing.size());
    out.WithHeater = static_cast<int>(sets.Heater.size());
    out.WithLimits = static_cast<int>(sets.Limits.size());
    out.WithShortData = static_cast<int>(sets.ShortData.size());

    const std::set<std::string> bases(resolved.BaseNames.begin(), resolved.BaseNames.end());
    for (const auto& alternatives : RequiredBases())
        if (std::none_of(alternatives.begin(), alternatives.end(),
                         [&](const std::string& b) { return bases.count(b) > 0; })) {
            // Joins the alternatives for the report: {"Septar", "Giant 5-pin"} becomes "Septar or
            // Giant 5-pin".
            std::string name;
            for (const std::string& b : alternatives)
                name += (name.empty() ? "" : " or ") + b;
            out.MissingBases.push_back(name);
        }
    return out;
}

// Walks the tubes as the sources define them, so aliases get no line of their own, but tests them
// against sets built from the resolved content.
std::vector<TGap> MissingFigures(const TSources& src, const TResolved& resolved) {
    const TFigureSets sets = FigureSets(resolved.Content);
    std::vector<TGap> out;
    for (const TTubeRec& t : src.Tubes) {
        TGap gap{t.At, t.Designator, {}};
        const std::pair<const std::set<std::string>*, const char*> figures[] = {
            {&sets.Basing, "basing"},
            {&sets.Heater, "heater"},
            {&sets.Limits, "limits"},
            {&sets.ShortData, "typical operation"},
        };
        // The fixed order of the figures array sets the order of Missing; a tube that lacks
        // nothing is dropped from the result.
        for (const auto& [have, name] : figures)
            if (!have->count(t.Designator)) gap.Missing.push_back(name);
        if (!gap.Missing.empty()) out.push_back(std::move(gap));
    }
    return out;
}

void PrintCoverage(const TCoverage& c, std::ostream& out) {
    int met = 0, targets = 0;
    // Prints one row in fixed-width fields, cutting longer texts (the label at 42 characters), and
    // adds the row to the met and targets tallies.
    auto line = [&](const std::string& what, const std::string& figure, const std::string& target, bool ok) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "%-42.42s %14.14s   target %-6.6s  %s\n", what.c_str(), figure.c_str(),
                      target.c_str(), ok ? "met" : "not met");
        out << buffer;
        ++targets;
        met += ok ? 1 : 0;
    };
    // Prints a row for a figure measured as a share of all designators. With no designators the
    // target is never met, even though Percent gives 0. For 2250 of 2500 the figure reads "2250 =
    // 90.0 %", which meets a target printed as "90 %".
    auto share = [&](const char* what, int part, double target) {
        char figure[64];
        std::snprintf(figure, sizeof figure, "%d = %.1f %%", part, Percent(part, c.Designators));
        const double p = Percent(part, c.Designators);
        char t[16];
        std::snprintf(t, sizeof t, "%g %%", target);
        line(what, figure, t, c.Designators > 0 && p >= target);
    };
    line("designators", std::to_string(c.Designators), std::to_string(TargetDesignators),
         c.Designators >= TargetDesignators);
    share("with heater voltage and current (or none)", c.WithHeater, TargetHeaterPercent);
    share("with a basing", c.WithBasing, TargetBasingPercent);
    line("bases", std::to_string(c.Bases), std::to_string(TargetBases), c.Bases >= TargetBases);
    // Each group of alternatives counts as one requirement; the missing ones are listed, indented,
    // under this row.
    const int required = static_cast<int>(RequiredBases().size());
    line("required bases present", std::to_string(required - static_cast<int>(c.MissingBases.size())),
         std::to_string(required), c.MissingBases.empty());
    for (const std::string& b : c.MissingBases)
        out << "  missing base: " << b << '\n';
    line("basings", std::to_string(c.Basings), std::to_string(TargetBasings), c.Basings >= TargetBasings);
    share("with VaMax and PaMax", c.WithLimits, TargetLimitsPercent);
    line("with typical operation (short data)", std::to_string(c.WithShortData), std::to_string(TargetShortData),
         c.WithShortData >= TargetShortData);
    line("substitute pairs", std::to_string(c.Pairs), std::to_string(TargetPairs), c.Pairs >= TargetPairs);
    out << met << " of " << targets << " targets met (aliases count with the rows they take)\n";
}

int Coverage(const std::filesystem::path& dataDir, bool missing, std::ostream& out, std::ostream& err) {
    TDiagnostics errors;
    const TSources src = ReadSources(dataDir, errors);
    const TResolved resolved = Resolve(src, errors);
    // Errors from reading or from resolving both end the command here, before anything is written
    // to out.
    if (!errors.empty()) {
        for (const auto& e : errors)
            err << e.Text() << '\n';
        err << errors.size() << (errors.size() == 1 ? " error" : " errors") << " in the sources, no figures\n";
        return 1;
    }
    if (!missing) {
        PrintCoverage(MeasureCoverage(resolved), out);
        return 0;
    }
    // The exit status stays 0 however many gaps are listed.
    for (const TGap& gap : MissingFigures(src, resolved)) {
        out << gap.At.File << ':' << gap.At.Line << ": " << gap.Designator << ':';
        for (std::size_t i = 0; i < gap.Missing.size(); ++i)
            out << (i ? ", " : " ") << gap.Missing[i];
        out << '\n';
    }
    return 0;
}

} // namespace packtool
