#include "Fixtures.h"
#include "TubeQueries.h"

#include <gtest/gtest.h>

using namespace datapack;

namespace {
int32_t Code(const TDataPack& p, const std::string& d) { return *DesignatorCode(p, d); }
} // namespace

TEST(Queries, FilterByKeyAndByBasing) {
    const auto pack = fixtures::LoadSample();
    EXPECT_EQ(FilterDesignators(*pack, "12A"), (std::vector<std::string>{"12AT7", "12AU7", "12AX7"}));
    EXPECT_EQ(FilterDesignators(*pack, "").size(), 10u);
    EXPECT_EQ(FilterDesignators(*pack, "6SN7GT"), (std::vector<std::string>{"6SN7-GT"}));
    EXPECT_TRUE(FilterDesignators(*pack, "6SN7GTX").empty());
    EXPECT_EQ(TubesWithBasing(*pack, "9A"),
              (std::vector<std::string>{"12AT7", "12AU7", "12AX7", "7025", "ECC81", "ECC82", "ECC83"}));
}

// What the Find dialog offers while typing: the first designators of the very list the search
// gives, in its order, and the count of the whole list, whatever the limit.
TEST(Queries, MatchesAreTheSearchsListCutShort) {
    const auto pack = fixtures::LoadSample();
    for (const std::string key : {"", "12A", "ECC8", "6SN7GT", "6SN7GTX", "1"})
        for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{1000}}) {
            SCOPED_TRACE("key '" + key + "', limit " + std::to_string(limit));
            const auto all = FilterDesignators(*pack, key);
            const TDesignatorMatches m = MatchDesignators(*pack, key, limit);
            EXPECT_EQ(m.Count, all.size());
            const std::vector<std::string> head(all.begin(),
                                                all.begin() + static_cast<std::ptrdiff_t>(std::min(limit, all.size())));
            EXPECT_EQ(m.First, head);
        }
    // Many matches, few kept.
    auto content = fixtures::SampleContent();
    for (int i = 1; i <= 450; ++i)
        content.Tubes.push_back({"X" + std::to_string(i), -1});
    const auto many = fixtures::Load(WritePack(content));
    const TDesignatorMatches x = MatchDesignators(*many, "X", MaxCompletions);
    EXPECT_EQ(x.Count, 450u);
    ASSERT_EQ(x.First.size(), MaxCompletions);
    EXPECT_EQ(x.First.front(), "X1");
    EXPECT_EQ(x.First.back(), "X" + std::to_string(MaxCompletions));
    EXPECT_EQ(MatchDesignators(*many, "X1", MaxCompletions).Count, 111u); // X1, X10-X19, X100-X199
}

// Each basing is named once per call, not once per tube: the answer stays that of comparing
// every tube's basing name, for every basing, for the empty name (tubes without one) and for
// a name no basing has; a basing no tube uses is never named, so a broken one does no harm.
TEST(Queries, TubesWithBasingAgreeWithEveryTubesBasingName) {
    auto content = fixtures::RandomContent(3, 300);
    content.Basings.push_back({"ZZ9", "Noval", "", {}}); // no tube uses it
    const auto pack = fixtures::Load(WritePack(content));
    std::vector<std::string> names = {"", "no such basing"};
    int unused = -1;
    for (int b = 0; b < pack->Basings.Count; ++b) {
        names.push_back(pack->Basings.Name(b));
        if (names.back() == "ZZ9") unused = b;
    }
    ASSERT_GE(unused, 0);
    pack->Basings.Entries[static_cast<std::size_t>(unused)].NameCode = pack->BasingStrings.Count + 7;
    ASSERT_THROW(pack->Basings.Name(unused), EDataPackError);
    int withoutBasing = 0;
    for (const auto& name : names) {
        if (name == "ZZ9") continue;
        std::vector<std::string> want;
        for (int i = 0; i < pack->Designators.Count; ++i)
            if (pack->Designators.BasingName(i) == name) want.push_back(pack->Designators.DesignatorName(i));
        if (name.empty()) withoutBasing = static_cast<int>(want.size());
        EXPECT_EQ(TubesWithBasing(*pack, name), want) << name;
    }
    EXPECT_GT(withoutBasing, 0);
}

namespace {

// Everything a tube view shows, as lines, to compare two views.
std::vector<std::string> ViewLines(const TTubeView& v) {
    std::vector<std::string> out = {v.Designator, std::to_string(v.Entry), std::to_string(v.DesCode),      v.BasingName,
                                    v.BaseName,   v.Description,           std::to_string(v.SheetsLeftOut)};
    if (v.Pins)
        for (const auto& p : *v.Pins)
            out.push_back("pin " + p);
    for (const auto& s : v.Substitutes)
        out.push_back("sub " + s.Designator + " " + std::to_string(s.Category));
    for (const auto* rows : {&v.Ratings, &v.ShortData})
        for (const auto& row : *rows) {
            std::string line = "row";
            for (const auto& cell : row)
                line += "|" + cell;
            out.push_back(line);
        }
    for (const auto& s : v.Sheets)
        out.push_back("sheet " + s.Relation + "|" + s.Tube + "|" + s.Site + "|" + s.Format + "|" + s.Url + "|" +
                      std::to_string(s.SiteIndex));
    return out;
}

} // namespace

