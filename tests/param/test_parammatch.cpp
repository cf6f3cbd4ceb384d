// The parametric matching without a window: criteria, tolerance, Blank OK, restrictions,
// several rows per tube, the errors, the hand-over every 100 designators, and the result
// helpers (captions, sorting). Long because it is mostly case tables, kept together so that a
// change to a matching rule is checked against every table at once.

#include "Fixtures.h"
#include "HostilePacks.h"
#include "ParamMatch.h"
#include "TextFuncs.h"
#include "TubeQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <tuple>

using namespace datapack;
using namespace paramsearch;

namespace {

// Criterion slots by label, so the cases read like the form.
int Slot(std::string_view label) {
    // Compares the label exactly against each criterion definition's Label and returns the first
    // slot that matches, so a case table can name criteria as they read on the form.
    for (int i = 0; i < QueryCount; ++i)
        if (label == CriterionDefs[i].Label) return i;
    // A misspelt label in a case table throws here, so the test fails at once instead of writing
    // into a slot that does not exist.
    throw std::invalid_argument("no criterion " + std::string(label));
}

// Ratings columns: Vh Ih VaMax Vg2Max VhkMax PaMax Pg2Max IkMax Cgk Cak Cga Notes.
std::vector<std::string> RatingsRow(std::string vh, std::string ih = "", std::string paMax = "",
                                    std::string notes = "") {
    // Places Vh at index 0, Ih at 1, Pa max at 5 and Notes at 11 of the twelve ratings cells
    // listed above; every other cell stays empty, so a criterion on those columns sees a blank
    // cell.
    return {vh, ih, "", "", "", paMax, "", "", "", "", "", notes};
}
// Short data columns: Class Va Vg2 Vg1 Ia Ig2 Ra S Rk Zout Pout THD RMSin IRect Cout RSer Notes.
std::vector<std::string> ShortRow(std::string ra, std::string s, std::string notes = "") {
    // Fills Class, Va and Vg1 with fixed text and puts Ra at index 6, S at 7 and Notes at 16 of
    // the seventeen short data cells. The cases that filter on Mu read only Ra and S from this
    // row.
    return {"A", "250", "", "-2", "", "", ra, s, "", "", "", "", "", "", "", "", notes};
}

// Designators are named so that none is the start of another: the table then keeps this order.
TPackContent MatchContent() {
    // Builds the one fixture table behind the case lists below; each Expected list is the subset
    // of this tube order that should pass.
    TPackContent c;
    // Each basing is (pinout name, base, description, ...). Index 0 is 9A/Noval with a
    // description, 1 is 8BD/Octal, and 2 is 9AJ/Noval with an empty description. The restriction
    // cases match BasingText against the base and PinoutText against the first name.
    c.Basings = {{"9A", "Noval", "Double triode", {}}, {"8BD", "Octal", "Double triode", {}}, {"9AJ", "Noval", "", {}}};
    // Each tube pairs a designator with a basing index. W630 uses -1 and so has no basing, which
    // lets an empty PinoutText select only that tube.
    c.Tubes = {{"V60", 0},  {"V69", 0},   {"V56", 1},  {"V70", 1},    {"V63", 2},   {"W630", -1}, {"V4", 1},
               {"X12", 1},  {"V39", 1},   {"Y121", 1}, {"P10", 1},    {"P95", 1},   {"P105", 1},  {"TWO", 0},
               {"NONE", 1}, {"BLANK", 1}, {"MU20", 1}, {"MUNORA", 1}, {"MUTWO", 1}, {"HV63", 1},  {"ZERO", 1}};
    // Most tubes get one ratings row. TWO gets two rows, its second placed after others, so
    // matching must check every row of a tube and not just adjacent ones. NONE, MUNORA and MUTWO
    // get no ratings row at all. BLANK and the P tubes leave Vh empty.
    c.Ratings = {{"V60", RatingsRow("6.0", "0.3")},
                 {"V69", RatingsRow("6.9")},
                 {"V56", RatingsRow("5.6")},
                 {"V70", RatingsRow("7.0")},
                 {"V63", RatingsRow("6.3")},
                 {"W630", RatingsRow("6.30")},
                 {"V4", RatingsRow("4")},
                 {"X12", RatingsRow("12")},
                 {"V39", RatingsRow("3.9")},
                 {"Y121", RatingsRow("12.1")},
                 {"P10", RatingsRow("", "", "10")},
                 {"P95", RatingsRow("", "", "9.5")},
                 {"P105", RatingsRow("", "", "10.5")},
                 {"TWO", RatingsRow("12.6", "0.15", "", "first row")},
                 {"BLANK", RatingsRow("", "0.3")},
                 {"MU20", RatingsRow("12.6")},
                 {"TWO", RatingsRow("6.3", "0.3", "", "second row")}, // not beside its first row
                 {"HV63", RatingsRow("63")},
                 {"ZERO", RatingsRow("0")}};
    // The expected Mu values equal Ra times S over 1000: MU20 gives 5000·4/1000 = 20, MUTWO's rows
    // give 1000·5/1000 = 5 and 7700·1.6/1000 = 12.32. MUNORA has no Ra, so its Mu is blank.
    c.ShortData = {{"MU20", ShortRow("5000", "4")},
                   {"MUNORA", ShortRow("", "4")},
                   {"MUTWO", ShortRow("1000", "5", "first row")},
                   {"MUTWO", ShortRow("7700", "1.6", "second row")}};
    return c;
}

// Writes and loads the fixture pack once, on first use, and shares it across every test that calls
// this function.
const TDataPack& MatchPack() {
    static const auto pack = fixtures::Load(WritePack(MatchContent()));
    return *pack;
}

// Returns the designator of each result row in the order FindTubes listed them, which is what the
// Expected lists compare against.
std::vector<std::string> Designators(const std::vector<TQueryResult>& rows) {
    std::vector<std::string> names;
    for (const auto& r : rows)
        names.push_back(r.Designator());
    return names;
}

// Sets one criterion slot for each (label, style, value) triple. All other slots keep their empty
// style and so stay unused. A repeated label overwrites the earlier triple.
TQuery With(std::initializer_list<std::tuple<const char*, const char*, const char*>> criteria) {
    TQuery q;
    for (const auto& [label, style, value] : criteria)
        q.Criteria[static_cast<std::size_t>(Slot(label))] = {style, value};
    return q;
}

// Returns the index of the first caption equal to the text. "Notes" appears twice, so this finds
// the ratings Notes column, and short data Notes must be indexed directly.
int Cell(const TDataPack& pack, std::string_view caption) {
    const auto captions = ResultCaptions(pack);
    return static_cast<int>(std::find(captions.begin(), captions.end(), caption) - captions.begin());
}

} // namespace

