// zezavo-pack lint on small source folders of real designators with values spoilt on
// purpose: every check with its message, and silence for rows a comment explains.
#include "Builder.h"
#include "Lint.h"
#include "PackToolRun.h"
#include "ToolTestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>

using fixtures::RunTool;
using fixtures::TRun;
using namespace tooltest;

namespace {

const fs::path Golden = TOOLS_TEST_DIR "/golden";
const fs::path LintFixture = TOOLS_TEST_DIR "/lint/data";
const fs::path GradesFixture = TOOLS_TEST_DIR "/lint/grades";

std::vector<std::string> LintOf(const fs::path& data) {
    packtool::TDiagnostics errors;
    const packtool::TSources src = packtool::ReadSources(data, errors);
    packtool::Resolve(src, errors);
    EXPECT_TRUE(errors.empty()) << Lines(Relative(errors, data));
    return Relative(packtool::LintSources(src), data);
}

} // namespace

// Each check of lint on a folder of deliberately wrong values (real designators, values
// spoilt on purpose): the warnings in file order, none for rows under a comment. Silent on
// purpose: 4-1000A and 4-400B with filaments of 21 and 14.5 A, EL34 / 6L6GC listed in the
// folder of one of the two families, a pair of family a in folder c, which defines no tubes.
TEST(Lint, WarnsAboutValuesThatContradictEachOther) {
    const std::vector<std::string> expected = {
        "families/a/basings.csv:4: base: no picture of base \"Peanut\": the diagram generator does not know it; add it "
        "to the generator or draw pictures/Peanut.pbm",
        "families/a/basings.csv:4: base: unknown base \"Peanut\": the diagram of T1 would be drawn without key or gap; "
        "draw pictures/T1.pbm",
        "families/a/datasheets.csv:3: url: the same link for 12AU7 is listed twice",
        "families/a/datasheets.csv:4: url: not a web address (http, https or ftp): the program will not open "
        "file:///home/user/12AU7.pdf",
        "families/a/ratings.csv:5: Ih: heater current 150 A above 10 A in a tube of PaMax 2.75 W: milliamperes?",
        "families/a/ratings.csv:6: Vh: heater voltage 0.3 V outside 0.6 to 120 V",
        "families/a/shortdata.csv:4: Ra: Mu from Ra and S is 169.4, published mu is 17",
        "families/a/shortdata.csv:5: Va: typical anode voltage 500 V above VaMax 450 V",
        "families/a/shortdata.csv:6: Ia: dissipation Va*Ia 42 W above PaMax 30 W",
        // The comment on line 8 covers the 12AU7 rows 9 and 10; the 6SN7GT row 11 ends the group,
        // so the 12AU7 row 12 is checked again.
        "families/a/shortdata.csv:11: Va: typical anode voltage 500 V above VaMax 450 V",
        "families/a/shortdata.csv:12: Va: typical anode voltage 400 V above VaMax 330 V",
        "families/a/shortdata.csv:12: Ia: dissipation Va*Ia 4.2 W above PaMax 2.75 W",
        "families/a/substitutes.csv:2: category: category 0 but the heater voltages differ: 6SN7GT 6.3 V, "
        "12SN7GT 12.6 V: regrade to 3 (heater voltage)",
        "families/a/substitutes.csv:4: category: category 0 but the heater voltages differ: 12AU7 12.6 V / 6.3 V, "
        "ECC82 0.3 V: regrade to 3 (heater voltage)",
        "families/a/tubes.csv:5: source: no source: say which published data the row follows",
        "families/b/ratings.csv:2: Ih: heater current 1500 A outside 0.01 to 350 A",
        "families/b/substitutes.csv:2: a: the pair belongs in the folder of 6SN7GT's family \"a\"",
        "sites.csv:3: url: not a web address (http, https or ftp): the program will not open javascript:alert(1)",
    };
    EXPECT_EQ(Lines(LintOf(LintFixture)), Lines(expected));

    // The command prints them and fails; the golden sources pass clean.
    const TRun bad = RunTool({"lint", LintFixture.string()});
    EXPECT_EQ(bad.Code, 1);
    EXPECT_EQ(std::count(bad.Out.begin(), bad.Out.end(), '\n'), static_cast<long>(expected.size()));
    const TRun good = RunTool({"lint", (Golden / "basic" / "data").string()});
    EXPECT_EQ(good.Code, 0) << good.Out;
    EXPECT_EQ(good.Out, "");
}

TEST(Lint, PlainNumbers) {
    struct TCase {
        const char* Text;
        bool Ok;
        double Value;
    } cases[] = {{"6.3", true, 6.3}, {"-8.5", true, -8.5},  {"+12", true, 12}, {"250", true, 250},
                 {".5", true, 0.5},  {"", false, 0},        {"-", false, 0},   {"1.2.3", false, 0},
                 {"6.3V", false, 0}, {"200-300", false, 0}, {"1e3", false, 0}, {"12,6", false, 0},
                 {"six", false, 0},  {"6.3-12.6", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        double v = 0;
        EXPECT_EQ(packtool::PlainNumber(c.Text, v), c.Ok);
        if (c.Ok) {
            EXPECT_DOUBLE_EQ(v, c.Value);
        }
    }
}

// "Identical or close" promises a drop-in: a category-0 pair needs one heater of each tube
// within 5 % in volts and amperes (an alias brings its tube's rows) and the same pins, under
// whatever basing name, also when they meet through a tube of unknown heater current;
// category 1 needs a common heater voltage. Bases without a picture
// and pins a base does not have are flagged; hand-drawn pictures stand in for the generator.
TEST(Lint, GradesOfPairsAndPicturesOfBases) {
    const std::vector<std::string> expected = {
        "families/a/basings.csv:6: 10: pin 10 is not on a Noval base (9 pins): the diagram leaves it out; check the "
        "base or the pin number",
        "families/a/substitutes.csv:2: category: category 0 but the heater currents differ by more than 5 %: 6N9S 6.3 "
        "V "
        "0.3 A, 5691 6.3 V 0.6 A: regrade to 1 (ratings)",
        "families/a/substitutes.csv:3: category: category 0 but the basings differ: 6SN7GT 8BD, 6CG7 9AJ: regrade to 2 "
        "(pinout)",
        "families/a/substitutes.csv:5: category: category 0 but the heater currents differ by more than 5 %: 12AU7 "
        "12.6 V "
        "0.15 A / 6.3 V 0.3 A, 5814A 12.6 V 0.175 A / 6.3 V 0.35 A: regrade to 1 (ratings)",
        "families/a/substitutes.csv:8: category: category 1 but the heater voltages differ: 6SN7GT 6.3 V, 12SN7GT "
        "12.6 V: regrade to 3 (heater voltage)",
        "families/a/substitutes.csv:9: category: category 0 but the heater currents differ by more than 5 %: ECC88 6.3 "
        "V "
        "0.365 A, E88CC 6.3 V 0.3 A: regrade to 1 (ratings)",
        "families/a/substitutes.csv:14: category: category 0 with both ECC88 and 6922 through 6N11, whose heater "
        "current is not in the data, but ECC88 6.3 V 0.365 A and 6922 6.3 V 0.3 A differ by more than 5 %: regrade "
        "one pair to 1 (ratings)",
    };
    EXPECT_EQ(Lines(LintOf(GradesFixture)), Lines(expected));
}
