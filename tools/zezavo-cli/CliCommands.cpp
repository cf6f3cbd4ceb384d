#include "CliCommands.h"

#include "JsonWriter.h"
#include "FileIO.h"
#include "Layout.h"
#include "ParamMatch.h"
#include "TextFuncs.h"
#include "TubeQueries.h"
#include "ViewRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace zezavocli {

using datapack::TJsonWriter;

const char* const BrowserWarning =
    "VEMO Zerivavi Rozezor was not able to start up your web browser.  Please ensure the web browser is installed "
    "correctly.";
const char* const EmptyFindText = "To find by designator, you must type in at least one character";

namespace {

constexpr const char* ProgramName = "zezavo-cli";

// ---------------------------------------------------------------------------
// Output helpers

// Columns padded to their widest text, two blanks apart, no trailing blanks: easy to read,
// and still easy to cut with awk when no cell holds a blank.
void WriteTable(std::ostream& out, const std::vector<std::string>& captions,
                const std::vector<std::vector<std::string>>& rows, const char* indent = "  ") {
    std::vector<std::size_t> widths;
    for (const auto& c : captions)
        widths.push_back(c.size());
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    auto line = [&](const std::vector<std::string>& cells) {
        std::string text = indent;
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            if (c > 0) text += "  ";
            text += cells[c];
            if (c + 1 < cells.size()) text.append(widths[c] - cells[c].size(), ' ');
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << '\n';
    };
    line(captions);
    for (const auto& row : rows)
        line(row);
}

void WriteJson(std::ostream& out, const TJsonWriter& json) { out << json.Text() << '\n'; }

struct TVisibleTable {
    std::vector<std::string> Captions;
    std::vector<std::vector<std::string>> Rows;
};

// The columns of `visible` with their cells.
TVisibleTable KeepColumns(const std::vector<std::string>& captions, const std::vector<std::vector<std::string>>& rows,
                          const std::vector<bool>& visible) {
    TVisibleTable t;
    for (std::size_t c = 0; c < captions.size(); ++c)
        if (visible[c]) t.Captions.push_back(captions[c]);
    for (const auto& row : rows) {
        auto& out = t.Rows.emplace_back();
        for (std::size_t c = 0; c < captions.size(); ++c)
            if (visible[c]) out.push_back(c < row.size() ? row[c] : std::string());
    }
    return t;
}

int TextWidth(std::string_view text) { return static_cast<int>(text.size()); }

// A ratings or short data list as the tube display shows it: the width rule of its list views
// hides (width 0) every column that no row fills.
TVisibleTable DisplayedList(const std::vector<std::string>& captions, const std::vector<std::vector<std::string>>& rows) {
    const auto widths = browser::ColumnWidths(
        captions, rows, [](const std::string& t) { return TextWidth(t); }, true);
    std::vector<bool> visible;
    for (int w : widths)
        visible.push_back(w > 0);
    return KeepColumns(captions, rows, visible);
}

void JsonTable(TJsonWriter& json, const TVisibleTable& t) {
    json.BeginObject();
    json.Key("columns").StringArray(t.Captions);
    json.Key("rows").BeginArray();
    for (const auto& row : t.Rows)
        json.StringArray(row);
    json.EndArray();
    json.EndObject();
}

std::string UsageLine(const TCommand& command) {
    return std::string("Usage: ") + ProgramName + " " + std::string(command.Synopsis()) + " [--json] [--pack FILE]\n";
}

const char* const CommonOptionsHelp = "\nOptions of every command:\n"
                                      "  --json        print one JSON document instead of text\n"
                                      "  --pack FILE   read this data pack file instead of the built-in one\n"
                                      "  --help        print this help\n"
                                      "\nExit codes: 0 found or done, 1 nothing found or refused, 2 bad usage.\n";

void RequirePositionals(const TArgs& args, std::size_t least, std::size_t most, const char* what) {
    if (args.Positionals.size() < least) throw EUsage(std::string("missing ") + what);
    if (args.Positionals.size() > most) throw EUsage("unexpected argument '" + args.Positionals[most] + "'");
}

// ---------------------------------------------------------------------------
// show

// Everything the tube display shows, in the order of its lists: substitutes by designator and
// ratings by their first cell (the two sorted lists), short data and links in table order.
struct TShownTube {
    datapack::TTubeView View;
    std::vector<datapack::TSubstituteRow> Substitutes;
    TVisibleTable Ratings, ShortData;
};

TShownTube ShownTube(const datapack::TDataPack& pack, const std::string& designator) {
    TShownTube s;
    s.View = datapack::GatherTube(pack, designator);
    s.Substitutes = browser::SortedByDesignator(s.View.Substitutes);
    s.Ratings = DisplayedList(pack.Ratings.ColumnNames, browser::SortedByFirstCell(s.View.Ratings));
    std::vector<std::string> shortCaptions = pack.ShortData.ColumnNames;
    shortCaptions.push_back("Mu");
    s.ShortData = DisplayedList(shortCaptions, s.View.ShortData);
    return s;
}

class TShowCommand final : public TCommand {
public:
    std::string_view Name() const override { return "show"; }
    std::string_view Synopsis() const override { return "show DESIGNATOR"; }
    std::string_view Summary() const override { return "everything the tube display shows for one tube"; }
    std::string Help() const override {
        return UsageLine(*this) +
               "\nPrints what the tube display shows for DESIGNATOR: its basing, base and description, the\n"
               "pin list, the substitutes with their categories, the ratings and short data rows (columns\n"
               "without any value left out, Mu included) and the data sheet links.\n"
               "DESIGNATOR is matched exactly as written, letter case, blanks and hyphens included\n"
               "(use 'filter' to find its spelling).\n" +
               CommonOptionsHelp;
    }

