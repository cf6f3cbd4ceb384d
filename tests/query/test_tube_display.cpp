// The tube display as both front ends render it: list orders, the columns that show, the
// Pinout texts, where a failing part stops it, and the bound on the data sheet links.

#include "Fixtures.h"
#include "TubeDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace query;

namespace {

std::vector<std::string> VisibleCaptions(const TTable& t) {
    std::vector<std::string> out;
    for (std::size_t c : t.VisibleColumns())
        out.push_back(t.Captions[c]);
    return out;
}

// The data sheet list as it was gathered before the index: every substitutes entry scans the
// whole data sheet table. The reference the indexed gathering must agree with row for row.
std::vector<std::string> SheetsByScanning(const datapack::TDataPack& pack, int32_t desCode) {
    std::vector<std::string> out;
    auto add = [&](const std::string& relation, int32_t code) {
        for (const auto& s : pack.Sheets.Entries)
            if (s.DesCode == code)
                out.push_back(relation + "|" +
                              datapack::DecodeDesignator(pack.DesignatorStrings.ExpandString(s.DesCode)) + "|" +
                              pack.Sites.SiteName(s.SiteIndex) + "|" + pack.MiscStrings.ExpandString(s.UrlCode));
    };
    add("This tube", desCode);
    for (int category : {0, 1})
        for (const auto& e : pack.Substitutes.Entries) {
            if (e.Category != category) continue;
            const std::string relation = category == 0 ? "Substitute" : "Different rating/performance";
            if (e.DesCodeA == desCode) add(relation, e.DesCodeB);
            if (e.DesCodeB == desCode) add(relation, e.DesCodeA);
        }
    return out;
}

std::vector<std::string> SheetTexts(const std::vector<datapack::TSheetRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.Relation + "|" + r.Tube + "|" + r.Site + "|" + r.Url);
    return out;
}

} // namespace

TEST(TubeDisplay, ATubeWithEveryKindOfData) {
    const auto pack = fixtures::LoadSample();
    const TTubeDisplay d = TubeDisplay(*pack, "12AX7");
    EXPECT_FALSE(d.Failed());

    EXPECT_EQ(d.Pinout.BasingCaption(), "9A");
    EXPECT_EQ(d.Pinout.BaseName, "Noval");
    EXPECT_EQ(d.Pinout.Description, "Double triode");
    const auto lines = d.Pinout.PinLines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines.front(), " 1 = a''");
    EXPECT_EQ(lines.back(), " 9 = hct");

    // Sorted by designator; the table order is ECC83, 7025, 12AT7.
    std::vector<std::string> subs;
    for (const auto& s : d.Substitutes)
        subs.push_back(s.Designator + "|" + s.CategoryText);
    EXPECT_EQ(subs, (std::vector<std::string>{"12AT7|Different ratings or performance", "7025|Identical or close",
                                              "ECC83|Identical or close"}));

    // Ratings sort as text by their first cell (12.6 before 6.3); the columns no row fills
    // are hidden, but stay in the table with their cells.
    ASSERT_EQ(d.Ratings.Rows.size(), 2u);
    EXPECT_EQ(d.Ratings.Rows[0][0], "12.6");
    EXPECT_EQ(d.Ratings.Captions, pack->Ratings.ColumnNames);
    EXPECT_EQ(VisibleCaptions(d.Ratings),
              (std::vector<std::string>{"Vh", "Ih", "VaMax", "VhkMax", "PaMax", "Cgk", "Cak", "Cga"}));
    for (const auto& row : d.Ratings.Rows)
        EXPECT_EQ(row.size(), d.Ratings.Captions.size());

    // Short data in table order with Mu last.
    EXPECT_EQ(d.ShortData.Captions.back(), "Mu");
    EXPECT_EQ(VisibleCaptions(d.ShortData), (std::vector<std::string>{"Class", "Va", "Vg1", "Ia", "Ra", "S", "Mu"}));
    EXPECT_EQ(d.ShortData.Rows[0][1], "250");
    EXPECT_EQ(d.ShortData.Rows[0].back(), "100");

    EXPECT_EQ(SheetTexts(d.Sheets), SheetsByScanning(*pack, d.DesCode));
    EXPECT_EQ(d.SheetsLeftOut, 0);
}

TEST(TubeDisplay, ATubeWithoutAnyData) {
    const auto pack = fixtures::LoadSample();
    const TTubeDisplay d = TubeDisplay(*pack, "OA2");
    EXPECT_FALSE(d.Pinout.HasBasing);
    EXPECT_EQ(d.Pinout.BasingCaption(), "No basing data available");
    EXPECT_TRUE(d.Pinout.PinLines().empty());
    EXPECT_TRUE(d.Substitutes.empty());
    for (const TTable* t : {&d.Ratings, &d.ShortData}) {
        EXPECT_TRUE(t->Rows.empty());
        EXPECT_FALSE(t->Captions.empty());
        EXPECT_TRUE(t->VisibleColumns().empty()); // not even the captions show
    }
    EXPECT_TRUE(d.Sheets.empty());
}

