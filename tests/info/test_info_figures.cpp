// The figures of the database information summary on a pack built to show the traps:
// tubes named by several rows, on both sides of substitute pairs, kinds of data that
// every tube has and that none has.

#include "Fixtures.h"
#include "TubeQueries.h"

#include <gtest/gtest.h>

namespace {

using datapack::TPackContent;

TPackContent TrapContent() {
    TPackContent c;
    c.Created = 45000.5;
    c.Basings.push_back({"9A", "Noval", "Double triode", {}});
    c.Basings.push_back({"8BD", "Octal", "", {}});
    c.Tubes = {{"ECC81", 0}, {"ECC82", 0}, {"ECC83", 0}, {"6SN7", 1}};
    c.Substitutes = {
        {"ECC81", "ECC82", 0}, // ECC81 on side A ...
        {"ECC83", "ECC81", 1}, // ... and on side B
        {"ECC81", "ECC82", 1}, // the same pair once more
        {"6SN7", "6SN7", 2},   // a tube paired with itself
    };
    const std::vector<std::string> ratings(c.RatingColumns.size(), "1");
    c.Ratings = {{"ECC81", ratings}, {"ECC81", ratings}, {"ECC81", ratings}};
    c.Sites = {{"frank.pocnet.net", "https://frank.pocnet.net/"}};
    c.Sheets = {{"ECC82", 0, "PDF", "https://frank.pocnet.net/sheets/010/e/ECC82.pdf"},
                {"ECC82", 0, "PDF", "https://frank.pocnet.net/sheets/010/e/ECC82.pdf"},
                {"ECC83", 0, "PDF", "https://frank.pocnet.net/sheets/030/e/ECC83.pdf"}};
    return c;
}

TEST(InfoFigures, EachTubeCountsOnceHoweverManyRowsNameIt) {
    const auto pack = fixtures::Load(datapack::WritePack(TrapContent()));
    const datapack::TDatabaseInfo info = datapack::DatabaseInfo(*pack);

    EXPECT_DOUBLE_EQ(info.Created, 45000.5);
    EXPECT_EQ(info.Designators, 4);
    EXPECT_EQ(info.WithPinout, 4);
    EXPECT_EQ(info.WithSubs, 4);    // ECC81 on both sides and twice, 6SN7 on both sides of one pair
    EXPECT_EQ(info.WithRatings, 1); // three rows, one tube
    EXPECT_EQ(info.WithShort, 0);
    EXPECT_EQ(info.WithSheets, 2); // ECC82 twice, ECC83 once
    EXPECT_EQ(info.Pinouts, 2);
    EXPECT_EQ(info.SubstituteRecords, 8); // each pair counts for both of its tubes
    EXPECT_EQ(info.RatingRecords, 3);
    EXPECT_EQ(info.ShortRecords, 0);
    EXPECT_EQ(info.SheetRecords, 3);

    EXPECT_EQ(datapack::PercentText(info.WithPinout, info.Designators), "(100.0%)");
    EXPECT_EQ(datapack::PercentText(info.WithSubs, info.Designators), "(100.0%)");
    EXPECT_EQ(datapack::PercentText(info.WithRatings, info.Designators), "(25.0%)");
    EXPECT_EQ(datapack::PercentText(info.WithShort, info.Designators), "(0.0%)");
    EXPECT_EQ(datapack::PercentText(info.WithSheets, info.Designators, ','), "(50,0%)");
}

TEST(InfoFigures, TubesWithoutBasingAreNotCountedAsPinout) {
    TPackContent c = TrapContent();
    c.Tubes[1].Basing = -1;
    c.Tubes[3].Basing = -1;
    const auto pack = fixtures::Load(datapack::WritePack(c));
    const datapack::TDatabaseInfo info = datapack::DatabaseInfo(*pack);
    EXPECT_EQ(info.WithPinout, 2);
    EXPECT_EQ(info.Pinouts, 2); // the basings stay in the table whether used or not
    EXPECT_EQ(datapack::PercentText(info.WithPinout, info.Designators), "(50.0%)");
}

TEST(InfoFigures, EmptyPackHasNoShareToDivide) {
    TPackContent c;
    const auto pack = fixtures::Load(datapack::WritePack(c));
    const datapack::TDatabaseInfo info = datapack::DatabaseInfo(*pack);
    EXPECT_EQ(info.Designators, 0);
    EXPECT_EQ(info.WithSubs, 0);
    EXPECT_EQ(datapack::PercentText(info.WithPinout, info.Designators), "(0.0%)");
}

} // namespace