    int Execute(const TArgs& args, TContext& context) const override {
        RequirePositionals(args, 1, 1, "DESIGNATOR");
        const TShownTube s = ShownTube(context.Pack, args.Positionals[0]);
        const datapack::TTubeView& v = s.View;
        if (context.Json) {
            TJsonWriter json;
            json.BeginObject();
            json.Key("designator").String(v.Designator);
            json.Key("basing").String(v.BasingName);
            json.Key("base").String(v.BaseName);
            json.Key("description").String(v.Description);
            json.Key("pins").BeginArray();
            if (v.Pins)
                for (std::size_t slot = 0; slot < v.Pins->size(); ++slot)
                    if (!(*v.Pins)[slot].empty()) {
                        json.BeginObject();
                        json.Key("pin").String(datapack::PinLabel(static_cast<int>(slot)));
                        json.Key("text").String((*v.Pins)[slot]);
                        json.EndObject();
                    }
            json.EndArray();
            json.Key("substitutes").BeginArray();
            for (const auto& sub : s.Substitutes) {
                json.BeginObject();
                json.Key("designator").String(sub.Designator);
                json.Key("category").Integer(sub.Category);
                json.Key("categoryText").String(datapack::SubstituteCategoryText(sub.Category));
                json.EndObject();
            }
            json.EndArray();
            json.Key("ratings");
            JsonTable(json, s.Ratings);
            json.Key("shortData");
            JsonTable(json, s.ShortData);
            json.Key("sheets").BeginArray();
            for (const auto& sheet : v.Sheets) {
                json.BeginObject();
                json.Key("relation").String(sheet.Relation);
                json.Key("tube").String(sheet.Tube);
                json.Key("site").String(sheet.Site);
                json.Key("format").String(sheet.Format);
                json.Key("url").String(sheet.Url);
                json.EndObject();
            }
            json.EndArray();
            json.EndObject();
            WriteJson(context.Out, json);
            return ExitOk;
        }

        std::ostream& out = context.Out;
        out << "Designator:   " << v.Designator << '\n';
        if (v.BasingName.empty()) {
            out << "Basing:       No basing data available\n";
        } else {
            out << "Basing:       " << v.BasingName << '\n';
            out << "Base:         " << v.BaseName << '\n';
            out << "Description:  " << v.Description << '\n';
            const auto lines = v.Pins ? datapack::PinLines(*v.Pins) : std::vector<std::string>();
            out << "Pins:" << (lines.empty() ? "         none\n" : "\n");
            for (const auto& line : lines)
                out << line << '\n';
        }
        auto section = [&](const char* title, std::size_t count) {
            out << '\n' << title << " (" << count << ")" << (count == 0 ? ": none\n" : ":\n");
            return count > 0;
        };
        if (section("Substitutes", s.Substitutes.size())) {
            std::vector<std::vector<std::string>> rows;
            for (const auto& sub : s.Substitutes)
                rows.push_back({sub.Designator, datapack::SubstituteCategoryText(sub.Category)});
            WriteTable(out, {"Substitute", "Category"}, rows);
        }
        if (section("Ratings", s.Ratings.Rows.size())) WriteTable(out, s.Ratings.Captions, s.Ratings.Rows);
        if (section("Short data", s.ShortData.Rows.size())) WriteTable(out, s.ShortData.Captions, s.ShortData.Rows);
        if (section("Data sheet links", v.Sheets.size())) {
            std::vector<std::vector<std::string>> rows;
            for (const auto& sheet : v.Sheets)
                rows.push_back(browser::SheetCells(sheet));
            WriteTable(out, {"Relation", "Tube", "Site", "Format", "Data sheet URL"}, rows);
        }
        return ExitOk;
    }
};

// ---------------------------------------------------------------------------
// filter

class TFilterCommand final : public TCommand {
public:
    std::string_view Name() const override { return "filter"; }
    std::string_view Synopsis() const override { return "filter TEXT"; }
    std::string_view Summary() const override { return "the designators the Find dialog lists for TEXT"; }
    std::string Help() const override {
        return UsageLine(*this) +
               "\nLists, one per line and in table order, every designator whose search key begins with\n"
               "the search key of TEXT. The key keeps only letters (in upper case) and digits, so el34,\n"
               "EL-34 and \"EL 34\" give the same list; a TEXT without any letter or digit, such as -,\n"
               "lists every tube. An empty TEXT is refused, as in the Find dialog.\n" +
               CommonOptionsHelp;
    }