// Through the index (verify shows every tube this way) a tube's view is the one GatherTube
// builds by scanning each table: on random packs, with a tube paired with itself in both
// categories that list data sheets and a pair listed twice.
TEST(Queries, IndexedTubeViewAgreesWithTheScanForEveryTube) {
    for (const unsigned seed : {4u, 5u}) {
        auto content = fixtures::RandomContent(seed, 250);
        const std::string first = content.Tubes[0].Designator;
        content.Substitutes.push_back({first, first, 0});
        content.Substitutes.push_back({first, first, 1});
        content.Substitutes.push_back(content.Substitutes.front());
        const auto pack = fixtures::Load(WritePack(content));
        const TTubeIndex index(*pack);
        int withSheets = 0, withSubstitutes = 0;
        for (int32_t i = 0; i < pack->Designators.Count; ++i) {
            const TTubeView want = GatherTube(*pack, pack->Designators.DesignatorName(i));
            ASSERT_EQ(want.Entry, i);
            EXPECT_EQ(ViewLines(GatherTube(*pack, index, i)), ViewLines(want)) << want.Designator;
            withSheets += want.Sheets.empty() ? 0 : 1;
            withSubstitutes += want.Substitutes.empty() ? 0 : 1;
        }
        EXPECT_GT(withSheets, 20);
        EXPECT_GT(withSubstitutes, 20);
    }
}

TEST(Queries, SubstitutesOnBothSidesIncludingItself) {
    auto content = fixtures::SampleContent();
    content.Substitutes.push_back({"ECC83", "ECC83", 1});
    content.Substitutes.push_back({"7025", "12AX7", 0}); // the same other tube twice gives two rows
    const auto pack = fixtures::Load(WritePack(content));
    const auto subs = SubstitutesOf(*pack, Code(*pack, "12AX7"));
    std::vector<std::pair<std::string, int>> got;
    for (const auto& s : subs)
        got.emplace_back(s.Designator, s.Category);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"12AT7", 1}, {"7025", 0}, {"7025", 0}, {"ECC83", 0}}));
    const auto self = SubstitutesOf(*pack, Code(*pack, "ECC83"));
    ASSERT_EQ(self.size(), 2u);
    EXPECT_EQ(self[1].Designator, "ECC83");
}

TEST(Queries, DataSheetRowsInRelationOrder) {
    auto content = fixtures::SampleContent();
    content.Substitutes.push_back({"ECC83", "ECC83", 1}); // itself, category 1: its own sheets twice more
    content.Substitutes.push_back({"ECC83", "ECC82", 2}); // category 2 adds nothing
    const auto pack = fixtures::Load(WritePack(content));
    std::vector<std::string> got;
    for (const auto& r : SheetRowsOf(*pack, Code(*pack, "12AX7")).Rows)
        got.push_back(r.Relation + "|" + r.Tube + "|" + r.Site + "|" + r.Url);
    EXPECT_EQ(got, (std::vector<std::string>{
                       "This tube|12AX7|frank.pocnet.net|https://frank.pocnet.net/sheets/127/1/12AX7.pdf",
                       "Substitute|ECC83|frank.pocnet.net|https://frank.pocnet.net/sheets/030/e/ECC83.pdf",
                       "Substitute|ECC83|r-type.org|http://www.r-type.org/pdfs/ecc83.pdf",
                   }));
    const auto self = SheetRowsOf(*pack, Code(*pack, "ECC83")).Rows;
    std::vector<std::string> relations;
    for (const auto& r : self)
        relations.push_back(r.Relation + "|" + r.Tube);
    EXPECT_EQ(relations,
              (std::vector<std::string>{"This tube|ECC83", "This tube|ECC83", "Substitute|12AX7",
                                        "Different rating/performance|ECC83", "Different rating/performance|ECC83",
                                        "Different rating/performance|ECC83", "Different rating/performance|ECC83"}));
}

TEST(Queries, GatherTube) {
    const auto pack = fixtures::LoadSample();
    const TTubeView v = GatherTube(*pack, "12AX7");
    EXPECT_EQ(v.BasingName, "9A");
    EXPECT_EQ(v.BaseName, "Noval");
    ASSERT_TRUE(v.Pins.has_value());
    EXPECT_EQ(PinLines(*v.Pins).front(), " 1 = a''");
    EXPECT_EQ(v.Ratings.size(), 2u);
    ASSERT_EQ(v.ShortData.size(), 2u);
    EXPECT_EQ(v.ShortData[0].back(), "100"); // Mu from Ra 62500 and S 1.6
    EXPECT_THROW(GatherTube(*pack, "nonsense"), EDataPackError);
}

TEST(Queries, DatabaseInfoCountsTubesOnce) {
    const auto pack = fixtures::LoadSample();
    const TDatabaseInfo info = DatabaseInfo(*pack);
    EXPECT_EQ(info.Designators, 10);
    EXPECT_EQ(info.WithPinout, 9);
    EXPECT_EQ(info.WithSubs, 8);    // 12AX7 stands in three pairs and counts once
    EXPECT_EQ(info.WithRatings, 3); // 12AX7 has two rows and counts once
    EXPECT_EQ(info.WithShort, 3);
    EXPECT_EQ(info.WithSheets, 3);
    EXPECT_EQ(info.Pinouts, 3);
    EXPECT_EQ(info.SubstituteRecords, 12);
    EXPECT_EQ(info.RatingRecords, 4);
    EXPECT_EQ(info.SheetRecords, 4);
}

TEST(Queries, PercentText) {
    EXPECT_EQ(PercentText(7, 8), "(87.5%)");
    EXPECT_EQ(PercentText(1, 3), "(33.3%)");
    EXPECT_EQ(PercentText(8, 8), "(100.0%)");
    EXPECT_EQ(PercentText(0, 8), "(0.0%)");
    EXPECT_EQ(PercentText(0, 0), "(0.0%)");
    EXPECT_EQ(PercentText(1, 3, ','), "(33,3%)");
}
