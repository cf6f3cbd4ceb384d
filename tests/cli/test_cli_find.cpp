// zezavo-cli find: the parametric search, its sorting and its refusals.

#include "CliTestSupport.h"
#include "HostilePacks.h"
#include "ParamMatch.h"

namespace {

using namespace zezavocli;
using namespace clitest;

// Each case builds the core query by hand, runs FindTubes and, when sorting, SortOrder. It checks
// the designators against a list worked out by hand, then compares the command's JSON and text
// with the same rows.
TEST(Find, AgreesWithTheParametricSearchIncludingSorting) {
    struct TCase {
        std::vector<std::string> Args;
        std::vector<std::string> Expected; // designators, worked out from the sample pack by hand
    };
    const TCase cases[] = {
        {{"--Vh==6.3"}, {"12AU7", "12AX7"}},
        // 12AX7's 12.6 V row is 100 % off and fails, its 6.3 V row passes; 5 V is 20.6 % off.
        {{"--Vh=~6.3", "--tolerance=50"}, {"12AU7", "12AX7", "5Y3-GT"}},
        {{"--Vh=~6.3", "--tolerance=20"}, {"12AU7", "12AX7"}},
        {{"--IkMax=<100"}, {"12AU7"}},
        {{"--IkMax=<100", "--blank-ok"}, {"12AU7", "12AX7", "5Y3-GT"}},
        {{"--PaMax=>1"}, {"12AU7"}},
        {{"--pinout=8BD"}, {"6SN7-GT"}},
        {{"--base=Octal", "--sort=Designator", "--desc"}, {"6SN7-GT", "5Y3-GT"}},
        {{"--base", "Noval", "--sort", "Designator"}, {"12AT7", "12AU7", "12AX7", "7025", "ECC81", "ECC82", "ECC83"}},
        // Ra sorts by value: as text, 62500 would come before 7700.
        {{"--Ra=>1000", "--sort=Ra"}, {"12AU7", "12AX7"}},
        {{"--Ra=>1000", "--sort=Ra", "--desc"}, {"12AX7", "12AU7"}},
        {{"--Mu=~100", "--S=<2"}, {"12AX7"}},
        {{"--Mu=~100", "--Vh==12.6"}, {"12AX7"}},
        {{"--Vh==99"}, {}},
    };
    TCli cli;
    const auto pack = fixtures::Load(cli.Embedded);
    const auto captions = paramsearch::ResultCaptions(*pack);
    for (const auto& c : cases) {
        std::string label;
        for (const auto& a : c.Args)
            label += a + " ";
        SCOPED_TRACE(label);

        // The same query set up by hand for the search core.
        paramsearch::TQuery q;
        // A sortColumn of -1 means the rows stay in the order FindTubes returns them.
        int sortColumn = -1;
        bool desc = false;
        for (std::size_t i = 0; i < c.Args.size(); ++i) {
            std::string a = c.Args[i];
            // An option written without '=' takes the next argument as its value, except the two
            // flags. For example, "--base" followed by "Noval" becomes "--base=Noval", and i moves
            // past the value.
            if (a.find('=') == std::string::npos && a != "--blank-ok" && a != "--desc") a += "=" + c.Args[++i];
            const auto eq = a.find('=');
            // The name drops the leading "--" and ends at the first '='. "--Vh==6.3" gives the
            // name "Vh" and the value "=6.3".
            const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            const std::string value = eq == std::string::npos ? "" : a.substr(eq + 1);
            if (name == "tolerance") {
                q.ToleranceText = value;
            } else if (name == "blank-ok") {
                q.BlankOK = true;
            } else if (name == "base") {
                q.Restriction = paramsearch::TRestriction::Basing;
                q.BasingText = value;
            } else if (name == "pinout") {
                q.Restriction = paramsearch::TRestriction::Pinout;
                q.PinoutText = value;
            } else if (name == "desc") {
                desc = true;
            } else if (name == "sort") {
                // The sort column is found by its caption, so "--sort=Ra" picks the column whose
                // caption is Ra.
                sortColumn = static_cast<int>(std::find(captions.begin(), captions.end(), value) - captions.begin());
            } else {
                for (std::size_t k = 0; k < paramsearch::CriterionDefs.size(); ++k)
                    if (name == paramsearch::CriterionDefs[k].Heading) {
                        // The first character of the value is the match style and the rest is the
                        // figure. "=6.3" splits into "=" and "6.3", and "~100" into "~" and "100".
                        q.Criteria[k].Style = value.substr(0, 1);
                        q.Criteria[k].Value = value.substr(1);
                    }
            }
        }
        auto rows = paramsearch::FindTubes(*pack, q);
        if (sortColumn >= 0) {
            std::vector<std::string> texts;
            for (const auto& r : rows)
                texts.push_back(r.Cells[static_cast<std::size_t>(sortColumn)]);
            // SortOrder returns indices into rows, and ClassOfColumn picks how the column
            // compares. That is why Ra sorts by value, as the case comment above says.
            const auto order = paramsearch::SortOrder(
                texts, paramsearch::ClassOfColumn(sortColumn, captions[static_cast<std::size_t>(sortColumn)]), desc);
            std::vector<paramsearch::TQueryResult> sorted;
            for (int k : order)
                sorted.push_back(rows[static_cast<std::size_t>(k)]);
            rows = sorted;
        }
        std::vector<std::vector<std::string>> cells;
        std::vector<std::string> designators;
        for (const auto& r : rows) {
            // Only the first captions.size() cells of each row are compared, since a result row
            // may carry more cells than there are captions.
            cells.emplace_back(r.Cells.begin(), r.Cells.begin() + static_cast<std::ptrdiff_t>(captions.size()));
            designators.push_back(r.Designator());
        }
        ASSERT_EQ(designators, c.Expected);

        auto args = c.Args;
        args.insert(args.begin(), "find");
        const TValue doc = cli.Json(args, c.Expected.empty() ? ExitNothing : ExitOk);
        EXPECT_EQ(doc.Keys(), std::vector<std::string>({"count", "columns", "rows"}));
        EXPECT_EQ(doc["count"].Number, static_cast<double>(c.Expected.size()));
        ExpectTable(doc, captions, cells, "results");
        // "Match" never has a text and so never shows, as after FitResultColumns.
        const auto shown = doc["columns"].Strings();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "Match"), 0);