    int Execute(const TArgs& args, TContext& context) const override {
        RequirePositionals(args, 1, 1, "TEXT");
        const std::string& text = args.Positionals[0];
        if (text.empty()) {
            context.Err << ProgramName << ": " << EmptyFindText << '\n';
            return ExitNothing;
        }
        const std::string key = datapack::SearchKey(text);
        const auto found = datapack::FilterDesignators(context.Pack, key);
        if (context.Json) {
            TJsonWriter json;
            json.BeginObject();
            json.Key("text").String(text);
            json.Key("key").String(key);
            json.Key("designators").StringArray(found);
            json.EndObject();
            WriteJson(context.Out, json);
        } else {
            for (const auto& d : found)
                context.Out << d << '\n';
        }
        if (found.empty()) {
            context.Err << ProgramName << ": no designator begins with " << key << '\n';
            return ExitNothing;
        }
        return ExitOk;
    }
};

// ---------------------------------------------------------------------------
// find

class TFindCommand final : public TCommand {
public:
    std::string_view Name() const override { return "find"; }
    std::string_view Synopsis() const override { return "find [--HEADING=STYLEVALUE ...] [OPTIONS]"; }
    std::string_view Summary() const override { return "the parametric search"; }
    std::string Help() const override {
        std::string headings;
        for (const auto& def : paramsearch::CriterionDefs)
            headings += std::string(" ") + def.Heading;
        std::string tolerances;
        for (const char* t : paramsearch::ToleranceItems)
            tolerances += std::string(tolerances.empty() ? "" : "|") + t;
        return UsageLine(*this) +
               "\nThe parametric search: lists every tube whose ratings (Vh to Cga) or short data (Ra, S,\n"
               "Mu) meet all given criteria, with the result columns that hold any value, in table order.\n"
               "\nCriteria, one option per heading:" +
               headings +
               "\n  --HEADING=STYLEVALUE   a match style followed by a value:\n"
               "                         =V exactly V, ~V within the tolerance of V, <V below V, >V above V\n"
               "                         (quote < and > from the shell: --Vh='~6.3' --PaMax='>10')\n"
               "Options:\n"
               "  --tolerance=" +
               tolerances +
               "   per cent for ~ (default 10)\n"
               "  --blank-ok             an empty value counts as a match\n"
               "  --base=NAME            only tubes with this base (e.g. Octal)\n"
               "  --pinout=NAME          only tubes with this basing (e.g. 8BD)\n"
               "  --sort=HEADING         sort by a result column (Designator, Vh, Mu, ...)\n"
               "  --desc                 sort in descending order\n"
               "\nAt least one criterion, --base or --pinout must be given.\n" +
               CommonOptionsHelp;
    }

