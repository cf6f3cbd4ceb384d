// zezavo-cli opoint: the operating point the Anode characteristics window shows beside its
// plot, and the stages that have none.

#include "CliModels.h"
#include "OperatingPoint.h"

#include <cmath>

namespace {

using namespace zezavocli;
using namespace clitest;
using namespace tubemodel;

// For each command line, the test solves the same stage directly with SolveOperatingPoint. It then
// requires the JSON document to carry exactly that result, with currents and transconductance
// scaled from A to mA by 1000. The checks use exact equality, so any rounding or separate
// calculation in the command would fail them.
TEST(Opoint, JsonIsTheSolversPoint) {
    TCli cli = ModelCli();
    const TTubeModel triode = Koren12AX7(), pentode = PentodeXP1();
    struct TCase {
        std::vector<std::string> Args;
        std::string Owner;
        // A reference to triode or pentode above, which must outlive the cases array that holds
        // it.
        const TTubeModel& Model;
        TStageCircuit Stage; // as the window builds it, PaMax from the ratings
    };
    // The triode cases reach the 12AX7 model through three designators, using both the spaced and
    // the `=` option forms, a fixed grid bias, and a zero cathode resistor. The pentode cases
    // cover the default screen voltage and an explicit --vg2. Each braced stage follows its
    // command line's options: supply, load, grid voltage or nullopt, cathode resistor or nullopt,
    // screen voltage (0 for a triode), then the PaMax figure.
    const TCase cases[] = {
        {{"opoint", "12AX7", "--supply", "300", "--load", "100k", "--rk", "1.5k"},
         "12AX7",
         triode,
         {300, 100e3, std::nullopt, 1500.0, 0, 1}},
        {{"opoint", "ECC83", "--supply=250", "--load=220k", "--vg=-1.5"},
         "12AX7",
         triode,
         {250, 220e3, -1.5, std::nullopt, 0, 1}},
        {{"opoint", "7025", "--rk", "0", "--load", "47k", "--supply", "200"},
         "12AX7",
         triode,
         {200, 47e3, std::nullopt, 0.0, 0, 1}},
        // The screen at XP1's Vg2Max of 200 V unless given.
        {{"opoint", "XP1", "--supply", "350", "--load", "3k", "--rk", "470"},
         "XP1",
         pentode,
         {350, 3000, std::nullopt, 470.0, 200, 25}},
        {{"opoint", "XP1", "--supply", "350", "--load", "3k", "--vg", "-13.5", "--vg2", "250"},
         "XP1",
         pentode,
         {350, 3000, -13.5, std::nullopt, 250, 25}},
    };
    // Each case is traced by its arguments, so a failure shows which command line broke.
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const TOperatingResult r = SolveOperatingPoint(c.Model, c.Stage);
        // A stage the solver cannot place stops this case and prints the solver's own Problem
        // text.
        ASSERT_TRUE(r.Point) << r.Problem;
        const TOperatingPoint& p = *r.Point;
        const TValue doc = cli.Json(c.Args);
        // The expected key list is built in order: vg2 goes before va and ig2_mA after vg only for
        // a pentode. Comparing it with doc.Keys() therefore checks the order of the keys as well
        // as their presence.
        const bool isPentode = c.Model.Kind == EModelKind::Pentode;
        std::vector<std::string> keys = {"tube", "modelOf", "model"};
        if (isPentode) keys.push_back("vg2");
        keys.insert(keys.end(), {"va", "ia_mA", "vg"});
        if (isPentode) keys.push_back("ig2_mA");
        keys.insert(keys.end(), {"mu", "gm_mA_per_V", "ra_ohm", "gain", "gain_bypassed", "pa_W", "paMaxPercent"});
        EXPECT_EQ(doc.Keys(), keys);
        // tube echoes the designator as typed (ECC83, 7025), while modelOf names the tube whose
        // model was solved.
        EXPECT_EQ(doc["tube"].Text, c.Args[1]);
        EXPECT_EQ(doc["modelOf"].Text, c.Owner);
        if (isPentode) {
            // For the first pentode case this is 200, the screen default, although the command
            // line gives no --vg2.
            EXPECT_EQ(doc["vg2"].Number, c.Stage.Vg2);
            EXPECT_EQ(doc["ig2_mA"].Number, 1000 * p.Ig2);
        }
        EXPECT_EQ(doc["va"].Number, p.Va);
        EXPECT_EQ(doc["ia_mA"].Number, 1000 * p.Ia);
        EXPECT_EQ(doc["vg"].Number, p.Vg);
        EXPECT_EQ(doc["mu"].Number, p.Mu);
        EXPECT_EQ(doc["gm_mA_per_V"].Number, 1000 * p.Gm);
        EXPECT_EQ(doc["ra_ohm"].Number, p.Ra);
        EXPECT_EQ(doc["gain"].Number, p.Gain);
        EXPECT_EQ(doc["gain_bypassed"].Number, p.GainBypassed);
        EXPECT_EQ(doc["pa_W"].Number, p.Pa);
        // Every case's stage carries a PaMax, so the solver must return a percentage here.
        ASSERT_TRUE(p.PaMaxPercent);
        EXPECT_EQ(doc["paMaxPercent"].Number, *p.PaMaxPercent);
        // A point on the load line, drawn from the supply through the load.
        const double ia = doc["ia_mA"].Number / 1000, vk = -doc["vg"].Number;
        // This is the load line: the supply equals Va plus Ia times the load, plus the cathode
        // voltage when Rk is given. For example, 1 mA through 100 kΩ drops 100 V, and the three
        // terms must then sum to 300 within 1e-6 of the supply, 0.3 mV. Rk is tested for presence,
        // not value, so the zero-ohm case still adds its vk.
        EXPECT_NEAR(doc["va"].Number + ia * c.Stage.Load + (c.Stage.Rk ? vk : 0), c.Stage.Supply,
                    1e-6 * c.Stage.Supply);
        // A fixed grid bias leaves no cathode resistor to bypass, so the two gains must coincide.
        if (c.Stage.Vg) {
            EXPECT_EQ(doc["gain"].Number, doc["gain_bypassed"].Number);
        }
    }