// The Expected lists are written in content order, so they only hold if the loaded designator
// table keeps that same order.
TEST(MatchFixture, TableKeepsTheOrderOfTheContent) {
    const auto content = MatchContent();
    ASSERT_EQ(MatchPack().Designators.Count, static_cast<int>(content.Tubes.size()));
    for (int d = 0; d < MatchPack().Designators.Count; ++d)
        EXPECT_EQ(MatchPack().Designators.DesignatorName(d), content.Tubes[static_cast<std::size_t>(d)].Designator);
}

// ---------------------------------------------------------------------------

struct TMatchCase {
    // Used as the test name suffix by the instantiation's name generator.
    const char* Name;
    // A factory rather than a stored query, so each case builds its TQuery fresh when the test
    // runs.
    std::function<TQuery()> Query;
    // Compared as a whole vector, so the order must match as well as the contents.
    std::vector<std::string> Expected; // designators, in table order
};

// Lets gtest print a failing case by its name instead of dumping the struct as raw bytes.
void PrintTo(const TMatchCase& c, std::ostream* os) { *os << c.Name; }

class Matching : public ::testing::TestWithParam<TMatchCase> {};

// Checks both which tubes pass and that FindTubes lists them in table order.
TEST_P(Matching, ListsExactlyTheExpectedTubesInTableOrder) {
    EXPECT_EQ(Designators(FindTubes(MatchPack(), GetParam().Query())), GetParam().Expected);
}