    std::vector<TOptionKind> Options() const override {
        std::vector<TOptionKind> known;
        for (const auto& def : paramsearch::CriterionDefs)
            known.push_back({def.Heading, true});
        known.push_back({"tolerance", true});
        known.push_back({"blank-ok", false});
        known.push_back({"base", true});
        known.push_back({"pinout", true});
        known.push_back({"sort", true});
        known.push_back({"desc", false});
        return known;
    }

    int Execute(const TArgs& args, TContext& context) const override {
        RequirePositionals(args, 0, 0, "");
        const datapack::TDataPack& pack = context.Pack;
        paramsearch::TQuery query = QueryOf(args, pack);
        const auto captions = paramsearch::ResultCaptions(pack);

        int sortColumn = -1;
        if (const auto sort = args.Value("sort")) {
            const auto at = std::find(captions.begin(), captions.end(), *sort);
            if (at == captions.end()) throw EUsage("--sort: no result column is named '" + *sort + "'");
            sortColumn = static_cast<int>(at - captions.begin());
        } else if (args.Has("desc")) {
            throw EUsage("--desc needs --sort");
        }

        if (!query.HasFilters()) {
            context.Err << ProgramName << ": " << paramsearch::NoFiltersWarning << '\n';
            return ExitNothing;
        }

        std::vector<paramsearch::TQueryResult> results = paramsearch::FindTubes(pack, query);
        if (sortColumn >= 0) {
            std::vector<std::string> texts;
            for (const auto& r : results)
                texts.push_back(r.Cells[static_cast<std::size_t>(sortColumn)]);
            const auto order =
                paramsearch::SortOrder(texts, paramsearch::ClassOfColumn(sortColumn, captions[static_cast<std::size_t>(sortColumn)]),
                                       args.Has("desc"));
            std::vector<paramsearch::TQueryResult> sorted;
            for (int i : order)
                sorted.push_back(std::move(results[static_cast<std::size_t>(i)]));
            results = std::move(sorted);
        }

        std::vector<std::vector<std::string>> rows;
        for (const auto& r : results)
            rows.emplace_back(r.Cells.begin(), r.Cells.begin() + static_cast<std::ptrdiff_t>(captions.size()));
        // The result list's fitting: a column without any text gets width 0 and is not shown.
        std::vector<bool> visible;
        for (std::size_t c = 0; c < captions.size(); ++c) {
            std::vector<std::string> cells;
            for (const auto& row : rows)
                cells.push_back(row[c]);
            visible.push_back(paramsearch::FitColumnWidth(captions[c], cells, TextWidth) > 0);
        }
        const TVisibleTable table = KeepColumns(captions, rows, visible);
        if (context.Json) {
            TJsonWriter json;
            json.BeginObject();
            json.Key("count").Integer(static_cast<int64_t>(table.Rows.size()));
            json.Key("columns").StringArray(table.Captions);
            json.Key("rows").BeginArray();
            for (const auto& row : table.Rows)
                json.StringArray(row);
            json.EndArray();
            json.EndObject();
            WriteJson(context.Out, json);
        } else if (!table.Rows.empty()) {
            WriteTable(context.Out, table.Captions, table.Rows, "");
        }
        if (results.empty()) {
            context.Err << ProgramName << ": no tube matches\n";
            return ExitNothing;
        }
        return ExitOk;
    }

private:
    static paramsearch::TQuery QueryOf(const TArgs& args, const datapack::TDataPack& pack) {
        paramsearch::TQuery query;
        for (std::size_t i = 0; i < paramsearch::CriterionDefs.size(); ++i) {
            const char* heading = paramsearch::CriterionDefs[i].Heading;
            const auto given = args.Value(heading);
            if (!given) continue;
            const std::string& text = *given;
            const std::string style = text.substr(0, 1);
            if (text.empty() || std::string_view("=~<>").find(text[0]) == std::string_view::npos)
                throw EUsage(std::string("--") + heading + " needs a match style (=, ~, < or >) before its value, e.g. --" +
                             heading + "=~" + "6.3");
            if (text.size() == 1) throw EUsage(std::string("--") + heading + " needs a value after '" + style + "'");
            query.Criteria[i].Style = style;
            query.Criteria[i].Value = text.substr(1);
        }
        if (const auto t = args.Value("tolerance")) {
            if (std::find_if(paramsearch::ToleranceItems.begin(), paramsearch::ToleranceItems.end(),
                             [&](const char* item) { return *t == item; }) == paramsearch::ToleranceItems.end())
                throw EUsage("--tolerance must be one of 1, 2, 5, 10, 20 or 50");
            query.ToleranceText = *t;
        }
        query.BlankOK = args.Has("blank-ok");
        const auto base = args.Value("base");
        const auto pinout = args.Value("pinout");
        if (base && pinout) throw EUsage("give either --base or --pinout, not both");
        if (base) {
            const auto& names = pack.Basings.BaseNames.Items();
            if (std::find(names.begin(), names.end(), *base) == names.end())
                throw EUsage("--base: the data pack has no base named '" + *base + "'");
            query.Restriction = paramsearch::TRestriction::Basing;
            query.BasingText = *base;
        }
        if (pinout) {
            bool known = false;
            for (int k = 0; k < pack.Basings.Count && !known; ++k)
                known = pack.Basings.Name(k) == *pinout;
            if (!known) throw EUsage("--pinout: the data pack has no basing named '" + *pinout + "'");
            query.Restriction = paramsearch::TRestriction::Pinout;
            query.PinoutText = *pinout;
        }
        return query;
    }
};

// ---------------------------------------------------------------------------
// info

class TInfoCommand final : public TCommand {
public:
    std::string_view Name() const override { return "info"; }
    std::string_view Synopsis() const override { return "info"; }
    std::string_view Summary() const override { return "the database information figures"; }
    std::string Help() const override {
        return UsageLine(*this) +
               "\nPrints the figures of the database information dialog: when the data pack was made, how\n"
               "many tube types it describes, how many of them have each kind of data, and how many\n"
               "records each table holds.\n" +
               CommonOptionsHelp;
    }

