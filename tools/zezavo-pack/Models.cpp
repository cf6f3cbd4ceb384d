/*
 * Reads data/models.csv, checks each row against the tube database and the model rules, and writes
 * the accepted rows as the models file. ReadModels reads the sources only to learn which
 * designators exist and which are aliases. It then checks every row, records each problem as a
 * diagnostic, and keeps a row only when that row raised none. BuildModels calls ReadModels and
 * writes the formatted models only when the error list is empty, so a single bad row stops the
 * whole file.
 */
#include "Models.h"

#include "Lint.h"
#include "PackCommands.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>

namespace packtool {

namespace fs = std::filesystem;
using tubemodel::EModelKind;
using tubemodel::TTubeModel;

const std::vector<std::string>& ModelsHeader() {
    static const std::vector<std::string> h{"designator", "model", "MU",  "EX",     "KG1",
                                            "KG2",        "KP",    "KVB", "source", "note"};
    return h;
}

tubemodel::TModelSet ReadModels(const fs::path& dataDir, TDiagnostics& errors) {
    // The path is normalised and uses forward slashes, so every diagnostic names the file in the
    // same form.
    const std::string shown = (dataDir / "models.csv").lexically_normal().generic_string();
    const TCsvTable table = ReadCsv(dataDir / "models.csv", shown, ModelsHeader(), errors);
    if (!table.Present) {
        errors.push_back({shown, 0, "", "missing"});
        return {};
    }
    // Fields are read by position, so with any other columns each value would land in the wrong
    // parameter; no row is read.
    if (table.Header != ModelsHeader()) return {}; // columns would be misread

    // The database's designators; its own faults are the pack build's to report.
    TDiagnostics sourceErrors;
    // Errors found in the sources are collected here and then dropped, because only the designator
    // and alias lists are needed.
    const TSources src = ReadSources(dataDir, sourceErrors);
    std::set<std::string> known;
    for (const TTubeRec& t : src.Tubes)
        known.insert(t.Designator);
    // An alias is drawn with its tube's model through their category 0 pair.
    std::map<std::string, std::string> aliases;
    // emplace keeps the first SameAs when an alias designator is listed more than once.
    for (const TAliasRec& a : src.Aliases)
        aliases.emplace(a.Designator, a.SameAs);

    tubemodel::TModelSet models;
    std::map<std::string, TWhere> seen;
    for (const TCsvRow& row : table.Rows) {
        const auto& f = row.Fields;
        // Any call to error clears ok, so a row can report several problems and is kept only if it
        // reported none.
        bool ok = true;
        auto error = [&](const std::string& field, const std::string& message) {
            errors.push_back({row.At.File, row.At.Line, field, message});
            ok = false;
        };
        for (std::size_t c = 0; c < f.size(); ++c) {
            // The scan stops at the first bad character, so each field gives at most one such
            // message; a tab, for example, gives "character 9". The length check below still runs
            // on its own.
            for (char ch : f[c]) {
                const auto u = static_cast<unsigned char>(ch);
                if (u < 32 || u > 126) {
                    error(ModelsHeader()[c], "character " + std::to_string(u) +
                                                 " cannot be stored (only characters 32 to 126): \"" + f[c] + "\"");
                    break;
                }
            }
            if (f[c].size() > 255)
                error(ModelsHeader()[c], "text of " + std::to_string(f[c].size()) + " characters (at most 255)");
        }

        TTubeModel m;
        m.Designator = f[0];
        // Only the first failing designator test is reported. A designator enters `seen` only
        // after passing every earlier test, so the first such row is the one a duplicate refers
        // to.
        if (m.Designator.empty())
            error("designator", "must not be empty");
        else if (const auto alias = aliases.find(m.Designator); alias != aliases.end())
            error("designator", "\"" + m.Designator + "\" is an alias of " + alias->second +
                                    ", whose model it is drawn with: give the row to " + alias->second);
        else if (!known.count(m.Designator))
            error("designator", "unknown designator \"" + m.Designator + "\"");
        else if (const auto [it, fresh] = seen.emplace(m.Designator, row.At); !fresh)
            error("designator", "duplicate model of \"" + m.Designator + "\", first at " + it->second.File + ":" +
                                    std::to_string(it->second.Line));

        // Kind must be set before the parameter loop, because whether KG2 is wanted depends on it.
        // After an invalid model cell, the loop follows m.Kind's default value.
        if (f[1] == "triode")
            m.Kind = EModelKind::Triode;
        else if (f[1] == "pentode")
            m.Kind = EModelKind::Pentode;
        else
            error("model", "must be triode or pentode, found \"" + f[1] + "\"");

        // Pointers are in header order (MU, EX, KG1, KG2, KP, KVB), so entry i pairs with column
        // 2+i.
        double* values[] = {&m.P.Mu, &m.P.Ex, &m.P.Kg1, &m.P.Kg2, &m.P.Kp, &m.P.Kvb};
        for (std::size_t i = 0; i < 6; ++i) {
            const std::string& name = ModelsHeader()[2 + i];
            const std::string& cell = f[2 + i];
            const bool wanted = name != "KG2" || m.Kind == EModelKind::Pentode;
            if (!wanted) {
                if (!cell.empty()) error(name, "a triode model has no KG2, found \"" + cell + "\"");
                continue;
            }
            if (cell.empty())
                error(name, "missing (a " + std::string(tubemodel::KindName(m.Kind)) + " model needs it)");
            else if (!PlainNumber(cell, *values[i]))
                error(name, "not a plain number: \"" + cell + "\"");
            else if (!(*values[i] > 0))
                error(name, "must be greater than 0, found \"" + cell + "\"");
        }
        m.Source = f[8];
        m.Note = f[9];
        if (m.Source.empty()) error("source", "must not be empty (the publication that gives the numbers)");
        if (ok) models.push_back(std::move(m));
    }
    std::sort(models.begin(), models.end(),
              [](const TTubeModel& a, const TTubeModel& b) { return NaturalLess(a.Designator, b.Designator); });
    return models;
}

int BuildModels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Expected shape: models DATA_DIR -o FILE, with args[0] being the command itself; any other
    // shape exits with 2.
    if (args.size() != 4 || args[2] != "-o") {
        err << "usage: zezavo-pack models DATA_DIR -o FILE\n";
        return 2;
    }
    TDiagnostics errors;
    const auto models = ReadModels(args[1], errors);
    for (const auto& e : errors)
        err << e.Text() << '\n';
    // Exit 1 with nothing written, whatever the number of errors; the count uses the singular for
    // exactly one.
    if (!errors.empty()) {
        err << errors.size() << (errors.size() == 1 ? " error" : " errors") << ", no models file written\n";
        return 1;
    }
    const std::string text = tubemodel::FormatModels(models);
    WriteFileBytes(args[3], datapack::TBytes(text.begin(), text.end()));
    out << "Wrote " << args[3] << ": " << models.size() << " models\n";
    return 0;
}

} // namespace packtool