// Each case becomes its own test named after its Name field, through the lambda passed last.
INSTANTIATE_TEST_SUITE_P(Cases, Matching,
                         ::testing::Values(TMatchCase{"EqualReadsTheCellAsNumber",
                                                      [] {
                                                          // W630's cell "6.30" equals 6.3 once both are read
                                                          // as numbers. TWO passes through its second ratings
                                                          // row, which holds 6.3.
                                                          return With({{"Vh", "=", "6.3"}});
                                                      },
                                                      {"V63", "W630", "TWO"}},
                                           TMatchCase{"NearTenPercent",
                                                      [] {
                                                          // With ToleranceText left at its default, the
                                                          // expected list is the 10% band 5.67..6.93. That
                                                          // takes V60 (6.0) and V69 (6.9) and leaves out V56
                                                          // (5.6) and V70 (7.0).
                                                          return With({{"Vh", "~", "6.3"}});
                                                      },
                                                      {"V60", "V69", "V63", "W630", "TWO"}},
                                           TMatchCase{"NearFiftyPercentIncludesTheBounds",
                                                      [] {
                                                          // 8 at 50% spans 4..12 with both ends included. V4
                                                          // and X12 pass, V39 (3.9) and Y121 (12.1) fail, and
                                                          // MU20 at 12.6 falls outside.
                                                          auto q = With({{"Vh", "~", "8"}});
                                                          // The tolerance is text, just as the form's combo
                                                          // box gives it.
                                                          q.ToleranceText = "50";
                                                          return q;
                                                      },
                                                      {"V60", "V69", "V56", "V70", "V63", "W630", "V4", "X12", "TWO"}},
                                           TMatchCase{"NearFivePercent",
                                                      [] {
                                                          // 6.3 at 5% spans 5.985..6.615. V60 at 6.0 is still
                                                          // inside and V69 at 6.9 is now outside.
                                                          auto q = With({{"Vh", "~", "6.3"}});
                                                          q.ToleranceText = "5";
                                                          return q;
                                                      },
                                                      {"V60", "V63", "W630", "TWO"}},
                                           TMatchCase{"NearZeroMatchesOnlyZero",
                                                      [] {
                                                          // A zero target has a zero wide band, so only the
                                                          // exact 0 of ZERO passes. BLANK's empty Vh is not
                                                          // read as zero.
                                                          return With({{"Vh", "~", "0"}});
                                                      },
                                                      {"ZERO"}},
                                           TMatchCase{"LessIsStrict",
                                                      [] {
                                                          // P10 equals the target and is left out. Tubes whose
                                                          // Pa max cell is empty fail because BlankOK is off.
                                                          return With({{"Pa max", "<", "10"}});
                                                      },
                                                      {"P95"}},
                                           TMatchCase{"GreaterIsStrict",
                                                      [] {
                                                          return With({{"Pa max", ">", "10"}});
                                                      },
                                                      {"P105"}},
                                           TMatchCase{"BlankOkSkipsEmptyCellsButNotMissingRows",
                                                      [] {
                                                          // With BlankOK an empty Vh cell no longer fails the
                                                          // row, so P10, P95, P105 and BLANK join. NONE,
                                                          // MUNORA and MUTWO have no ratings row to be blank
                                                          // and stay out.
                                                          auto q = With({{"Vh", "=", "6.3"}});
                                                          q.BlankOK = true;
                                                          return q;
                                                      },
                                                      {"V63", "W630", "P10", "P95", "P105", "TWO", "BLANK"}},
                                           TMatchCase{"AllStaticCriteriaMustHoldInOneRow",
                                                      [] {
                                                          // Both criteria must pass in the same row. V60 has
                                                          // 6.0 and 0.3. TWO passes only through its second
                                                          // row (6.3, 0.3). V63 and V69 fail because their Ih
                                                          // cells are empty.
                                                          return With({{"Vh", "~", "6.3"}, {"Ih", "=", "0.3"}});
                                                      },
                                                      {"V60", "TWO"}},
                                           TMatchCase{"ValueBoxWithUnit",
                                                      [] {
                                                          // The trailing unit in the value box does not stop
                                                          // 6.3 from being read.
                                                          return With({{"Vh", "=", "6.3 V"}});
                                                      },
                                                      {"V63", "W630", "TWO"}},
                                           TMatchCase{"ValueBoxCommaIsAThousandsSeparator",
                                                      [] {
                                                          // "6,3" is read as 63, so only HV63 matches and the
                                                          // 6.3 tubes do not.
                                                          return With({{"Vh", "=", "6,3"}});
                                                      },
                                                      {"HV63"}},
                                           TMatchCase{"MuDerivedFromRaAndS",
                                                      [] {
                                                          // Mu is derived from each short data row. 20 at 10%
                                                          // spans 18..22, so it takes MU20 but neither MUTWO
                                                          // row (5 or 12.32).
                                                          return With({{"Mu", "~", "20"}});
                                                      },
                                                      {"MU20"}},
                                           TMatchCase{"MuEmptyPassesWithBlankOk",
                                                      [] {
                                                          // MUNORA's empty Ra leaves its Mu blank, which
                                                          // BlankOK lets through. Tubes with no short data row
                                                          // still fail.
                                                          auto q = With({{"Mu", "~", "20"}});
                                                          q.BlankOK = true;
                                                          return q;
                                                      },
                                                      {"MU20", "MUNORA"}},
                                           TMatchCase{"SecondShortRowPasses",
                                                      [] {
                                                          // 12.32 at 1% matches only MUTWO's second short data
                                                          // row, so a tube is kept when any one of its short
                                                          // rows passes.
                                                          auto q = With({{"Mu", "~", "12.32"}});
                                                          q.ToleranceText = "1";
                                                          return q;
                                                      },
                                                      {"MUTWO"}},
                                           TMatchCase{"ShortDataColumn",
                                                      [] {
                                                          // MU20 and MUNORA have S 4, and MUTWO passes with 5
                                                          // (its second row, 1.6, would pass too). MUNORA
                                                          // passes even though its Mu is blank, because only S
                                                          // is tested.
                                                          return With({{"S", ">", "1.5"}});
                                                      },
                                                      {"MU20", "MUNORA", "MUTWO"}},
                                           TMatchCase{"StaticAndDynamicTogether",
                                                      [] {
                                                          // Vh 12.6 matches MU20 and TWO's first row, but TWO
                                                          // has no short data row, so the Mu criterion leaves
                                                          // MU20 alone.
                                                          return With({{"Vh", "=", "12.6"}, {"Mu", "=", "20"}});
                                                      },
                                                      {"MU20"}},
                                           TMatchCase{"BasingOnly",
                                                      [] {
                                                          // With no criteria the restriction alone decides.
                                                          // Noval is the base of basings 0 and 2, which gives
                                                          // V60, V69, TWO and V63.
                                                          TQuery q;
                                                          q.Restriction = TRestriction::Basing;
                                                          q.BasingText = "Noval";
                                                          return q;
                                                      },
                                                      {"V60", "V69", "V63", "TWO"}},
                                           TMatchCase{"PinoutOnly",
                                                      [] {
                                                          // Compares the pinout name as a whole, so V63 on 9AJ
                                                          // is not taken by "9A".
                                                          TQuery q;
                                                          q.Restriction = TRestriction::Pinout;
                                                          q.PinoutText = "9A";
                                                          return q;
                                                      },
                                                      {"V60", "V69", "TWO"}},
                                           TMatchCase{"RestrictionComparesCase",
                                                      [] {
                                                          // The comparison is case sensitive: "noval" does not
                                                          // match "Noval" and no tube is listed.
                                                          TQuery q;
                                                          q.Restriction = TRestriction::Basing;
                                                          q.BasingText = "noval";
                                                          return q;
                                                      },
                                                      {}},
                                           TMatchCase{"RestrictionAndCriterion",
                                                      [] {
                                                          // Of the Octal tubes (basing 1), Vh 6.3 at 20%
                                                          // (5.04..7.56) keeps V56 and V70. V4, X12, V39, Y121
                                                          // and MU20 fall outside the band.
                                                          auto q = With({{"Vh", "~", "6.3"}});
                                                          q.ToleranceText = "20";
                                                          q.Restriction = TRestriction::Basing;
                                                          q.BasingText = "Octal";
                                                          return q;
                                                      },
                                                      {"V56", "V70"}},
                                           TMatchCase{"RestrictionChoiceIgnoredWhenDontCare",
                                                      [] {
                                                          // Restriction keeps its default, so the base text is
                                                          // never compared and the result equals the plain Vh
                                                          // case.
                                                          auto q = With({{"Vh", "=", "6.3"}});
                                                          q.BasingText = "Octal";
                                                          return q;
                                                      },
                                                      {"V63", "W630", "TWO"}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Checks which cells a listed row carries: the identity columns, the cells of the row that passed,
// and blanks for any group no criterion tested.
TEST(Matching, ListedRowHoldsThePassingRowsCellsAndOnlyTheTestedGroups) {
    const TDataPack& pack = MatchPack();
    // TWO is last in table order among the three 6.3 tubes, so back() is the tube whose row was
    // chosen from two.
    const auto two = FindTubes(pack, With({{"Vh", "=", "6.3"}}));
    ASSERT_EQ(two.back().Designator(), "TWO");
    const auto& cells = two.back().Cells;
    // Column 0, captioned Match, is left empty by FindTubes.
    EXPECT_EQ(cells[0], "");
    // Type, Basing and Pinout come from basing 0: description, base, then pinout name.
    EXPECT_EQ(cells[2], "Double triode");
    EXPECT_EQ(cells[3], "Noval");
    EXPECT_EQ(cells[4], "9A");
    // These come from TWO's second ratings row, the one that passed, not its first.
    EXPECT_EQ(cells[Cell(pack, "Vh")], "6.3");
    EXPECT_EQ(cells[Cell(pack, "Ih")], "0.3");
    EXPECT_EQ(cells[Cell(pack, "Notes")], "second row"); // the first "Notes" is the ratings column
    // No dynamic criterion was set, so every short data column and Mu stay blank.
    for (int c = 5 + pack.Ratings.ColumnCount(); c < ResultCellCount; ++c)
        EXPECT_EQ(cells[c], "") << "column " << c << " belongs to the untested short data";

    // MU20 (20) and MUTWO through its second row (12.32) pass. MUTWO's first row (5) does not.
    const auto mu = FindTubes(pack, With({{"Mu", ">", "10"}}));
    ASSERT_EQ(Designators(mu), (std::vector<std::string>{"MU20", "MUTWO"}));
    const auto& m = mu[1].Cells;
    EXPECT_EQ(m[Cell(pack, "Ra")], "7700");
    EXPECT_EQ(m[Cell(pack, "S")], "1.6");
    EXPECT_EQ(m[Cell(pack, "Mu")], "12.32");
    // Index 16 within the short data block is its Notes column, which is past the one Cell()
    // finds.
    EXPECT_EQ(m[5 + pack.Ratings.ColumnCount() + 16], "second row");
    // Only a dynamic criterion was set, so the ratings block is blank even for tubes that have
    // ratings rows.
    for (int c = 5; c < 5 + pack.Ratings.ColumnCount(); ++c)
        EXPECT_EQ(m[c], "");

    // Both short data rows of MUTWO pass: the first one in table order fills the cells.
    const auto first = FindTubes(pack, With({{"S", ">", "1.5"}}));
    // Both MUTWO rows have S above 1.5, and the first in table order is kept: Ra 1000 gives Mu
    // 1000·5/1000 = 5.
    ASSERT_EQ(first.back().Designator(), "MUTWO");
    EXPECT_EQ(first.back().Cells[Cell(pack, "Ra")], "1000");
    EXPECT_EQ(first.back().Cells[Cell(pack, "Mu")], "5");

    // A pinout restriction with no criteria: 9AJ belongs only to V63.
    TQuery basing;
    basing.Restriction = TRestriction::Pinout;
    basing.PinoutText = "9AJ";
    const auto v63 = FindTubes(pack, basing);
    ASSERT_EQ(Designators(v63), std::vector<std::string>{"V63"});
    // Basing 2 was built with an empty description.
    EXPECT_EQ(v63[0].Cells[2], ""); // basing without description
    // No criterion was tested, so no data block is filled at all.
    for (int c = 5; c < ResultCellCount; ++c)
        EXPECT_EQ(v63[0].Cells[c], "");

    // An empty PinoutText matches the one tube with basing -1, so W630 is the only tube left. Its
    // "6.30" equals 6.30.
    TQuery none = With({{"Vh", "=", "6.30"}});
    none.BlankOK = true;
    none.Restriction = TRestriction::Pinout;
    none.PinoutText = "";
    EXPECT_EQ(Designators(FindTubes(pack, none)), std::vector<std::string>{"W630"}); // the one tube without basing
}

// The ~ band is inclusive at both ends: 6.3 at 10% gives 5.67..6.93, and 8 at 50% gives 4..12.
TEST(Matching, ValueMatchesAtTheBounds) {
    EXPECT_TRUE(ValueMatches('~', 6.0, 6.3, 10));
    EXPECT_TRUE(ValueMatches('~', 6.9, 6.3, 10));
    EXPECT_FALSE(ValueMatches('~', 5.6, 6.3, 10));
    EXPECT_FALSE(ValueMatches('~', 7.0, 6.3, 10));
    EXPECT_TRUE(ValueMatches('~', 4, 8, 50));
    EXPECT_TRUE(ValueMatches('~', 12, 8, 50));
    EXPECT_FALSE(ValueMatches('~', 3.9, 8, 50));
    EXPECT_FALSE(ValueMatches('~', 12.1, 8, 50));
    // Edges whose quotient rounds a hair past the band in doubles stay inside it.
    for (const auto& [actual, target, tolerance] : std::vector<std::tuple<double, double, double>>{{6.93, 6.3, 10},
                                                                                                   {5.67, 6.3, 10},
                                                                                                   {11, 10, 10},
                                                                                                   {0.33, 0.3, 10},
                                                                                                   {105, 100, 5},
                                                                                                   {95, 100, 5},
                                                                                                   {2.2, 2, 10}}) {
        // Exact edges, such as 6.3 at 10% with actual 6.93, must pass even where the floating
        // point quotient lands a hair outside.
        EXPECT_TRUE(ValueMatches('~', actual, target, tolerance)) << actual << " ~ " << target << " at " << tolerance;
        // A nudge of 0.01% one way or the other must leave the band, so the inclusive edge has not
        // been widened into a looser band.
        EXPECT_FALSE(ValueMatches('~', actual * 1.0001, target, tolerance) &&
                     ValueMatches('~', actual * 0.9999, target, tolerance))
            << "the band must still end at " << actual;
    }
    // The band is measured from the target's magnitude, so −6.3 at 1% still matches itself.
    EXPECT_TRUE(ValueMatches('~', -6.3, -6.3, 1)); // a negative target keeps its band
    // −6.3 at 50% spans −9.45..−3.15, and a positive 6.3 is far outside.
    EXPECT_FALSE(ValueMatches('~', 6.3, -6.3, 50));
    // A zero target ignores the tolerance: only 0 matches, and even 0.001 at 50% fails.
    EXPECT_TRUE(ValueMatches('~', 0, 0, 10));
    EXPECT_FALSE(ValueMatches('~', 0.001, 0, 50));
    // < and > are strict, so the target value itself fails both.
    EXPECT_FALSE(ValueMatches('<', 10, 10, 0));
    EXPECT_FALSE(ValueMatches('>', 10, 10, 0));
    // = compares numbers, so 6.3 and 6.30 are equal.
    EXPECT_TRUE(ValueMatches('=', 6.3, 6.30, 0));
}

// The exact warning text is pinned here, and so is the rule for when a query counts as filtered.
TEST(Matching, FiltersAndTheWarning) {
    EXPECT_STREQ(NoFiltersWarning, "You did not specify any filters before pressing \"Find\"");
    TQuery q;
    EXPECT_FALSE(q.HasFilters());
    // A criterion counts only once its style is set; a value alone does not make a filter.
    q.Criteria[0].Value = "6.3"; // a value without a style is no filter
    EXPECT_FALSE(q.HasFilters());
    // A restriction alone is a filter, but it is not a static criterion.
    q.Restriction = TRestriction::Pinout;
    EXPECT_TRUE(q.HasFilters());
    EXPECT_FALSE(q.HasStatic());
    // Mu is a dynamic criterion, so the query has dynamic filters and no static ones.
    q = With({{"Mu", ">", "1"}});
    EXPECT_TRUE(q.HasDynamic());
    EXPECT_FALSE(q.HasStatic());
}

// The caption list is rebuilt from the pack's column names: five fixed columns, then the ratings
// columns, then the short data columns, then Mu last.
TEST(Matching, CaptionsFollowTheLoadedColumnNames) {
    auto content = MatchContent();
    content.RatingColumns = {"Vh", "Ih"};
    content.ShortColumns = {"Ra", "S", "Class"};
    for (auto& r : content.Ratings)
        r.Cells.resize(2);
    for (auto& r : content.ShortData)
        r.Cells = {r.Cells[6], r.Cells[7], "A"};
    const auto pack = fixtures::Load(WritePack(content));
    EXPECT_EQ(ResultCaptions(*pack), (std::vector<std::string>{"Match", "Designator", "Type", "Basing", "Pinout", "Vh",
                                                               "Ih", "Ra", "S", "Class", "Mu"}));
    const auto rows = FindTubes(*pack, With({{"Mu", "=", "20"}}));
    ASSERT_EQ(Designators(rows), std::vector<std::string>{"MU20"});
    // Index 7 is 5 + 2 ratings columns, the first short data column, which holds Ra.
    EXPECT_EQ(rows[0].Cells[7], "5000");
    EXPECT_EQ(rows[0].Cells[9], "A");
    // Mu takes the last index, 10, after the three short columns.
    EXPECT_EQ(rows[0].Cells[10], "20");
}

TEST(Matching, MissingColumnsRaiseTheirErrors) {
    // Rebuilds the pack with other column names, trims or pads each row to fit, and returns the
    // EQueryError text, or "no error" if FindTubes returned.
    auto run = [](std::vector<std::string> ratingColumns, std::vector<std::string> shortColumns, TQuery q) {
        auto content = MatchContent();
        content.RatingColumns = std::move(ratingColumns);
        content.ShortColumns = std::move(shortColumns);
        for (auto& r : content.Ratings)
            r.Cells.resize(content.RatingColumns.size());
        for (auto& r : content.ShortData)
            r.Cells.resize(content.ShortColumns.size());
        const auto pack = fixtures::Load(WritePack(content));
        try {
            FindTubes(*pack, q);
        } catch (const EQueryError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    const std::vector<std::string> ratings = {"Vh", "Ih", "Cga"}, shorts = {"Ra", "S"};
    // Static criteria look up their heading by name, so renaming Vh to Uf raises the error on the
    // first row tested.
    EXPECT_EQ(run({"Uf", "If"}, shorts, With({{"Vh", "=", "6.3"}})), "Heading \"Vh\" not found");
    // Looked up exactly: "vh" is not "Vh"
    EXPECT_EQ(run({"vh", "Ih"}, shorts, With({{"Vh", "=", "6.3"}})), "Heading \"Vh\" not found");
    // A failing earlier criterion ends the row before the missing heading is looked at.
    EXPECT_EQ(run(ratings, shorts, With({{"Ih", "=", "99"}, {"Pa max", ">", "1"}})), "no error");
    // Ih 0.3 passes in some rows, so Pa max is looked up next. The message names its heading,
    // "PaMax", not the label "Pa max".
    EXPECT_EQ(run(ratings, shorts, With({{"Ih", "=", "0.3"}, {"Pa max", ">", "1"}})), "Heading \"PaMax\" not found");
    // A static heading is looked for among the ratings columns only.
    EXPECT_EQ(run({"Ih"}, {"Ra", "S", "Vh"}, With({{"Vh", "=", "6.3"}})), "Heading \"Vh\" not found");
    // Mu needs Ra and S whenever a short data row is loaded, whatever the criterion.
    EXPECT_EQ(run(ratings, {"Ra", "gm"}, With({{"Ra", ">", "0"}})), "Column S not found");
    // With no Ra column Mu cannot be derived, so the error is raised here even though the
    // criterion is on S.
    EXPECT_EQ(run(ratings, {"Rp", "S"}, With({{"S", ">", "0"}})), "Column Ra not found");
    // Letter case does not matter for those two.
    EXPECT_EQ(run(ratings, {"RA", "s"}, With({{"Mu", ">", "0"}})), "no error");
}

// ---------------------------------------------------------------------------
// Hand-over to the user every 100 designators

namespace {

// 640 random designators from seed 7, loaded once and shared by the hand-over tests below.
const TDataPack& BigPack() {
    static const auto pack = fixtures::Load(WritePack(fixtures::RandomContent(7, 640)));
    return *pack;
}

TQuery AllTubes() {
    // With no filters every tube passes, so each count below equals the number of designators
    // visited.
    TQuery q; // no filters: every tube passes
    return q;
}

} // namespace

// Yield is called at designators 0, 100, …, 600 and Progress at 0, 250 and 500. All 640 tubes are
// tested and found.
TEST(Search, HandsOverEveryHundredAndReportsProgressEveryTwoHundredFifty) {
    std::vector<int> yields, progress;
    TSearchHooks hooks;
    hooks.Yield = [&](int d, TQuery&) {
        yields.push_back(d);
        // Returning true lets the search go on.
        return true;
    };
    hooks.Progress = [&](int d) { progress.push_back(d); };
    int found = 0;
    hooks.Found = [&](const TQueryResult&) { ++found; };
    const auto summary = RunSearch(BigPack(), AllTubes(), hooks);
    EXPECT_EQ(yields, (std::vector<int>{0, 100, 200, 300, 400, 500, 600}));
    EXPECT_EQ(progress, (std::vector<int>{0, 250, 500}));
    EXPECT_EQ(summary.Tested, 640);
    EXPECT_EQ(found, 640);
    EXPECT_FALSE(summary.Stopped);
}

TEST(Search, StopTakesEffectAfterTheDesignatorThatHandedOver) {
    // Each stop point is a multiple of 100, so it is one of the designators where Yield is called.
    for (const int stopAt : {0, 100, 300}) {
        SCOPED_TRACE(stopAt);
        std::vector<std::string> found;
        TSearchHooks hooks;
        // Returns false at the first yield whose index reaches stopAt. That designator is still
        // tested and listed, so Tested is stopAt + 1.
        hooks.Yield = [&](int d, TQuery&) { return d < stopAt; };
        hooks.Found = [&](const TQueryResult& r) { found.push_back(r.Designator()); };
        const auto summary = RunSearch(BigPack(), AllTubes(), hooks);
        EXPECT_TRUE(summary.Stopped);
        EXPECT_EQ(summary.Tested, stopAt + 1);
        ASSERT_EQ(found.size(), static_cast<std::size_t>(stopAt + 1));
        EXPECT_EQ(found.back(), BigPack().Designators.DesignatorName(stopAt));
    }
}

// An edit made to the query inside Yield is picked up after the designator that yielded.
// Designator 200 is still matched against the old pinout and 201 onwards against the new one.
TEST(Search, CriteriaChangedWhileRunningApplyToTheFollowingTubes) {
    const TDataPack& pack = BigPack();
    // Used as pinout texts, so Cells[4] of each found row shows which restriction let it through.
    const std::string first = pack.Basings.Name(0), second = pack.Basings.Name(1);
    TQuery q;
    q.Restriction = TRestriction::Pinout;
    q.PinoutText = first;
    TSearchHooks hooks;
    hooks.Yield = [&](int d, TQuery& query) {
        if (d == 200) query.PinoutText = second;
        return true;
    };
    std::vector<int> entries;
    hooks.Found = [&](const TQueryResult& r) {
        entries.push_back(pack.Designators.IndexOfDesignator(r.Designator()));
        // Every listed row's pinout must agree with the restriction in force for its index, so no
        // row can pass under both.
        EXPECT_EQ(r.Cells[4], entries.back() <= 200 ? first : second) << r.Designator();
    };
    RunSearch(pack, q, hooks);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](int e) { return e <= 200; }));
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](int e) { return e > 200; }));
}