    int Execute(const TArgs& args, TContext& context) const override {
        RequirePositionals(args, 0, 0, "");
        const datapack::TDatabaseInfo info = datapack::DatabaseInfo(context.Pack);
        struct TShare {
            const char* Caption;
            const char* Key;
            int32_t Count;
        };
        const TShare shares[] = {{"With pinout info", "withPinout", info.WithPinout},
                                 {"With sub info", "withSubs", info.WithSubs},
                                 {"With rating info", "withRatings", info.WithRatings},
                                 {"With short data", "withShortData", info.WithShort},
                                 {"With data sheet URLs", "withSheets", info.WithSheets}};
        if (context.Json) {
            TJsonWriter json;
            json.BeginObject();
            json.Key("created").String(IsoCreated(info.Created));
            json.Key("createdDays").Number(info.Created);
            json.Key("designators").Integer(info.Designators);
            for (const auto& s : shares) {
                json.Key(s.Key).BeginObject();
                json.Key("count").Integer(s.Count);
                // The figure the dialog shows, read back from its own text so the two cannot differ.
                std::string percent = datapack::PercentText(s.Count, info.Designators);
                percent = percent.substr(1, percent.size() - 3);
                json.Key("percent").Number(datapack::ValueOf(percent));
                json.EndObject();
            }
            json.Key("pinouts").Integer(info.Pinouts);
            json.Key("substituteRecords").Integer(info.SubstituteRecords);
            json.Key("ratingRecords").Integer(info.RatingRecords);
            json.Key("shortDataRecords").Integer(info.ShortRecords);
            json.Key("sheetRecords").Integer(info.SheetRecords);
            json.EndObject();
            WriteJson(context.Out, json);
            return ExitOk;
        }
        std::vector<std::vector<std::string>> rows;
        rows.push_back({"Database created:", FormatCreated(info.Created)});
        rows.push_back({"Number of tube types:", std::to_string(info.Designators)});
        for (const auto& s : shares)
            rows.push_back({std::string("  ") + s.Caption, std::to_string(s.Count) + "  " +
                                                               datapack::PercentText(s.Count, info.Designators)});
        rows.push_back({"Number of pinout types:", std::to_string(info.Pinouts)});
        rows.push_back({"Number of substitute records:", std::to_string(info.SubstituteRecords)});
        rows.push_back({"Number of rating records:", std::to_string(info.RatingRecords)});
        rows.push_back({"Number of short data records:", std::to_string(info.ShortRecords)});
        rows.push_back({"Number of data sheet URLs:", std::to_string(info.SheetRecords)});
        std::size_t width = 0;
        for (const auto& r : rows)
            width = std::max(width, r[0].size());
        for (const auto& r : rows)
            context.Out << r[0] << std::string(width - r[0].size() + 2, ' ') << r[1] << '\n';
        return ExitOk;
    }
};

// ---------------------------------------------------------------------------
// open

// Only web and FTP addresses go to the desktop's opener: a data pack given with --pack could
// otherwise make it open a local file or start a program behind some other scheme.
bool IsWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://") || startsWith("ftp://");
}

