// zezavo-cli compare: the compare table and the checks as text and JSON, and its refusals.

#include "CliTestSupport.h"

#include "Compare.h"

#include <set>

namespace {

using namespace zezavocli;
using namespace clitest;

// Two to four tubes of the sample pack, each set reaching other verdicts: the document holds the
// tubes as given and one pair per later tube against the first, with the core's check of it.
TEST(Compare, JsonHoldsTheCheckOfEveryLaterTube) {
    TCli cli;
    const auto pack = fixtures::Load(cli.Embedded);
    const std::vector<std::vector<std::string>> sets{
        {"12AX7", "12AU7"}, {"12AX7", "12AU7", "ECC83"}, {"12AX7", "12AU7", "ECC83", "6SN7-GT"}, {"12AU7", "12AX7"}};
    std::set<std::string> verdicts;
    for (const auto& tubes : sets) {
        SCOPED_TRACE(tubes.front() + " + " + std::to_string(tubes.size() - 1));
        std::vector<std::string> args{"compare"};
        args.insert(args.end(), tubes.begin(), tubes.end());
        const TValue doc = cli.Json(args);
        EXPECT_EQ(doc.Keys(), std::vector<std::string>({"tubes", "pairs"}));
        EXPECT_EQ(doc["tubes"].Strings(), tubes);
        ASSERT_EQ(doc["pairs"].Items.size(), tubes.size() - 1);
        for (std::size_t i = 1; i < tubes.size(); ++i) {
            const TValue& pair = doc["pairs"][i - 1];
            const datapack::TComparison c = datapack::CompareTubes(*pack, tubes.front(), tubes[i]);
            EXPECT_EQ(pair.Keys(), std::vector<std::string>({"a", "b", "verdict", "differences"}));
            EXPECT_EQ(pair["a"].Text, tubes.front());
            EXPECT_EQ(pair["b"].Text, tubes[i]);
            EXPECT_EQ(pair["verdict"].Text, datapack::VerdictName(c.Verdict));
            verdicts.insert(pair["verdict"].Text);
            ASSERT_EQ(pair["differences"].Items.size(), c.Differences.size());
            for (std::size_t k = 0; k < c.Differences.size(); ++k) {
                const TValue& d = pair["differences"][k];
                const datapack::TDifference& e = c.Differences[k];
                EXPECT_EQ(std::vector<std::string>(
                              {d["kind"].Text, d["field"].Text, d["a"].Text, d["b"].Text, d["note"].Text}),
                          std::vector<std::string>({datapack::DiffKindName(e.Kind), e.Field, e.A, e.B, e.Note}));
            }
        }
    }
    // 12AU7 and 12AX7 differ in operation either way; ECC83 lacks a heater rating; 6SN7-GT is octal.
    EXPECT_EQ(verdicts, std::set<std::string>({"check-operation", "unknown", "different-socket"}));
}

// The text: the window's rows as a padded table with the differing cells marked, then the
// notes of each pair under its verdict.
TEST(Compare, TextShowsTheRowsAndTheNotes) {
    TCli cli;
    const TOutcome o = cli.Run({"compare", "12AX7", "ECC83", "6SN7-GT"});
    ASSERT_EQ(o.Code, ExitOk) << o.Err;
    EXPECT_EQ(o.Err, "");
    const auto lines = Lines(o.Out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Field        12AX7                                                                ECC83       "
                        "        6SN7-GT");
    EXPECT_EQ(lines[1], "Base         Noval                                                                Noval       "
                        "        Octal *");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Check                                                                             unknown *   "
                        "        different-socket *"),
              lines.end())
        << o.Out;
    // The same rows as the table the window shows, in its order.
    const auto pack = fixtures::Load(cli.Embedded);
    const datapack::TCompareTable table = datapack::CompareTable(*pack, {"12AX7", "ECC83", "6SN7-GT"});
    ASSERT_GT(lines.size(), table.Rows.size());
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        EXPECT_EQ(lines[r + 1].rfind(table.Rows[r].Field, 0), 0u) << lines[r + 1];
    EXPECT_NE(o.Out.find("\n\nECC83 for 12AX7: unknown\n  No heater rating for ECC83: heater not checked\n"),
              std::string::npos)
        << o.Out;
    EXPECT_NE(o.Out.find("\n\n6SN7-GT for 12AX7: different-socket\n"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("\n  Different base: 6SN7-GT needs an Octal socket instead of Noval\n"), std::string::npos)
        << o.Out;
}

// A designator the pack lacks stops the command with the table's own message and prints
// nothing else; a wrong number of designators is a usage error.
TEST(Compare, Refusals) {
    struct TCase {
        std::vector<std::string> Args;
        int Code;
        std::string Err;
    };
    const std::vector<TCase> cases{
        {{"compare", "12AX7", "6XX9"}, ExitNothing, "zezavo-cli: Unable to find string 6XX9\n"},
        {{"compare", "6XX9", "12AX7", "--json"}, ExitNothing, "zezavo-cli: Unable to find string 6XX9\n"},
        {{"compare", "12AX7", "12ax7"}, ExitNothing, "zezavo-cli: Unable to find string 12ax7\n"},
        {{"compare", "12AX7"}, ExitUsage, "zezavo-cli compare: missing designators: give two to four\n"},
        {{"compare"}, ExitUsage, "zezavo-cli compare: missing designators: give two to four\n"},
        {{"compare", "12AX7", "12AU7", "12AT7", "ECC83", "ECC82"},
         ExitUsage,
         "zezavo-cli compare: unexpected argument 'ECC82'\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.size());
        TCli cli;
        const TOutcome o = cli.Run(c.Args);
        EXPECT_EQ(o.Code, c.Code);
        EXPECT_EQ(o.Out, "");
        EXPECT_EQ(o.Err.substr(0, o.Err.find('\n') + 1), c.Err);
    }
}

} // namespace
