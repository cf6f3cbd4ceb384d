// find: the parametric search with the result list's sorting and column rule.

#include "CliOutput.h"
#include "ParamMatch.h"

#include <algorithm>

namespace zezavocli {

using datapack::TJsonWriter;

namespace {

class TFindCommand final : public TCommand {
public:
    std::string_view Name() const override { return "find"; }
    std::string_view Synopsis() const override { return "find [--HEADING=STYLEVALUE ...] [OPTIONS]"; }
    std::string_view Summary() const override { return "the parametric search"; }
    std::string Help() const override {
        // The heading list and the tolerance list are built from paramsearch's tables, so the help
        // text follows them. The tolerances are joined with '|', for example "1|2|5".
        std::string headings;
        for (const auto& def : paramsearch::CriterionDefs)
            headings += std::string(" ") + def.Heading;
        std::string tolerances;
        for (const char* t : paramsearch::ToleranceItems)
            tolerances += std::string(tolerances.empty() ? "" : "|") + t;
        return UsageLine(*this) +
               "\nThe parametric search: lists every tube whose ratings (Vh to Cga) or short data (Ra, S,\n"
               "Mu) meet all given criteria, with the result columns that hold any value, in table order.\n"
               "At most " +
               std::to_string(paramsearch::MaxResultRows) +
               " rows are listed; a last line says how many more tubes match.\n"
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

    // Each criterion heading becomes a value-taking option. ParseArgs compares names exactly, so
    // "--vh" is refused when the heading is "Vh".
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
        // QueryOf checks every criterion and restriction option and throws EUsage before any
        // search runs.
        paramsearch::TQuery query = QueryOf(args, pack);
        const auto captions = paramsearch::ResultCaptions(pack);

        // A value of -1 leaves the results in table order.
        int sortColumn = -1;
        if (const auto sort = args.Value("sort")) {
            // The --sort value must equal a caption exactly. Its position among the captions is
            // the column index that ListResults sorts by.
            const auto at = std::find(captions.begin(), captions.end(), *sort);
            if (at == captions.end()) throw EUsage("--sort: no result column is named '" + *sort + "'");
            sortColumn = static_cast<int>(at - captions.begin());
        } else if (args.Has("desc")) {
            throw EUsage("--desc needs --sort");
        }

        // With no criterion, no --base and no --pinout, nothing is searched. The warning goes to
        // Err, and the exit code is ExitNothing.
        if (!query.HasFilters()) {
            context.Err << ProgramName << ": " << paramsearch::NoFiltersWarning << '\n';
            return ExitNothing;
        }

        // A positive ResultRowLimit in the context replaces MaxResultRows. Zero keeps the default.
        const std::size_t limit = context.ResultRowLimit > 0 ? context.ResultRowLimit : paramsearch::MaxResultRows;
        // At most `limit` rows come back. LeftOut counts the matches beyond that limit.
        paramsearch::TResultList results = paramsearch::ListResults(pack, query, sortColumn, args.Has("desc"), limit);
        // The result list's fitting: a column without any text gets width 0 and is not shown.
        const std::size_t columns = captions.size();
        // A column is shown when any listed row has text in it. With no rows, every column is
        // hidden and the JSON gets empty "columns".
        std::vector<bool> visible(columns, false);
        for (const auto& r : results.Rows)
            for (std::size_t c = 0; c < columns; ++c)
                if (!r.Cells[c].empty()) visible[c] = true;
        TVisibleTable table;
        for (std::size_t c = 0; c < columns; ++c)
            if (visible[c]) table.Captions.push_back(captions[c]);
        table.Rows.reserve(results.Rows.size());
        // The cells are moved into the table. The moved-from result rows are then cleared and
        // their memory freed.
        for (auto& r : results.Rows) {
            auto& row = table.Rows.emplace_back();
            for (std::size_t c = 0; c < columns; ++c)
                if (visible[c]) row.push_back(std::move(r.Cells[c]));
        }
        results.Rows.clear();
        results.Rows.shrink_to_fit();

        const bool found = !table.Rows.empty();
        if (context.Json) {
            TJsonWriter json;
            json.BeginObject();
            // "count" is the number of listed rows, not of all matches. "leftOut" is added only
            // when some matches were cut off.
            json.Key("count").Integer(static_cast<int64_t>(table.Rows.size()));
            json.Key("columns").StringArray(table.Captions);
            json.Key("rows").BeginArray();
            for (const auto& row : table.Rows)
                json.StringArray(row);
            json.EndArray();
            if (results.LeftOut > 0) json.Key("leftOut").Integer(results.LeftOut);
            json.EndObject();
            WriteJson(context.Out, json);
        } else if (found) {
            WriteTable(context.Out, table.Captions, table.Rows, "");
            if (results.LeftOut > 0) context.Out << "(" << paramsearch::ResultsLeftOutText(results.LeftOut) << ")\n";
        }
        if (!found) {
            context.Err << ProgramName << ": no tube matches\n";
            return ExitNothing;
        }
        return ExitOk;
    }

private:
    // For each heading the last given value counts. Its first character is the style and the rest
    // is the value: "--Vh=~6.3" gives style "~" and value "6.3". Criteria are indexed like
    // CriterionDefs.
    static paramsearch::TQuery QueryOf(const TArgs& args, const datapack::TDataPack& pack) {
        paramsearch::TQuery query;
        for (std::size_t i = 0; i < paramsearch::CriterionDefs.size(); ++i) {
            const char* heading = paramsearch::CriterionDefs[i].Heading;
            const auto given = args.Value(heading);
            if (!given) continue;
            const std::string& text = *given;
            const std::string style = text.substr(0, 1);
            // This refuses an empty value and any first character other than =, ~, < or >. For
            // "6.3", for example, the message shows the "~6.3" form.
            if (text.empty() || std::string_view("=~<>").find(text[0]) == std::string_view::npos)
                throw EUsage(std::string("--") + heading +
                             " needs a match style (=, ~, < or >) before its value, e.g. --" + heading + "=~" + "6.3");
            // A style with nothing after it, such as "--Vh=~", is refused.
            if (text.size() == 1) throw EUsage(std::string("--") + heading + " needs a value after '" + style + "'");
            query.Criteria[i].Style = style;
            query.Criteria[i].Value = text.substr(1);
        }
        if (const auto t = args.Value("tolerance")) {
            // The tolerance must equal one of ToleranceItems exactly: "10" is accepted and "10%"
            // is refused.
            if (std::find_if(paramsearch::ToleranceItems.begin(), paramsearch::ToleranceItems.end(),
                             [&](const char* item) { return *t == item; }) == paramsearch::ToleranceItems.end())
                throw EUsage("--tolerance must be one of 1, 2, 5, 10, 20 or 50");
            query.ToleranceText = *t;
        }
        query.BlankOK = args.Has("blank-ok");
        const auto base = args.Value("base");
        const auto pinout = args.Value("pinout");
        // The two restrictions exclude each other. Giving both is refused before either name is
        // looked up.
        if (base && pinout) throw EUsage("give either --base or --pinout, not both");
        if (base) {
            // Base names are compared exactly with the pack's BaseNames, so case and spelling must
            // match.
            const auto& names = pack.Basings.BaseNames.Items();
            if (std::find(names.begin(), names.end(), *base) == names.end())
                throw EUsage("--base: the data pack has no base named '" + *base + "'");
            query.Restriction = paramsearch::TRestriction::Basing;
            query.BasingText = *base;
        }
        if (pinout) {
            bool known = false;
            // Basings are indexed from 0 to Count - 1. The loop stops at the first name that
            // equals the --pinout value.
            for (int k = 0; k < pack.Basings.Count && !known; ++k)
                known = pack.Basings.Name(k) == *pinout;
            if (!known) throw EUsage("--pinout: the data pack has no basing named '" + *pinout + "'");
            query.Restriction = paramsearch::TRestriction::Pinout;
            query.PinoutText = *pinout;
        }
        return query;
    }
};

} // namespace

std::unique_ptr<TCommand> MakeFindCommand() { return std::make_unique<TFindCommand>(); }

} // namespace zezavocli
