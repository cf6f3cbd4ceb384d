#include "CliCommands.h"

#include "Addresses.h"
#include "CreationDate.h"
#include "JsonWriter.h"
#include "ParamMatch.h"
#include "Texts.h"
#include "TextFuncs.h"
#include "TubeDisplay.h"
#include "ViewRules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace zezavocli {

using datapack::TJsonWriter;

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

template <std::size_t N> std::vector<std::string> Strings(const std::array<const char*, N>& texts) {
    return {texts.begin(), texts.end()};
}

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

// A list of the tube display with the columns that its list view shows.
TVisibleTable Shown(const query::TTable& t) { return KeepColumns(t.Captions, t.Rows, t.Visible); }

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
        const query::TTubeDisplay v = query::TubeDisplay(context.Pack, args.Positionals[0]);
        v.RethrowFailure(); // nothing is printed of a tube the display cannot show whole
        const TVisibleTable ratings = Shown(v.Ratings), shortData = Shown(v.ShortData);
        if (context.Json) {
            TJsonWriter json;
            json.BeginObject();
            json.Key("designator").String(v.Designator);
            json.Key("basing").String(v.Pinout.BasingName);
            json.Key("base").String(v.Pinout.BaseName);
            json.Key("description").String(v.Pinout.Description);
            json.Key("pins").BeginArray();
            for (const auto& pin : v.Pinout.Pins) {
                json.BeginObject();
                json.Key("pin").String(pin.Label);
                json.Key("text").String(pin.Text);
                json.EndObject();
            }
            json.EndArray();
            json.Key("substitutes").BeginArray();
            for (const auto& sub : v.Substitutes) {
                json.BeginObject();
                json.Key("designator").String(sub.Designator);
                json.Key("category").Integer(sub.Category);
                json.Key("categoryText").String(sub.CategoryText);
                json.EndObject();
            }
            json.EndArray();
            json.Key("ratings");
            JsonTable(json, ratings);
            json.Key("shortData");
            JsonTable(json, shortData);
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
            if (v.SheetsLeftOut > 0) json.Key("sheetsLeftOut").Integer(v.SheetsLeftOut);
            json.EndObject();
            WriteJson(context.Out, json);
            return ExitOk;
        }

        std::ostream& out = context.Out;
        out << "Designator:   " << v.Designator << '\n';
        out << "Basing:       " << v.Pinout.BasingCaption() << '\n';
        if (v.Pinout.HasBasing) {
            out << "Base:         " << v.Pinout.BaseName << '\n';
            out << "Description:  " << v.Pinout.Description << '\n';
            const auto lines = v.Pinout.PinLines();
            out << "Pins:" << (lines.empty() ? "         none\n" : "\n");
            for (const auto& line : lines)
                out << line << '\n';
        }
        auto section = [&](const char* title, std::size_t count) {
            out << '\n' << title << " (" << count << ")" << (count == 0 ? ": none\n" : ":\n");
            return count > 0;
        };
        if (section("Substitutes", v.Substitutes.size())) {
            std::vector<std::vector<std::string>> rows;
            for (const auto& sub : v.Substitutes)
                rows.push_back({sub.Designator, sub.CategoryText});
            WriteTable(out, Strings(query::SubstituteCaptions), rows);
        }
        if (section("Ratings", ratings.Rows.size())) WriteTable(out, ratings.Captions, ratings.Rows);
        if (section("Short data", shortData.Rows.size())) WriteTable(out, shortData.Captions, shortData.Rows);
        if (section("Data sheet links", v.Sheets.size() + static_cast<std::size_t>(v.SheetsLeftOut))) {
            std::vector<std::vector<std::string>> rows;
            for (const auto& sheet : v.Sheets)
                rows.push_back(browser::SheetCells(sheet));
            WriteTable(out, Strings(query::SheetCaptions), rows);
            if (v.SheetsLeftOut > 0) out << "  (" << query::SheetsLeftOutText(v.SheetsLeftOut) << ")\n";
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
            context.Err << ProgramName << ": " << query::EmptyFindText << '\n';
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
        const TVisibleTable table = KeepColumns(captions, rows, query::FilledColumns(captions.size(), rows));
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
        // Keys in the order of query::ShareCaptions and query::RecordCaptions.
        const std::array<const char*, 5> shareKeys = {"withPinout", "withSubs", "withRatings", "withShortData",
                                                      "withSheets"};
        const std::array<const char*, 5> recordKeys = {"pinouts", "substituteRecords", "ratingRecords",
                                                       "shortDataRecords", "sheetRecords"};
        const auto shares = info.Shares();
        const auto records = info.Records();
        if (context.Json) {
            TJsonWriter json;
            json.BeginObject();
            json.Key("created").String(query::IsoCreated(info.Created));
            json.Key("createdDays").Number(info.Created);
            json.Key("designators").Integer(info.Designators);
            for (std::size_t i = 0; i < shares.size(); ++i) {
                json.Key(shareKeys[i]).BeginObject();
                json.Key("count").Integer(shares[i]);
                json.Key("percent").Number(datapack::PercentShare(shares[i], info.Designators));
                json.EndObject();
            }
            for (std::size_t i = 0; i < records.size(); ++i)
                json.Key(recordKeys[i]).Integer(records[i]);
            json.EndObject();
            WriteJson(context.Out, json);
            return ExitOk;
        }
        std::vector<std::vector<std::string>> rows;
        rows.push_back({query::CreatedCaption, query::FormatCreated(info.Created)});
        rows.push_back({query::DesignatorsCaption, std::to_string(info.Designators)});
        for (std::size_t i = 0; i < shares.size(); ++i)
            rows.push_back({std::string("  ") + query::ShareCaptions[i],
                            std::to_string(shares[i]) + "  " + datapack::PercentText(shares[i], info.Designators)});
        for (std::size_t i = 0; i < records.size(); ++i)
            rows.push_back({query::RecordCaptions[i], std::to_string(records[i])});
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
        const datapack::TSheetRows found = datapack::SheetRowsOf(
            context.Pack, des.Entries[static_cast<std::size_t>(des.IndexOfDesignator(designator))].DesCode,
            static_cast<std::size_t>(n));
        const auto& sheets = found.Rows;
        if (sheets.empty()) {
            context.Err << ProgramName << ": " << designator << " has no data sheet links\n";
            return ExitNothing;
        }
        if (static_cast<std::size_t>(n) > sheets.size()) { // only possible with nothing left out
            context.Err << ProgramName << ": " << designator << " has only " << sheets.size() << " data sheet link"
                        << (sheets.size() == 1 ? "" : "s") << '\n';
            return ExitNothing;
        }
        const std::string& url = sheets[static_cast<std::size_t>(n - 1)].Url;
        if (!query::MayOpenAddress(url)) {
            context.Err << ProgramName << ": " << query::RefusedAddressText(url) << '\n';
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
            context.Err << ProgramName << ": " << query::BrowserWarning << '\n';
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the data pack file " + path;
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read the data pack file " + path;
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

} // namespace zezavocli