// Yield changes both the value and the tolerance after entry 0. The value change is used, but the
// tolerance stays at the 50% read when the search began.
TEST(Search, ToleranceHoldsForTheWholeSearch) {
    // V60 (6.0) is 25% off 8; every later tube is tested after the hand-over at entry 0.
    TQuery q = With({{"Vh", "~", "8"}});
    q.ToleranceText = "50";
    TSearchHooks hooks;
    // Called at entry 0 only, as the pack has fewer than 100 designators, so every later tube sees
    // 6.3 in place of 8.
    hooks.Yield = [](int, TQuery& query) {
        query.ToleranceText = "1";
        query.Criteria[0].Value = "6.3";
        return true;
    };
    std::vector<std::string> found;
    hooks.Found = [&](const TQueryResult& r) { found.push_back(r.Designator()); };
    RunSearch(MatchPack(), q, hooks);
    // After entry 0: 6.3 with 50% takes 3.15..9.45; with 1% only V63, W630 and TWO would follow.
    EXPECT_EQ(found, (std::vector<std::string>{"V60", "V69", "V56", "V70", "V63", "W630", "V4", "V39", "TWO"}));
}

// ---------------------------------------------------------------------------
// The grouped, lazily expanded search against a plain scan of every row for every tube.

namespace {

// Checks only the static or only the dynamic criteria against cells[first, last), finding each
// column by exact heading. A blank cell passes under BlankOK, and an unknown heading throws
// without reproducing the real error text.
bool ReferenceCheck(const TQuery& q, bool dynamic, const std::vector<std::string>& captions, int first, int last,
                    const std::array<std::string, ResultCellCount>& cells) {
    // The tolerance is read once per check from the query's text.
    const double tolerance = ValueOf(q.ToleranceText);
    for (int i = 0; i < QueryCount; ++i) {
        // Skips criteria of the other kind and those with no style set.
        if (CriterionDefs[i].IsDynamic != dynamic || q.Criteria[i].Style.empty()) continue;
        int col = -1;
        for (int c = first; c < last && col < 0; ++c)
            if (captions[static_cast<std::size_t>(c)] == CriterionDefs[i].Heading) col = c;
        if (col < 0) throw std::runtime_error("heading");
        const std::string& cell = cells[static_cast<std::size_t>(col)];
        if (cell.empty()) {
            if (q.BlankOK) continue;
            return false;
        }
        const double target = ValueOf(q.Criteria[i].Value), actual = ValueOf(cell);
        bool ok = false;
        switch (q.Criteria[i].Style[0]) {
        case '=':
            ok = actual == target;
            break;
        case '~':
            // Widens the band by a relative 1e-9 so edges like 6.93 against 6.3 at 10% pass, as
            // ValueMatchesAtTheBounds requires.
            ok = target == 0 ? actual == 0
                             : std::fabs(actual - target) <= std::fabs(target) * tolerance / 100 * (1 + 1e-9);
            break;
        case '<':
            ok = actual < target;
            break;
        case '>':
            ok = actual > target;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// Plain scan: for each designator, copy its ratings rows one at a time into the row until one
// passes, then do the same for its short data rows. A tube with no passing row in a tested group
// is dropped.
std::vector<TQueryResult> ReferenceSearch(const TDataPack& pack, const TQuery& q) {
    const auto captions = ResultCaptions(pack);
    const int R = pack.Ratings.ColumnCount(), S = pack.ShortData.ColumnCount();
    const int columns = static_cast<int>(captions.size());
    std::vector<TQueryResult> out;
    for (int d = 0; d < pack.Designators.Count; ++d) {
        TQueryResult row;
        row.Cells[1] = pack.Designators.DesignatorName(d);
        row.Cells[2] = pack.Designators.BasingDescription(d);
        row.Cells[3] = pack.Designators.BaseName(d);
        row.Cells[4] = pack.Designators.BasingName(d);
        // Compares the whole base or pinout text with ==, so case and length both matter.
        bool rejected = (q.Restriction == TRestriction::Basing && q.BasingText != row.Cells[3]) ||
                        (q.Restriction == TRestriction::Pinout && q.PinoutText != row.Cells[4]);
        // The code keys the ratings and short data rows belonging to this designator.
        const int32_t code = pack.Designators.Entries[static_cast<std::size_t>(d)].DesCode;
        // Starts as rejected so that a tube with no ratings row fails. If no criterion is static,
        // the ratings block stays blank.
        if (q.HasStatic() && !rejected) {
            rejected = true;
            // The first row that passes stops the loop, so its cells are the ones that stay in the
            // listed row.
            for (const auto& cells : RatingRowsOf(pack, code)) {
                for (int c = 0; c < R; ++c)
                    row.Cells[static_cast<std::size_t>(5 + c)] = cells[static_cast<std::size_t>(c)];
                if (ReferenceCheck(q, false, captions, 5, 5 + R, row.Cells)) {
                    rejected = false;
                    break;
                }
            }
        }
        if (q.HasDynamic() && !rejected) {
            rejected = true;
            for (const auto& cells : ShortRowsOf(pack, code)) {
                // Copies S + 1 cells, so the row's extra last cell lands at 5 + R + S, the final
                // caption column (Mu).
                for (int c = 0; c <= S; ++c)
                    row.Cells[static_cast<std::size_t>(5 + R + c)] = cells[static_cast<std::size_t>(c)];
                if (ReferenceCheck(q, true, captions, 5 + R, columns, row.Cells)) {
                    rejected = false;
                    break;
                }
            }
        }
        if (!rejected) out.push_back(row);
    }
    return out;
}

} // namespace

// 60 random queries over a 900 designator pack must give exactly the reference rows, in the same
// order and with the same cells.
TEST(Search, GivesTheSameRowsAsAScanOfEveryRowPerTube) {
    const auto content = fixtures::RandomContent(11, 900);
    const auto pack = fixtures::Load(WritePack(content));
    std::mt19937 rng(5);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    // Targets taken from the pack's own cells, so that the criteria do match some rows.
    std::vector<std::string> values = {"0", "6.3", "12", "-3", "250"};
    for (const auto& r : content.Ratings)
        if (!r.Cells[0].empty()) values.push_back(r.Cells[pick(r.Cells.size())]);
    int nonEmpty = 0;
    // Each round sets one to three criteria; repeated picks of a slot overwrite each other, so a
    // round may end with fewer.
    for (int round = 0; round < 60; ++round) {
        TQuery q;
        const int active = 1 + static_cast<int>(pick(3));
        for (int k = 0; k < active; ++k) {
            auto& c = q.Criteria[pick(QueryCount)];
            // Draws from items 1 to 4 of MatchStyleItems.
            c.Style = MatchStyleItems[1 + pick(4)];
            c.Value = values[pick(values.size())];
        }
        q.BlankOK = pick(2) == 0;
        q.ToleranceText = ToleranceItems[pick(ToleranceItems.size())];
        if (pick(4) == 0) {
            q.Restriction = TRestriction::Basing;
            q.BasingText = content.Basings[pick(content.Basings.size())].Base;
        }
        SCOPED_TRACE(round);
        // Both searches get the same pack and query, so any difference comes from how the rows are
        // grouped and expanded.
        const auto got = FindTubes(*pack, q), want = ReferenceSearch(*pack, q);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].Cells, want[i].Cells) << want[i].Designator();
        nonEmpty += got.empty() ? 0 : 1;
    }
    // More than 20 of the 60 rounds must list at least one tube.
    EXPECT_GT(nonEmpty, 20); // the rounds must exercise listing, not only rejection
}

// The bounded list: the first `limit` rows of the whole result in the order asked for (the
// order the result list and find sorted all rows in before), and a count of the rest.
TEST(Search, ListHoldsTheFirstRowsOfTheWholeOrderAndCountsTheRest) {
    // 600 random designators from seed 12.
    const auto content = fixtures::RandomContent(12, 600);
    const auto pack = fixtures::Load(WritePack(content));
    const auto captions = ResultCaptions(*pack);
    // Column 1 is the designator, 5 the first ratings column (Vh), and the last column Mu.
    const int designator = 1, vh = 5, mu = static_cast<int>(captions.size()) - 1;
    struct TCase {
        TQuery Query;
        int Column;
        bool Descending;
    };
    // Any Vh above −1000 passes and a blank passes under BlankOK, so every tube with a ratings row
    // is listed.
    TQuery rated; // every tube with a ratings row
    rated.Criteria[static_cast<std::size_t>(Slot("Vh"))] = {">", "-1000"};
    rated.BlankOK = true;
    TQuery measured = rated; // and a short data row
    // Adds a Mu criterion that any short data row passes, so these tubes also need a short data
    // row.
    measured.Criteria[static_cast<std::size_t>(Slot("Mu"))] = {">", "-1000"};
    TQuery firstBase;
    firstBase.Restriction = TRestriction::Basing;
    firstBase.BasingText = content.Basings[0].Base;
    const TCase cases[] = {{rated, -1, false},           {rated, designator, false}, {rated, designator, true},
                           {rated, vh, false},           {measured, mu, true},       {measured, 2, false},
                           {firstBase, designator, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Column) + (c.Descending ? " descending" : ""));
        // The whole result, sorted as before: every row gathered, then SortOrder over all of them.
        std::vector<TQueryResult> whole = ListResults(*pack, c.Query, -1, false, 1u << 30).Rows;
        // Rebuilds the expected order the old way: gather every row, then reorder by SortOrder on
        // that column's texts.
        if (c.Column >= 0) {
            std::vector<std::string> texts;
            for (const auto& r : whole)
                texts.push_back(r.Cells[static_cast<std::size_t>(c.Column)]);
            std::vector<TQueryResult> sorted;
            for (int k :
                 SortOrder(texts, ClassOfColumn(c.Column, captions[static_cast<std::size_t>(c.Column)]), c.Descending))
                sorted.push_back(whole[static_cast<std::size_t>(k)]);
            whole = sorted;
        }
        ASSERT_GT(whole.size(), 5u); // the cases must list something worth cutting
        for (const std::size_t limit :
             {std::size_t{0}, std::size_t{1}, whole.size() / 3, whole.size() - 1, whole.size(), whole.size() + 1}) {
            const TResultList list = ListResults(*pack, c.Query, c.Column, c.Descending, limit);
            const std::size_t kept = std::min(limit, whole.size());
            ASSERT_EQ(list.Rows.size(), kept) << limit;
            // LeftOut counts the rows the limit cut off. A limit above the count leaves 0.
            EXPECT_EQ(list.LeftOut, static_cast<int64_t>(whole.size() - kept)) << limit;
            for (std::size_t i = 0; i < kept; ++i)
                ASSERT_EQ(list.Rows[i].Cells, whole[i].Cells) << limit << " row " << i;
        }
    }
}