        const TOutcome text = cli.Run(args);
        EXPECT_EQ(text.Code, c.Expected.empty() ? ExitNothing : ExitOk);
        const auto lines = Lines(text.Out);
        // The text output is one caption line plus one line per tube, or no lines at all when
        // nothing matches.
        ASSERT_EQ(lines.size(), c.Expected.empty() ? 0 : c.Expected.size() + 1);
        for (std::size_t k = 0; k < c.Expected.size(); ++k)
            EXPECT_EQ(lines[k + 1].substr(0, c.Expected[k].size() + 1), c.Expected[k] + " ");
    }
}

// A pack that lists one tube more often than a result list holds (the limit lowered here):
// find prints the first rows and says how many more matched, in text and in JSON, sorted or not.
TEST(Find, ManyEntriesForOneTubeAreListedUpToTheLimitAndTheRestCounted) {
    TCli cli;
    cli.Embedded = fixtures::ManyDesignatorEntriesPack(32);
    // The pack lists 12AX7 32 times and the limit is 30, so two matching rows are left over.
    cli.ResultRowLimit = 30;
    for (const char* sort : {"", "--sort=Vh"}) {
        SCOPED_TRACE(sort);
        std::vector<std::string> args = {"find", "--Vh==6.3"};
        if (*sort) args.push_back(sort);
        const TOutcome text = cli.Run(args);
        EXPECT_EQ(text.Code, ExitOk);
        const auto lines = Lines(text.Out);
        // 32 lines are one caption line, 30 rows and one line saying how many were left out.
        ASSERT_EQ(lines.size(), 32u); // the captions, 30 rows and what was left out
        // lines[30] is the thirtieth row, the last one listed.
        EXPECT_EQ(lines[30].substr(0, 6), "12AX7 ");
        EXPECT_EQ(lines.back(), "(2 more tubes match and are not listed)");

        const TValue doc = cli.Json(args, ExitOk);
        // count gives the listed rows, not every match. The two others appear only under leftOut.
        EXPECT_EQ(doc["count"].Number, 30.0);
        EXPECT_EQ(doc["rows"].Items.size(), 30u);
        EXPECT_EQ(doc["leftOut"].Number, 2.0);
    }
    // Within the limit nothing is said.
    cli.ResultRowLimit = 32;
    // With the limit at 32 all rows fit: 33 lines, the caption plus 32 rows. The JSON below then
    // has no leftOut key.
    EXPECT_EQ(Lines(cli.Run({"find", "--Vh==6.3"}).Out).size(), 33u);
    EXPECT_EQ(cli.Json({"find", "--Vh==6.3"}, ExitOk).Keys(), std::vector<std::string>({"count", "columns", "rows"}));
}

TEST(Find, WithoutCriteriaOrRestrictionGivesTheFormsWarning) {
    TCli cli;
    // --tolerance and --blank-ok alone are neither criteria nor a restriction, so they still give
    // the warning.
    for (const auto& args :
         {std::vector<std::string>{"find"}, {"find", "--tolerance=5", "--blank-ok"}, {"find", "--json"}}) {
        const TOutcome o = cli.Run(args);
        EXPECT_EQ(o.Code, ExitNothing);
        EXPECT_EQ(o.Out, "");
        EXPECT_NE(o.Err.find(paramsearch::NoFiltersWarning), std::string::npos) << o.Err;
    }
}

} // namespace