    // With a cathode resistor the bias is the cathode current through it; a triode's is the anode's.
    const TValue stage = cli.Json({"opoint", "12AX7", "--supply", "300", "--load", "100k", "--rk", "1.5k"});
    // For a triode, the cathode current is the anode current, so 1 mA through 1500 Ω would give
    // -1.5 V.
    EXPECT_NEAR(stage["vg"].Number, -stage["ia_mA"].Number / 1000 * 1500, 1e-6);
    EXPECT_GT(stage["va"].Number, 0);
    EXPECT_LT(stage["va"].Number, 300);
    // An unbypassed cathode resistor feeds back locally and lowers the gain below the bypassed
    // figure.
    EXPECT_LT(stage["gain"].Number, stage["gain_bypassed"].Number);
    // The sample rates the 12AX7's PaMax at 1 W, so the percentage is simply 100 times Pa divided
    // by 1.
    EXPECT_NEAR(stage["paMaxPercent"].Number, 100 * stage["pa_W"].Number / 1, 1e-9);
}

// Without rating rows the stage has no PaMax. JSON then gives null, and the text gives "not rated"
// and no percentage line.
TEST(Opoint, NoPaMaxShareWithoutARating) {
    TCli cli = ModelCli();
    auto content = fixtures::SampleContent();
    content.Ratings.erase(content.Ratings.begin(), content.Ratings.begin() + 2); // 12AX7's rows
    // Replacing the embedded bytes makes every later run of this cli read the trimmed pack.
    cli.Embedded = datapack::WritePack(content);
    const TValue doc = cli.Json({"opoint", "12AX7", "--supply", "300", "--load", "100k", "--vg", "-1"});
    EXPECT_EQ(doc["paMaxPercent"].Kind, TValue::TKind::Null);
    const TOutcome text = cli.Run({"opoint", "12AX7", "--supply", "300", "--load", "100k", "--vg", "-1"});
    EXPECT_NE(text.Out.find("PaMax:        not rated\n"), std::string::npos) << text.Out;
    EXPECT_EQ(text.Out.find("% of PaMax"), std::string::npos) << text.Out;
}