// One tube listed a thousand times: the list stops at its limit, sorted or not, and the
// count says how many more matched.
TEST(Search, ManyEntriesForOneTubeStopAtTheLimit) {
    // All 1000 entries list as the same tube with Vh 6.3, so every sort column gives identical
    // rows to compare.
    const auto pack = fixtures::Load(fixtures::ManyDesignatorEntriesPack(1000));
    TQuery q;
    q.Criteria[static_cast<std::size_t>(Slot("Vh"))] = {"=", "6.3"};
    for (const int column : {-1, 1, 5}) {
        const TResultList list = ListResults(*pack, q, column, false, 40);
        ASSERT_EQ(list.Rows.size(), 40u);
        // 1000 matches minus the 40 listed leaves 960.
        EXPECT_EQ(list.LeftOut, 960);
        EXPECT_EQ(list.Rows.back().Designator(), "12AX7");
        EXPECT_EQ(list.Rows.back().Cells[5], "6.3");
    }
    // The text switches to singular for exactly one row left out.
    EXPECT_EQ(ResultsLeftOutText(960), "960 more tubes match and are not listed");
    EXPECT_EQ(ResultsLeftOutText(1), "1 more tube matches and is not listed");
}

// ---------------------------------------------------------------------------
// Result list helpers

TEST(ResultList, ColumnClasses) {
    // The five fixed columns and the captions Notes and Class sort as text; the rest, Mu included,
    // sort as numbers.
    EXPECT_EQ(ClassOfColumn(0, "Match"), TColumnClass::Text);
    EXPECT_EQ(ClassOfColumn(4, "Pinout"), TColumnClass::Text);
    EXPECT_EQ(ClassOfColumn(5, "Vh"), TColumnClass::Numeric);
    EXPECT_EQ(ClassOfColumn(16, "Notes"), TColumnClass::Text);
    EXPECT_EQ(ClassOfColumn(17, "Class"), TColumnClass::Text);
    // Only the exact caption "Class" is text; "class" falls back to numeric.
    EXPECT_EQ(ClassOfColumn(17, "class"), TColumnClass::Numeric); // exact caption
    EXPECT_EQ(ClassOfColumn(34, "Mu"), TColumnClass::Numeric);
}