class TOpenCommand final : public TCommand {
public:
    std::string_view Name() const override { return "open"; }
    std::string_view Synopsis() const override { return "open DESIGNATOR [N]"; }
    std::string_view Summary() const override { return "open a data sheet link in the web browser"; }
    std::string Help() const override {
        return UsageLine(*this) +
               "\nOpens the N-th data sheet link of DESIGNATOR (default the first), counted in the order\n"
               "that 'show' lists them, in the default web browser. Only http, https and ftp addresses\n"
               "are opened. $ZEZAVO_BROWSER, when set, names the program that opens it instead of\n"
               "xdg-open.\n" +
               CommonOptionsHelp;
    }

    int Execute(const TArgs& args, TContext& context) const override {
        RequirePositionals(args, 1, 2, "DESIGNATOR");
        int n = 1;
        if (args.Positionals.size() == 2) {
            const std::string& text = args.Positionals[1];
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size() || n < 1)
                throw EUsage("N must be a whole number from 1 on, not '" + text + "'");
        }
        const std::string& designator = args.Positionals[0];
        // Only the links: a fault in another table (a pack without an Ra column) is not this command's.
        const auto& des = context.Pack.Designators;
        const auto sheets = datapack::SheetRowsOf(
            context.Pack, des.Entries[static_cast<std::size_t>(des.IndexOfDesignator(designator))].DesCode);
        if (sheets.empty()) {
            context.Err << ProgramName << ": " << designator << " has no data sheet links\n";
            return ExitNothing;
        }
        if (static_cast<std::size_t>(n) > sheets.size()) {
            context.Err << ProgramName << ": " << designator << " has only " << sheets.size() << " data sheet link"
                        << (sheets.size() == 1 ? "" : "s") << '\n';
            return ExitNothing;
        }
        const std::string& url = sheets[static_cast<std::size_t>(n - 1)].Url;
        if (!IsWebAddress(url)) {
            context.Err << ProgramName << ": not a web address, not opened: " << url << '\n';
            return ExitNothing;
        }
        const bool started = context.OpenUrl && context.OpenUrl(url);
        if (context.Json) {
            TJsonWriter json;
            json.BeginObject();
            json.Key("designator").String(designator);
            json.Key("index").Integer(n);
            json.Key("url").String(url);
            json.Key("opened").Bool(started);
            json.EndObject();
            WriteJson(context.Out, json);
        } else if (started) {
            context.Out << url << '\n';
        }
        if (!started) {
            context.Err << ProgramName << ": " << BrowserWarning << '\n';
            return ExitNothing;
        }
        return ExitOk;
    }
};

// ---------------------------------------------------------------------------
// Running a command line

const std::vector<TOptionKind> CommonOptions = {{"json", false}, {"pack", true}, {"help", false}};

std::string ProgramHelp() {
    std::ostringstream s;
    s << "Usage: " << ProgramName << " COMMAND [OPTIONS] [ARGUMENTS]\n"
      << "\nThe tube database of VEMO Zerivavi Rozezor on the command line.\n\nCommands:\n";
    std::size_t width = 0;
    for (const auto& c : Commands())
        width = std::max(width, c->Synopsis().size());
    for (const auto& c : Commands())
        s << "  " << c->Synopsis() << std::string(width - c->Synopsis().size() + 2, ' ') << c->Summary() << '\n';
    s << CommonOptionsHelp << "\nRun '" << ProgramName << " COMMAND --help' for a command's arguments and options.\n";
    return s.str();
}