TEST(Opoint, TextNamesEveryFigure) {
    TCli cli = ModelCli();
    const TOutcome o = cli.Run({"opoint", "ECC83", "--supply", "300", "--load", "100k", "--rk", "1.5k"});
    ASSERT_EQ(o.Code, ExitOk) << o.Err;
    const auto lines = Lines(o.Out);
    ASSERT_EQ(lines.size(), 17u) << o.Out;
    EXPECT_EQ(lines[0], "Tube:         ECC83");
    EXPECT_EQ(lines[1], "Model of:     12AX7, an identical tube (substitute category 0)");
    EXPECT_EQ(lines[5], "Stage:        supply 300 V, load 100000 ohm, cathode resistor 1500 ohm");
    EXPECT_EQ(lines[7], "Operating point");
    const char* names[] = {"Va", "Ia", "Vg", "mu", "gm", "ra", "Gain", "Gain", "Pa"};
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(lines[8 + i].rfind("  " + std::string(names[i]) + " ", 0), 0u) << lines[8 + i];
    EXPECT_NE(lines[14].find("(Rk not bypassed)"), std::string::npos);
    EXPECT_NE(lines[15].find("(Rk bypassed)"), std::string::npos);
    EXPECT_NE(lines[16].find("% of PaMax)"), std::string::npos);
    // The figures are the JSON's, rounded to four digits.
    const TValue doc = cli.Json({"opoint", "ECC83", "--supply", "300", "--load", "100k", "--rk", "1.5k"});
    // substr(2) drops the indent, so the stream reads the name and then the first number after it.
    std::istringstream va(lines[8].substr(2));
    std::string name;
    double value = 0;
    va >> name >> value;
    // A tolerance of 0.05 % of the value covers rounding to four significant digits, because half
    // a unit in the fourth digit is at most 0.0005 of the value.
    EXPECT_NEAR(value, doc["va"].Number, 0.0005 * doc["va"].Number);
}

// Usage mistakes exit with ExitUsage, and refusals from the solver or the tube lookup exit with
// ExitNothing. In both modes nothing goes to standard output and the reason goes to standard
// error.
TEST(Opoint, RefusalsSayWhy) {
    TCli cli = ModelCli();
    const std::vector<std::string> stage = {"--supply", "300", "--load", "100k"};
    // Inserts the stage options after the designator at index 2. The "missing TUBE" case passes
    // false because its args hold only one element, so begin() + 2 would be past the end.
    auto with = [&](std::vector<std::string> args, bool addStage = true) {
        if (addStage) args.insert(args.begin() + 2, stage.begin(), stage.end());
        return args;
    };
    struct TCase {
        std::vector<std::string> Args;
        int Code;
        std::string Message;
    };
    const TCase cases[] = {
        {with({"opoint", "12AX7"}), ExitUsage, "give either --vg or --rk"},
        {with({"opoint", "12AX7", "--vg", "-1", "--rk", "1k"}), ExitUsage, "give either --vg or --rk"},
        {with({"opoint"}, false), ExitUsage, "missing TUBE"},
        {{"opoint", "12AX7", "--load", "100k", "--vg", "-1"}, ExitUsage, "missing --supply"},
        {{"opoint", "12AX7", "--supply", "300", "--rk", "1k"}, ExitUsage, "missing --load"},
        {{"opoint", "12AX7", "--supply", "3OO", "--load", "100k", "--rk", "1k"},
         ExitUsage,
         "--supply needs a number (such as 250, -1.5 or 100k), not '3OO'"},
        {with({"opoint", "12AX7", "--rk", "1.5 kohm"}), ExitUsage, "--rk needs a number"},
        {with({"opoint", "12AX7", "--vg", "-1", "--vg2", "x"}), ExitUsage, "--vg2 needs a number"},
        {with({"opoint", "12AX7", "--va-max", "300", "--vg", "-1"}), ExitUsage, "unknown option --va-max"},
        // Values the solver refuses, in its words.
        {{"opoint", "12AX7", "--supply", "0", "--load", "100k", "--vg", "-1"},
         ExitNothing,
         "The supply voltage must be greater than 0 V."},
        {with({"opoint", "12AX7", "--vg", "1"}), ExitNothing, "The grid voltage must be 0 V or below"},
        {with({"opoint", "12AX7", "--rk", "-1k"}), ExitNothing, "The cathode resistor must be 0 ohm or more."},
        // A load line that does not cross the curves: 12AX7 is cut off at -10 V.
        {with({"opoint", "12AX7", "--vg", "-10"}), ExitNothing,
         "No operating point: the tube is cut off all along the load line at this bias."},
        {with({"opoint", "XP1", "--vg", "-80"}), ExitNothing, "No operating point"},
        {with({"opoint", "6XX9", "--vg", "-1"}), ExitNothing, "Unable to find string 6XX9"},
        {with({"opoint", "OA2", "--vg", "-1"}), ExitNothing, "There is no model of the anode characteristics of OA2"},
    };
    for (const TCase& c : cases) {
        // Each case runs twice, the second time with --json appended, because a refusal must be
        // the same in both output forms.
        for (const bool json : {false, true}) {
            auto args = c.Args;
            if (json) args.push_back("--json");
            SCOPED_TRACE(testing::PrintToString(args));
            const TOutcome o = cli.Run(args);
            EXPECT_EQ(o.Code, c.Code);
            EXPECT_TRUE(o.Out.empty()) << o.Out;
            EXPECT_NE(o.Err.find(c.Message), std::string::npos) << o.Err;
        }
    }
}

} // namespace