// An unknown designator fails at once; a part that fails keeps the parts before it, leaves
// the ones after it empty and hands its error on.
TEST(TubeDisplay, Failures) {
    const auto pack = fixtures::LoadSample();
    EXPECT_THROW(TubeDisplay(*pack, "12ax7"), datapack::EDataPackError);

    auto content = fixtures::SampleContent();
    for (auto& name : content.ShortColumns)
        if (name == "S") name = "gm";
    const auto noS = fixtures::Load(datapack::WritePack(content));
    const TTubeDisplay d = TubeDisplay(*noS, "12AX7");
    EXPECT_EQ(d.FailedPart, TDisplayPart::ShortData);
    EXPECT_EQ(d.Substitutes.size(), 3u);
    EXPECT_EQ(d.Ratings.Rows.size(), 2u);
    EXPECT_TRUE(d.ShortData.Rows.empty());
    EXPECT_TRUE(d.Sheets.empty());
    try {
        d.RethrowFailure();
        ADD_FAILURE() << "no error kept";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Column S not found");
    }
    // A tube without short data rows never needs the column.
    EXPECT_FALSE(TubeDisplay(*noS, "OA2").Failed());
}

// The indexed gathering gives the rows the scan of every substitute gave, in the same order,
// on packs with self-substitutes, duplicate pairs and tubes with many links.
TEST(SheetRows, SameRowsAsScanningForEverySubstitute) {
    for (unsigned seed : {3u, 7u, 1234u}) {
        SCOPED_TRACE(seed);
        auto content = fixtures::RandomContent(seed, 40);
        content.Substitutes.push_back({content.Tubes[0].Designator, content.Tubes[0].Designator, 0});
        content.Substitutes.push_back({content.Tubes[1].Designator, content.Tubes[0].Designator, 1});
        const auto pack = fixtures::Load(datapack::WritePack(content));
        int withSubstituteRows = 0;
        for (int32_t i = 0; i < pack->Designators.Count; ++i) {
            const int32_t code = pack->Designators.Entries[static_cast<std::size_t>(i)].DesCode;
            const auto expected = SheetsByScanning(*pack, code);
            const datapack::TSheetRows got = datapack::SheetRowsOf(*pack, code);
            ASSERT_EQ(SheetTexts(got.Rows), expected) << pack->Designators.DesignatorName(i);
            EXPECT_EQ(got.LeftOut, 0);
            withSubstituteRows += std::count_if(got.Rows.begin(), got.Rows.end(),
                                                [](const auto& r) { return r.Relation != "This tube"; }) > 0;
        }
        EXPECT_GT(withSubstituteRows, 0); // the comparison saw substitutes' links
    }
}

// A tube listed as its own substitute many times, with many links: the list is the product of
// the two. It stops at the bound, counts the rest, and the rows it keeps are the first ones.
TEST(SheetRows, BoundedWhereTheProductOfTwoTablesWouldBeHuge) {
    auto content = fixtures::SampleContent();
    constexpr int Pairs = 60, Links = 100;
    for (int k = 0; k < Pairs; ++k)
        content.Substitutes.push_back({"OA2", "OA2", 0});
    for (int k = 0; k < Links; ++k)
        content.Sheets.push_back({"OA2", 0, "PDF", "https://frank.pocnet.net/oa2/" + std::to_string(k) + ".pdf"});
    const auto pack = fixtures::Load(datapack::WritePack(content));
    const int32_t code = *datapack::DesignatorCode(*pack, "OA2");

    const int64_t total = Links + 2 * Pairs * Links; // own links, then each side of each pair
    ASSERT_GT(total, static_cast<int64_t>(datapack::MaxSheetRows));
    const datapack::TSheetRows rows = datapack::SheetRowsOf(*pack, code);
    EXPECT_EQ(rows.Rows.size(), datapack::MaxSheetRows);
    EXPECT_EQ(rows.LeftOut, total - static_cast<int64_t>(datapack::MaxSheetRows));
    EXPECT_EQ(rows.Rows[Links - 1].Relation, "This tube");
    EXPECT_EQ(rows.Rows[Links].Relation, "Substitute");
    EXPECT_EQ(rows.Rows[Links].Url, "https://frank.pocnet.net/oa2/0.pdf");

    const TTubeDisplay d = TubeDisplay(*pack, "OA2");
    EXPECT_EQ(d.Sheets.size(), datapack::MaxSheetRows);
    EXPECT_EQ(d.SheetsLeftOut, rows.LeftOut);
    EXPECT_EQ(SheetsLeftOutText(d.SheetsLeftOut), "2100 more data sheet links not listed");
    EXPECT_EQ(SheetsLeftOutText(1), "1 more data sheet link not listed");
    EXPECT_EQ(SheetsLeftOutText(0), "");

    // A small limit, as `open N` asks for: the first N rows, the rest counted.
    const datapack::TSheetRows first = datapack::SheetRowsOf(*pack, code, 3);
    ASSERT_EQ(first.Rows.size(), 3u);
    EXPECT_EQ(first.Rows[2].Url, rows.Rows[2].Url);
    EXPECT_EQ(first.LeftOut, total - 3);
}
