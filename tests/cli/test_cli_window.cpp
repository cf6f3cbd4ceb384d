// The command line's `show` and the window's ShowTube, side by side on the same packs: every
// visible text of the tube display must be in the command's document, in the same order.

#include "CliCommands.h"
#include "Fixtures.h"
#include "MiniJson.h"
#include "fTubedata.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using minijson::TValue;

// Converts a Qt string so it can be compared with the command's std::string texts.
std::string S(const QString& q) { return q.toStdString(); }

// The captions and cell texts of a list view, limited to its visible columns.
struct TShownList {
    std::vector<std::string> Captions;
    std::vector<std::vector<std::string>> Rows;
};

// The columns a list view shows (width above 0) and the rows' texts in those columns.
TShownList Shown(const QTreeWidget* view) {
    TShownList s;
    std::vector<int> visible;
    for (int c = 0; c < view->columnCount(); ++c)
        if (view->columnWidth(c) > 0 && !view->isColumnHidden(c)) {
            visible.push_back(c);
            s.Captions.push_back(S(view->headerItem()->text(c)));
        }
    for (int r = 0; r < view->topLevelItemCount(); ++r) {
        auto& row = s.Rows.emplace_back();
        for (int c : visible)
            row.push_back(S(view->topLevelItem(r)->text(c)));
    }
    return s;
}

// Turns a JSON array of rows into cell strings, so they compare directly with Shown's Rows.
std::vector<std::vector<std::string>> JsonRows(const TValue& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows.Items)
        out.push_back(r.Strings());
    return out;
}

class CliAgreesWithTheWindow : public ::testing::TestWithParam<unsigned> {};

// For each tube, the frame shows it and the command prints its JSON from the same pack bytes.
// Every label, the pin memo and each list view must then match the document.
TEST_P(CliAgreesWithTheWindow, OnEveryTube) {
    const datapack::TBytes bytes =
        GetParam() == 0 ? fixtures::SamplePack() : datapack::WritePack(fixtures::RandomContent(GetParam(), 40));
    const auto pack = fixtures::Load(bytes);
    TframeTubedata frame(*pack);
    // SetupColumns runs once, before any tube is shown, so the list views have their columns when
    // ShowTube fills them.
    frame.SetupColumns();
    frame.resize(900, 600);
    auto* labType = frame.findChild<QLabel*>("labType");
    auto* labPinout = frame.findChild<QLabel*>("labPinout");
    auto* labDesc = frame.findChild<QLabel*>("labDesc");
    auto* memPinout = frame.findChild<QPlainTextEdit*>("memPinout");
    auto* lvwSubs = frame.findChild<QTreeWidget*>("lvwSubs");
    auto* lvwRatings = frame.findChild<QTreeWidget*>("lvwRatings");
    auto* lvwShort = frame.findChild<QTreeWidget*>("lvwShort");
    auto* lvwSheets = frame.findChild<QTreeWidget*>("lvwSheets");
    // The widgets are found by object name. Asserting them first stops a missing one from being
    // dereferenced as null.
    ASSERT_TRUE(labType && labPinout && labDesc && memPinout && lvwSubs && lvwRatings && lvwShort && lvwSheets);

    zezavocli::TEnvironment env;
    // The command reads the same bytes the frame was built from, so both sides see the same pack.
    env.EmbeddedPack = bytes;
    int withEverything = 0;
    for (int32_t i = 0; i < pack->Designators.Count; ++i) {
        const std::string d = pack->Designators.DesignatorName(i);
        SCOPED_TRACE(d);
        frame.ShowTube(QString::fromStdString(d));
        std::ostringstream out, err;
        ASSERT_EQ(zezavocli::Run({"show", d, "--json"}, out, err, env), zezavocli::ExitOk) << err.str();
        const TValue doc = minijson::Parse(out.str());

        EXPECT_EQ(S(labType->text()), doc["designator"].Text);
        const std::string basing = doc["basing"].Text;
        // The JSON leaves basing empty where the window shows its placeholder text.
        EXPECT_EQ(S(labPinout->text()), basing.empty() ? "No basing data available" : basing);
        EXPECT_EQ(S(labDesc->text()), doc["description"].Text);
        std::string pins;
        for (const auto& p : doc["pins"].Items)
            pins += (pins.empty() ? "" : "\n") + (" " + p["pin"].Text + " = " + p["text"].Text);
        EXPECT_EQ(S(memPinout->toPlainText()), pins);

        const TShownList subs = Shown(lvwSubs);
        // The window lists only designator and category, so the JSON's check verdict is not
        // compared here.
        EXPECT_EQ(subs.Captions, std::vector<std::string>({"Substitute", "Category"}));
        std::vector<std::vector<std::string>> cliSubs;
        for (const auto& s : doc["substitutes"].Items)
            cliSubs.push_back({s["designator"].Text, s["categoryText"].Text});
        EXPECT_EQ(subs.Rows, cliSubs);

        const TShownList ratings = Shown(lvwRatings);
        EXPECT_EQ(ratings.Captions, doc["ratings"]["columns"].Strings());
        EXPECT_EQ(ratings.Rows, JsonRows(doc["ratings"]["rows"]));
        const TShownList shortData = Shown(lvwShort);
        EXPECT_EQ(shortData.Captions, doc["shortData"]["columns"].Strings());
        EXPECT_EQ(shortData.Rows, JsonRows(doc["shortData"]["rows"]));

        const TShownList sheets = Shown(lvwSheets);
        std::vector<std::vector<std::string>> cliSheets;
        for (const auto& s : doc["sheets"].Items)
            cliSheets.push_back({s["relation"].Text, s["tube"].Text, s["site"].Text, s["format"].Text, s["url"].Text});
        EXPECT_EQ(sheets.Rows, cliSheets);

        // A tube counts only if its basing and all four lists are non-empty.
        if (!basing.empty() && !cliSubs.empty() && !ratings.Rows.empty() && !shortData.Rows.empty() && !cliSheets.empty())
            ++withEverything;
    }
    // The comparison means little unless some tube fills every tab.
    EXPECT_GT(withEverything, 0);
}

// 0 selects the hand-made sample; the other values seed random packs.
INSTANTIATE_TEST_SUITE_P(Packs, CliAgreesWithTheWindow, ::testing::Values(0u, 7u, 1234u));

} // namespace

// The tests have their own main, because a QApplication must exist before any widget is created.
int main(int argc, char** argv) {
    // Discovery runs this program too, so it must not need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
