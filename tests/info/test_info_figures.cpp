// The figures of the database information summary on a pack built to show the traps:
// tubes named by several rows, on both sides of substitute pairs, kinds of data that
// every tube has and that none has.

#include "Fixtures.h"
#include "TubeQueries.h"

#include <gtest/gtest.h>

namespace {

using datapack::TPackContent;
using fixtures::TrapContent;

TEST(InfoFigures, EachTubeCountsOnceHoweverManyRowsNameIt) {
    const auto pack = fixtures::Load(datapack::WritePack(TrapContent()));
    const datapack::TDatabaseInfo info = datapack::DatabaseInfo(*pack);

    EXPECT_DOUBLE_EQ(info.Created, 36526.75);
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