const TCommand* FindCommand(std::string_view name) {
    for (const auto& c : Commands())
        if (c->Name() == name) return c.get();
    return nullptr;
}

// The whole file, or an error text.
bool ReadPackFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "the data pack file " + path + " is a directory";
        return false;
    }
    try {
        bytes = datapack::ReadFileBytes(path, datapack::layout::MaxPackBytes);
    } catch (const datapack::EFileError& e) {
        error = e.what();
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

bool TArgs::Has(std::string_view name) const {
    return std::any_of(Options.begin(), Options.end(), [&](const auto& o) { return o.first == name; });
}

std::optional<std::string> TArgs::Value(std::string_view name) const {
    for (auto it = Options.rbegin(); it != Options.rend(); ++it)
        if (it->first == name) return it->second;
    return std::nullopt;
}

TArgs ParseArgs(const std::vector<std::string>& args, const std::vector<TOptionKind>& known) {
    TArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.size() < 2 || a.compare(0, 2, "--") != 0) {
            parsed.Positionals.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t eq = a.find('=');
        const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const auto option =
            std::find_if(known.begin(), known.end(), [&](const TOptionKind& s) { return s.Name == name; });
        if (option == known.end()) throw EUsage("unknown option --" + name);
        if (!option->TakesValue) {
            if (eq != std::string::npos) throw EUsage("option --" + name + " takes no value");
            parsed.Options.emplace_back(name, std::string());
        } else if (eq != std::string::npos) {
            parsed.Options.emplace_back(name, a.substr(eq + 1));
        } else {
            if (i + 1 >= args.size()) throw EUsage("option --" + name + " needs a value");
            parsed.Options.emplace_back(name, args[++i]);
        }
    }
    return parsed;
}

const std::vector<std::unique_ptr<TCommand>>& Commands() {
    static const std::vector<std::unique_ptr<TCommand>> commands = [] {
        std::vector<std::unique_ptr<TCommand>> list;
        list.push_back(std::make_unique<TShowCommand>());
        list.push_back(std::make_unique<TFilterCommand>());
        list.push_back(std::make_unique<TFindCommand>());
        list.push_back(std::make_unique<TInfoCommand>());
        list.push_back(std::make_unique<TOpenCommand>());
        return list;
    }();
    return commands;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const TEnvironment& env) {
    // Options of every command may also stand before the command's name.
    std::vector<std::string> leading;
    std::size_t at = 0;
    while (at < args.size() && args[at].size() > 2 && args[at].compare(0, 2, "--") == 0) {
        if (args[at] == "--help") {
            out << ProgramHelp();
            return ExitOk;
        }
        leading.push_back(args[at]);
        // An option that takes a value and was not given one with '=' takes the next argument.
        const auto option = std::find_if(CommonOptions.begin(), CommonOptions.end(),
                                         [&](const TOptionKind& o) { return "--" + o.Name == args[at]; });
        if (option != CommonOptions.end() && option->TakesValue && at + 1 < args.size()) leading.push_back(args[++at]);
        ++at;
    }
    if (at >= args.size()) {
        err << ProgramName << ": missing command\n\n" << ProgramHelp();
        return ExitUsage;
    }
    if (args[at] == "help") {
        if (at + 1 >= args.size()) {
            out << ProgramHelp();
            return ExitOk;
        }
        if (const TCommand* c = FindCommand(args[at + 1])) {
            out << c->Help();
            return ExitOk;
        }
        err << ProgramName << ": unknown command '" << args[at + 1] << "'\n";
        return ExitUsage;
    }
    const TCommand* command = FindCommand(args[at]);
    if (!command) {
        err << ProgramName << ": unknown command '" << args[at] << "'\n"
            << "Run '" << ProgramName << " --help' for the list of commands.\n";
        return ExitUsage;
    }

    auto usageError = [&](const EUsage& e) {
        err << ProgramName << " " << command->Name() << ": " << e.what() << '\n'
            << "Run '" << ProgramName << " " << command->Name() << " --help' for its usage.\n";
        return ExitUsage;
    };
    TArgs parsed;
    try {
        std::vector<TOptionKind> known = command->Options();
        known.insert(known.end(), CommonOptions.begin(), CommonOptions.end());
        parsed = ParseArgs(leading, CommonOptions);
        TArgs rest = ParseArgs(std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(at) + 1, args.end()), known);
        parsed.Options.insert(parsed.Options.end(), rest.Options.begin(), rest.Options.end());
        parsed.Positionals = std::move(rest.Positionals);
    } catch (const EUsage& e) {
        return usageError(e);
    }
    if (parsed.Has("help")) {
        out << command->Help();
        return ExitOk;
    }

    std::vector<uint8_t> fileBytes;
    std::span<const uint8_t> bytes = env.EmbeddedPack;
    std::string source = "the built-in data pack";
    if (const auto path = parsed.Value("pack")) {
        std::string error;
        if (!ReadPackFile(*path, fileBytes, error)) {
            err << ProgramName << ": " << error << '\n';
            return ExitNothing;
        }
        bytes = fileBytes;
        source = *path;
    }
    auto pack = std::make_unique<datapack::TDataPack>();
    const datapack::TLoadResult loaded = datapack::LoadDataPack(*pack, bytes);
    if (!loaded.Ok) {
        err << ProgramName << ": " << source << ": " << loaded.Message << '\n';
        return ExitNothing;
    }

    // Text goes to a buffer first, so that a command that fails half-way prints only its error.
    std::ostringstream buffer;
    TContext context{*pack, parsed.Has("json"), buffer, err, env.OpenUrl};
    try {
        const int code = command->Execute(parsed, context);
        out << buffer.str();
        return code;
    } catch (const EUsage& e) {
        return usageError(e);
    } catch (const std::exception& e) {
        err << ProgramName << ": " << e.what() << '\n';
        return ExitNothing;
    }
}