TEST(ResultList, SortOrders) {
    const std::vector<std::string> vh = {"12.6", "6.3", "", "2.5 V", "6.3"};
    // Numeric order: the blank cell first, then 2.5 V, then both 6.3 in input order (1 before 4),
    // then 12.6.
    EXPECT_EQ(SortOrder(vh, TColumnClass::Numeric, false), (std::vector<int>{2, 3, 1, 4, 0}));
    // Descending is not the ascending list reversed: tied 6.3 values keep input order (1 before 4)
    // and the blank moves last.
    EXPECT_EQ(SortOrder(vh, TColumnClass::Numeric, true), (std::vector<int>{0, 1, 4, 3, 2}));
    // As text, "12.6" sorts before "2.5 V" character by character.
    EXPECT_EQ(SortOrder(vh, TColumnClass::Text, false), (std::vector<int>{2, 0, 3, 1, 4}));
    const std::vector<std::string> names = {"ECC83", "6sn7", "12AX7", "6SN7", "EL34"};
    // Letter case decides between equal names: 6SN7 (3) sorts before 6sn7 (1) ascending and after
    // it descending.
    EXPECT_EQ(SortOrder(names, TColumnClass::Text, false), (std::vector<int>{2, 3, 1, 0, 4}));
    EXPECT_EQ(SortOrder(names, TColumnClass::Text, true), (std::vector<int>{4, 0, 1, 3, 2}));
}

TEST(ResultList, SortDirectionToggles) {
    TSortState s;
    // No column is sorted until the first click.
    EXPECT_EQ(s.Column, -1);
    s.Click(1);
    EXPECT_EQ(s.Column, 1);
    EXPECT_FALSE(s.Descending);
    // A second click on the same column switches it to descending, and a third switches back.
    s.Click(1);
    EXPECT_TRUE(s.Descending);
    s.Click(1);
    EXPECT_FALSE(s.Descending);
    s.Click(1);
    // The fourth click left column 1 descending, so this shows a new column resets to ascending.
    s.Click(5); // another column starts ascending again
    EXPECT_EQ(s.Column, 5);
    EXPECT_FALSE(s.Descending);
}
