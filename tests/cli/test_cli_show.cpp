// zezavo-cli show: the tube display as text and JSON, for every tube of several packs.

#include "CliTestSupport.h"

#include "Compare.h"
#include "Units.h"

namespace {

using namespace zezavocli;
using namespace clitest;

class ShowAgreesWithTheDisplay : public ::testing::TestWithParam<int> {};

// Every tube of a pack: the document holds exactly what GatherTube gathers, ordered as the
// display's lists are (substitutes by designator, ratings by first cell, the rest in table
// order), with the columns that no row fills left out.
TEST_P(ShowAgreesWithTheDisplay, ForEveryTube) {
    TCli cli;
    if (GetParam() != 0)
        cli.Embedded = datapack::WritePack(fixtures::RandomContent(static_cast<unsigned>(GetParam()), 40));
    const auto pack = fixtures::Load(cli.Embedded);
    ASSERT_GT(pack->Designators.Count, 0);
    for (int32_t i = 0; i < pack->Designators.Count; ++i) {
        const std::string d = pack->Designators.DesignatorName(i);
        SCOPED_TRACE(d);
        const auto view = datapack::GatherTube(*pack, d);
        const TValue doc = cli.Json({"show", d});

        EXPECT_EQ(doc["designator"].Text, d);
        EXPECT_EQ(doc["basing"].Text, view.BasingName);
        EXPECT_EQ(doc["base"].Text, view.BaseName);
        EXPECT_EQ(doc["description"].Text, view.Description);
        std::vector<std::string> pinLines;
        for (const auto& p : doc["pins"].Items)
            pinLines.push_back(" " + p["pin"].Text + " = " + p["text"].Text);
        EXPECT_EQ(pinLines, view.Pins ? datapack::PinLines(*view.Pins) : std::vector<std::string>());

        auto subs = view.Substitutes;
        std::stable_sort(subs.begin(), subs.end(),
                         [](const auto& a, const auto& b) { return CaseLess(a.Designator, b.Designator); });
        ASSERT_EQ(doc["substitutes"].Items.size(), subs.size());
        for (std::size_t k = 0; k < subs.size(); ++k) {
            EXPECT_EQ(doc["substitutes"][k]["designator"].Text, subs[k].Designator);
            EXPECT_EQ(doc["substitutes"][k]["category"].Number, subs[k].Category);
            EXPECT_EQ(doc["substitutes"][k]["categoryText"].Text, datapack::SubstituteCategoryText(subs[k].Category));
            // The substitute checked in this tube's socket.
            EXPECT_EQ(doc["substitutes"][k]["verdict"].Text,
                      datapack::VerdictName(datapack::CompareTubes(*pack, d, subs[k].Designator).Verdict));
        }

        auto ratings = view.Ratings;
        std::stable_sort(ratings.begin(), ratings.end(),
                         [](const auto& a, const auto& b) { return CaseLess(a[0], b[0]); });
        ExpectTable(doc["ratings"], pack->Ratings.ColumnNames, ratings, "ratings");
        auto shortCaptions = pack->ShortData.ColumnNames;
        shortCaptions.push_back("Mu");
        ExpectTable(doc["shortData"], shortCaptions, view.ShortData, "short data");

        ASSERT_EQ(doc["sheets"].Items.size(), view.Sheets.size());
        for (std::size_t k = 0; k < view.Sheets.size(); ++k) {
            const auto& s = doc["sheets"][k];
            const auto& e = view.Sheets[k];
            EXPECT_EQ(std::vector<std::string>(
                          {s["relation"].Text, s["tube"].Text, s["site"].Text, s["format"].Text, s["url"].Text}),
                      std::vector<std::string>({e.Relation, e.Tube, e.Site, e.Format, e.Url}));
        }
    }
}

// 0 is the hand-made sample; the others are seeded random packs with self-substitutes,
// duplicate pairs, rows of empty cells and designators with suffixes.
INSTANTIATE_TEST_SUITE_P(Packs, ShowAgreesWithTheDisplay, ::testing::Values(0, 7, 1234));

TEST(Show, TextOfATubeWithEveryKindOfData) {
    TCli cli;
    const TOutcome o = cli.Run({"show", "12AX7"});
    EXPECT_EQ(o.Code, ExitOk);
    EXPECT_EQ(o.Err, "");
    // Ratings sort as text (12.6 before 6.3); Vg2Max, Pg2Max, IkMax and Notes are empty in
    // both rows and left out; Mu is S x Ra / 1000.
    EXPECT_EQ(o.Out, R"(Designator:   12AX7
Basing:       9A
Base:         Noval
Description:  Double triode
Pins:
 1 = a''
 2 = g''
 3 = k''
 4 = h
 5 = h
 6 = a'
 7 = g'
 8 = k'
 9 = hct

Substitutes (3):
  Substitute  Category                          Check
  12AT7       Different ratings or performance  Unknown
  7025        Identical or close                Unknown
  ECC83       Identical or close                Unknown

Ratings (2):
  Vh    Ih    VaMax  VhkMax  PaMax  Cgk  Cak   Cga
  12.6  0.15  300    180     1      1.6  0.46  1.7
  6.3   0.3   300    180     1      1.6  0.46  1.7

Short data (2):
  Class  Va   Vg1  Ia   Ra     S     Mu
  A      250  -2   1.2  62500  1.6   100
  A      100  -1   0.5  80000  1.25  100

Data sheet links (3):
  Relation    Tube   Site              Format  Data sheet URL
  This tube   12AX7  frank.pocnet.net  PDF     https://frank.pocnet.net/sheets/127/1/12AX7.pdf
  Substitute  ECC83  frank.pocnet.net  PDF     https://frank.pocnet.net/sheets/030/e/ECC83.pdf
  Substitute  ECC83  r-type.org        PDF     http://www.r-type.org/pdfs/ecc83.pdf
)");
}

TEST(Show, TextOfATubeWithoutAnyData) {
    TCli cli;
    const TOutcome o = cli.Run({"show", "OA2"});
    EXPECT_EQ(o.Code, ExitOk);
    EXPECT_EQ(o.Out, "Designator:   OA2\n"
                     "Basing:       No basing data available\n"
                     "\nSubstitutes (0): none\n"
                     "\nRatings (0): none\n"
                     "\nShort data (0): none\n"
                     "\nData sheet links (0): none\n");
}

// The designator is matched exactly, as the designator table does; a miss gives the table's
// own message, exit code 1 and nothing on standard output.
TEST(Show, DesignatorsTheTableDoesNotHold) {
    for (const std::string d : {"6XX9", "12ax7", "12AX7 ", "6SN7GT", ""}) {
        SCOPED_TRACE(d);
        TCli cli;
        const auto pack = fixtures::Load(cli.Embedded);
        std::string message;
        try {
            datapack::GatherTube(*pack, d);
        } catch (const std::exception& e) {
            message = e.what();
        }
        if (!d.empty())
            EXPECT_EQ(message, "Unable to find string " + d);
        else
            EXPECT_FALSE(message.empty());
        for (bool json : {false, true}) {
            std::vector<std::string> args = {"show", d};
            if (json) args.push_back("--json");
            const TOutcome o = cli.Run(args);
            EXPECT_EQ(o.Code, ExitNothing);
            EXPECT_EQ(o.Out, "");
            EXPECT_EQ(o.Err, "zezavo-cli: " + message + "\n");
        }
    }
    TCli cli;
    EXPECT_EQ(cli.Run({"show", "6SN7-GT"}).Code, ExitOk); // the display form with its suffix
}

// show --units prints, for each column the pack's two lists have (Mu last), the meaning and
// unit that the column tooltips give; a column the units table does not describe keeps its
// caption and nothing else.
TEST(ShowUnits, TheTableOfThePacksColumns) {
    TCli cli;
    const TOutcome o = cli.Run({"show", "--units"});
    EXPECT_EQ(o.Code, ExitOk) << o.Err;
    EXPECT_EQ(o.Err, "");
    // Whole text for the sample pack: every column named, padded as the tube tables are.
    EXPECT_EQ(o.Out, R"(Ratings columns:
  Column  Meaning                                  Unit
  Vh      heater (filament) voltage                V
  Ih      heater current at Vh                     A
  VaMax   maximum anode voltage                    V
  Vg2Max  maximum screen grid voltage              V
  VhkMax  maximum heater-cathode voltage           V
  PaMax   maximum anode dissipation                W
  Pg2Max  maximum screen grid dissipation          W
  IkMax   maximum cathode current                  mA
  Cgk     input capacitance                        pF
  Cak     output capacitance                       pF
  Cga     grid-anode capacitance                   pF
  Notes   notes, such as per section or push-pull

Short data columns:
  Column  Meaning                                        Unit
  Class   class of operation
  Va      anode voltage                                  V
  Vg2     screen grid voltage                            V
  Vg1     control grid voltage                           V
  Ia      anode current                                  mA
  Ig2     screen grid current                            mA
  Ra      internal (plate) resistance                    ohm
  S       mutual conductance                             mA/V
  Rk      cathode resistor                               ohm
  Zout    load resistance                                ohm
  Pout    output power                                   W
  THD     total harmonic distortion                      %
  RMSin   input voltage, rms                             V
  IRect   rectifier DC output current                    mA
  Cout    rectifier reservoir capacitor                  uF
  RSer    rectifier minimum series resistance per anode  ohm
  Notes   notes, such as per section or push-pull
  Mu      amplification factor, S x Ra / 1000
)");

    // JSON, on a pack whose second ratings column is one the table does not know.
    auto content = fixtures::SampleContent();
    ASSERT_GE(content.RatingColumns.size(), 2u);
    content.RatingColumns[1] = "Ifil";
    cli.Embedded = datapack::WritePack(content);
    const TValue doc = cli.Json({"show", "--units"});
    const auto pack = fixtures::Load(cli.Embedded);
    auto shortColumns = pack->ShortData.ColumnNames;
    shortColumns.push_back("Mu");
    const std::pair<const char*, std::vector<std::string>> lists[] = {{"ratings", pack->Ratings.ColumnNames},
                                                                      {"shortData", shortColumns}};
    for (const auto& [key, columns] : lists) {
        SCOPED_TRACE(key);
        ASSERT_EQ(doc[key].Items.size(), columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const TValue& row = doc[key][i];
            EXPECT_EQ(row["column"].Text, columns[i]);
            const query::TColumnUnit* u = query::UnitOf(columns[i]);
            EXPECT_EQ(row["meaning"].Text, u ? u->Meaning : "") << columns[i];
            EXPECT_EQ(row["unit"].Text, u ? u->Unit : "") << columns[i];
            // The tooltip of that column's caption says the same.
            EXPECT_EQ(query::ColumnTip(columns[i]), row["unit"].Text.empty()
                                                        ? row["meaning"].Text
                                                        : row["meaning"].Text + ", in " + row["unit"].Text);
        }
    }
    EXPECT_EQ(doc["ratings"][1]["column"].Text, "Ifil");
    EXPECT_EQ(doc["ratings"][1]["meaning"].Text, "");
}

TEST(ShowUnits, UsageAndHelp) {
    TCli cli;
    const TOutcome withTube = cli.Run({"show", "12AX7", "--units"});
    EXPECT_EQ(withTube.Code, zezavocli::ExitUsage);
    EXPECT_EQ(withTube.Out, "");
    EXPECT_NE(withTube.Err.find("unexpected argument '12AX7'"), std::string::npos) << withTube.Err;
    EXPECT_EQ(cli.Run({"show", "--units=V"}).Code, zezavocli::ExitUsage);

    for (const auto& args : {std::vector<std::string>{"show", "--help"}, {"help", "show"}, {"--help"}}) {
        const TOutcome help = cli.Run(args);
        EXPECT_EQ(help.Code, ExitOk);
        EXPECT_NE(help.Out.find("show DESIGNATOR|--units"), std::string::npos) << help.Out;
    }
    EXPECT_NE(cli.Run({"show", "--help"}).Out.find("  --units  "), std::string::npos);
}

} // namespace
