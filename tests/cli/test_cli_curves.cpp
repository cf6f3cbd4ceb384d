// zezavo-cli curves: the family of the Anode characteristics window, whose model it is, and
// the refusals.

#include "CliModels.h"

#include <cstdlib>

namespace {

using namespace zezavocli;
using namespace clitest;
using namespace tubemodel;

// The document holds exactly the core's family, every point.
void ExpectFamily(const TValue& doc, const TCurvesView& view) {
    // Each size is asserted before the loop that indexes it, so a short document stops the test
    // rather than reading past its items. The curves must also come in the view's order, since
    // curve k of the document is matched with curve k of the view.
    ASSERT_EQ(doc["curves"].Items.size(), view.Curves.size());
    for (std::size_t k = 0; k < view.Curves.size(); ++k) {
        const TValue& curve = doc["curves"][k];
        EXPECT_EQ(curve.Keys(), std::vector<std::string>({"vg", "points"}));
        EXPECT_EQ(curve["vg"].Number, view.Curves[k].Vg);
        // Points are compared one by one with exact equality, not within a tolerance, so the
        // command has to print the very numbers the core computed.
        ASSERT_EQ(curve["points"].Items.size(), view.Curves[k].Points.size()) << "curve " << k;
        for (std::size_t i = 0; i < view.Curves[k].Points.size(); ++i) {
            // Each point is a two-item array, anode voltage first and anode current in milliamps
            // second, rather than an object with keys.
            ASSERT_EQ(curve["points"][i].Items.size(), 2u);
            EXPECT_EQ(curve["points"][i][0].Number, view.Curves[k].Points[i].Va);
            EXPECT_EQ(curve["points"][i][1].Number, view.Curves[k].Points[i].IaMilliamps);
        }
    }
}

// Each case runs the core's GatherCurves with the request the command line should parse to, then
// checks the command's JSON against that view. Owner is the tube whose model is used, so ECC83 and
// 7025 expect 12AX7's.
TEST(Curves, JsonIsTheWindowsFamily) {
    TCli cli = ModelCli();
    const auto pack = fixtures::Load(cli.Embedded);
    struct TCase {
        std::vector<std::string> Args;
        std::string Tube, Owner;
        // The request fields are, in order, VaMax, VgStep and Vg2. An empty optional or an empty
        // request leaves the window's defaults.
        TCurvesRequest Request;
    };
    // The 7025 case expects "1k" to parse as 1000.0, so a k suffix means thousands. The XP1 case
    // shows that --json may also stand before the command name.
    const TCase cases[] = {
        {{"curves", "12AX7"}, "12AX7", "12AX7", {}},
        {{"curves", "ECC83", "--va-max", "350", "--vg-step=0.5"}, "ECC83", "12AX7", {350.0, 0.5, std::nullopt}},
        {{"curves", "7025", "--va-max", "1k"}, "7025", "12AX7", {1000.0, std::nullopt, std::nullopt}},
        {{"--json", "curves", "XP1"}, "XP1", "XP1", {}},
        {{"curves", "XP1", "--vg2", "300", "--vg-step", "5"}, "XP1", "XP1", {std::nullopt, 5.0, 300.0}},
    };
    for (const TCase& c : cases) {
        // The trace joins the second argument and the last, for example "ECC83 --vg-step=0.5". For
        // {"curves", "12AX7"} it reads "12AX7 12AX7".
        SCOPED_TRACE(c.Args[1] + " " + c.Args.back());
        const TCurvesView view = GatherCurves(*pack, cli.Models, c.Tube, c.Request);
        const TValue doc = cli.Json(c.Args);
        // Only XP1 is a pentode among these cases. For it alone the key list gains vg2 between
        // vgStep and curves.
        const bool pentode = c.Tube == "XP1";
        std::vector<std::string> keys = {"tube", "modelOf", "model", "vaMax", "vgStep"};
        if (pentode) keys.push_back("vg2");
        keys.insert(keys.end(), {"curves", "paMax"});
        EXPECT_EQ(doc.Keys(), keys);
        EXPECT_EQ(doc["tube"].Text, c.Tube);
        EXPECT_EQ(doc["modelOf"].Text, c.Owner);
        EXPECT_EQ(doc["model"].Keys(), std::vector<std::string>({"kind", "source", "note", "params"}));
        EXPECT_EQ(doc["model"]["kind"].Text, pentode ? "pentode" : "triode");
        // Every tube listed here has a model, so Choice.Model is dereferenced directly. Tubes
        // without a model are covered by the refusals test.
        EXPECT_EQ(doc["model"]["source"].Text, view.Choice.Model->Source);
        EXPECT_EQ(doc["vaMax"].Number, view.Range.VaMax);
        // vaMax and vgStep come from the view's Range, which already holds the defaults when the
        // request leaves a field empty.
        EXPECT_EQ(doc["vgStep"].Number, view.Range.VgStep);
        if (pentode) {
            EXPECT_EQ(doc["vg2"].Number, view.Range.Vg2);
        }
        ExpectFamily(doc, view);
        EXPECT_GE(view.Curves.size(), 3u); // a family, not one curve
    }

    // Defaults and ratings as the window takes them: 12AX7's VaMax 300 and PaMax 1 W, ECC83
    // borrowing both with the model; XP1's screen at its Vg2Max of 200 V, PaMax 25 W.
    const TValue own = cli.Json({"curves", "12AX7"});
    EXPECT_EQ(own["vaMax"].Number, 300);
    EXPECT_EQ(own["paMax"].Number, 1);
    // The first curve is at grid 0 V. The text test shows the next columns going down from there
    // in vgStep steps.
    EXPECT_EQ(own["curves"][0]["vg"].Number, 0);
    // The triode parameters come in the order MU, EX, KG1, KP, KVB. The pentode check below
    // expects KG2 inserted after KG1.
    EXPECT_EQ(own["model"]["params"].Keys(), std::vector<std::string>({"MU", "EX", "KG1", "KP", "KVB"}));
    EXPECT_EQ(own["model"]["params"]["KG1"].Number, 1060);
    EXPECT_EQ(cli.Json({"curves", "ECC83"})["paMax"].Number, 1);
    const TValue pentode = cli.Json({"curves", "XP1"});
    EXPECT_EQ(pentode["vg2"].Number, 200);
    EXPECT_EQ(pentode["paMax"].Number, 25);
    EXPECT_EQ(pentode["model"]["params"].Keys(), std::vector<std::string>({"MU", "EX", "KG1", "KG2", "KP", "KVB"}));
    EXPECT_EQ(pentode["model"]["note"].Text, "a pentode");
}

TEST(Curves, TextTableReadsAsTheModel) {
    TCli cli = ModelCli();
    // 200 points from 0 to 398 V lie 2 V apart, so Va 250 V is a row; 1 V steps give a Vg -2 V column.
    const TOutcome o = cli.Run({"curves", "ECC83", "--va-max", "398", "--vg-step", "1"});
    ASSERT_EQ(o.Code, ExitOk) << o.Err;
    EXPECT_TRUE(o.Err.empty());
    const auto lines = Lines(o.Out);
    // Beyond the six header lines, the output must hold at least the caption row and some rows of
    // the table.
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Tube:         ECC83");
    // ECC83 is shown with the model of 12AX7 because the two are linked as identical tubes,
    // category 0.
    EXPECT_EQ(lines[1], "Model of:     12AX7, an identical tube (substitute category 0)");
    EXPECT_EQ(lines[2], "Model:        triode, MU 100, EX 1.4, KG1 1060, KP 600, KVB 300");
    EXPECT_EQ(lines[3], "Source:       Koren 1996, Table 1");
    EXPECT_EQ(lines[4], "PaMax:        1 W, the largest of 2 ratings rows of 12AX7");
    // rfind(prefix, 0) == 0 is a starts-with test. The rest of the line holds the count of curves,
    // which is only checked by the find below.
    EXPECT_EQ(lines[5].rfind("Curves:       ", 0), 0u);
    EXPECT_NE(lines[5].find("in steps of 1 V, Va 0 to 398 V"), std::string::npos) << lines[5];

    // The table: a caption row, then one row per anode voltage with a column per grid voltage.
    std::size_t header = 0;
    // This scans for the caption row. If none is found, header ends equal to lines.size() and the
    // assertion below stops the test.
    while (header < lines.size() && lines[header].rfind("  Va(V)", 0) != 0)
        ++header;
    ASSERT_LT(header, lines.size());
    std::vector<std::string> captions;
    std::istringstream h(lines[header]);
    for (std::string w; h >> w;)
        captions.push_back(w);
    ASSERT_GT(captions.size(), 3u);
    // With 1 V steps from 0 V the columns run 0, -1, -2, so the -2 V curve is the third grid
    // column, captions[3], after the Va caption.
    EXPECT_EQ(captions[1], "Vg=0V");
    EXPECT_EQ(captions[3], "Vg=-2V");
    // There are exactly 200 rows under the caption, one per anode voltage: 0, 2, 4 and so on up to
    // 398.
    EXPECT_EQ(lines.size() - header - 1, 200u);
    // 12AX7 at 250 V and -2 V: 0.9518 mA by the published equations.
    bool found = false;
    for (std::size_t i = header + 1; i < lines.size(); ++i) {
        std::istringstream row(lines[i]);
        std::vector<std::string> cells;
        for (std::string w; row >> w;)
            cells.push_back(w);
        // Each row must hold one whitespace-free cell per caption. Otherwise cells[3] would not be
        // the -2 V column.
        ASSERT_EQ(cells.size(), captions.size()) << lines[i];
        if (cells[0] != "250") continue;
        found = true;
        // cells[3] holds the -2 V current, which must lie within 0.0001 mA of 0.951803.
        EXPECT_NEAR(std::atof(cells[3].c_str()), 0.951803, 0.0001);
    }
    EXPECT_TRUE(found);
}

// Every refusal runs twice, once as text and once with --json. Both runs must exit with the same
// code, print nothing to standard output, and put a message starting with the program name on
// standard error.
TEST(Curves, RefusalsSayWhy) {
    TCli cli = ModelCli();
    struct TCase {
        std::vector<std::string> Args;
        int Code;
        std::string Message;
    };
    const TCase cases[] = {
        {{"curves"}, ExitUsage, "missing TUBE"},
        {{"curves", "12AX7", "ECC83"}, ExitUsage, "unexpected argument 'ECC83'"},
        {{"curves", "12AX7", "--va-max", "300V"},
         ExitUsage,
         "--va-max needs a number (such as 250, -1.5 or 100k), not '300V'"},
        {{"curves", "12AX7", "--vg-step=abc"}, ExitUsage, "not 'abc'"},
        {{"curves", "12AX7", "--va-max", "0"}, ExitUsage, "--va-max must be greater than 0"},
        {{"curves", "12AX7", "--vg-step", "-1"}, ExitUsage, "--vg-step must be greater than 0"},
        {{"curves", "XP1", "--vg2", "-250"}, ExitUsage, "--vg2 must be greater than 0"},
        {{"curves", "12AX7", "--rk", "1k"}, ExitUsage, "unknown option --rk"},
        {{"curves", "6XX9"}, ExitNothing, "Unable to find string 6XX9"},
        {{"curves", "OA2"}, ExitNothing, "There is no model of the anode characteristics of OA2"},
        // 12AT7 is linked to 12AX7 by category 1 only: not an identical tube.
        {{"curves", "12AT7"}, ExitNothing, "There is no model of the anode characteristics of 12AT7"},
    };
    for (const TCase& c : cases) {
        for (const bool json : {false, true}) {
            auto args = c.Args;
            // --json is appended after the other arguments, so this also checks that it is
            // accepted at the end.
            if (json) args.push_back("--json");
            SCOPED_TRACE(testing::PrintToString(args));
            const TOutcome o = cli.Run(args);
            EXPECT_EQ(o.Code, c.Code);
            EXPECT_TRUE(o.Out.empty()) << o.Out;
            EXPECT_NE(o.Err.find(c.Message), std::string::npos) << o.Err;
            EXPECT_EQ(o.Err.rfind("zezavo-cli", 0), 0u) << o.Err;
        }
    }
    // Without any models every tube lacks one.
    cli.Models.clear();
    const TOutcome none = cli.Run({"curves", "12AX7"});
    EXPECT_EQ(none.Code, ExitNothing);
    EXPECT_NE(none.Err.find("There is no model of the anode characteristics of 12AX7"), std::string::npos);
}

// --pack changes the tubes, never the models: a pack's tube still finds the carried model.
TEST(Curves, ModelsStayTheCarriedOnesWithAnotherPack) {
    TCli cli = ModelCli();
    // The temporary pack holds the sample pack's tubes, while cli.Models keeps the models ModelCli
    // set up.
    const std::string path = WriteTempFile("sample-for-curves.pack", fixtures::SamplePack());
    const TValue doc = cli.Json({"curves", "ECC83", "--pack", path});
    EXPECT_EQ(doc["modelOf"].Text, "12AX7");
    // XP1 has a model but is not in that pack. The tube lookup fails and the command exits with
    // ExitNothing.
    EXPECT_EQ(cli.Run({"curves", "XP1", "--pack", path}).Code, ExitNothing); // not in that pack
}

} // namespace