// ---------------------------------------------------------------------------
// Creation stamp

namespace {

struct TStamp {
    int64_t Year = 0;
    unsigned Month = 0, Day = 0, Weekday = 0; // weekday 0 = Sunday
    int64_t Ms = 0;                           // of the day
};

// Days since 30 December 1899 to a civil date (proleptic Gregorian calendar). Before that day
// the fraction still counts forward from midnight, as the day count is read everywhere:
// -1.25 is 29 December 1899 06:00.
std::optional<TStamp> StampOf(double days) {
    constexpr int64_t MsPerDay = 86400000;
    if (!std::isfinite(days) || std::fabs(days) > 4.0e6) return std::nullopt;
    double whole = std::trunc(days);
    int64_t ms = std::llround(std::fabs(days - whole) * static_cast<double>(MsPerDay));
    if (ms >= MsPerDay) {
        ms -= MsPerDay;
        whole += days < 0 ? -1 : 1;
    }
    // Civil date from days since 1 January 1970 (the era algorithm, exact for every integer).
    const int64_t z0 = static_cast<int64_t>(whole) - 25569;
    const int64_t z = z0 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    TStamp s;
    s.Day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    s.Month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    s.Year = yoe + era * 400 + (s.Month <= 2 ? 1 : 0);
    s.Weekday = static_cast<unsigned>(((z0 % 7) + 7 + 4) % 7); // 1 January 1970 was a Thursday
    s.Ms = ms;
    if (s.Year < 1 || s.Year > 9999) return std::nullopt;
    return s;
}

std::string TwoDigits(int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string TimeOfDay(int64_t ms) {
    const int64_t seconds = ms / 1000;
    return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

} // namespace

std::string FormatCreated(double days) {
    static const char* const weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const auto s = StampOf(days);
    if (!s) return {};
    return std::string(weekdays[s->Weekday]) + " " + std::to_string(s->Day) + " " + months[s->Month - 1] + " " +
           std::to_string(s->Year) + " " + TimeOfDay(s->Ms);
}

std::string IsoCreated(double days) {
    const auto s = StampOf(days);
    if (!s) return {};
    std::string year = std::to_string(s->Year);
    year.insert(0, 4 - year.size(), '0');
    return year + "-" + TwoDigits(s->Month) + "-" + TwoDigits(s->Day) + "T" + TimeOfDay(s->Ms);
}

} // namespace zezavocli
