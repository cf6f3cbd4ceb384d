#include "Fixtures.h"
#include "TextFuncs.h"

#include <gtest/gtest.h>

using namespace datapack;

TEST(Substitutes, HeaderBitRepeatsTheFirstTube) {
    // Three pairs: (h=0b100: same first tube, even for the first pair), then a step of 5.
    TBytes section = {3, 0, 0, 0, /*StepBits*/ 4, /*CodeBits*/ 6};
    TBitWriter bits(section);
    bits.WriteBits(4 | 2, 3); // category 2, same first tube: DesCodeA stays 0
    bits.WriteBits(33, 6);
    bits.WriteBits(1, 3); // category 1, explicit step
    bits.WriteBits(5, 4);
    bits.WriteBits(7, 6);
    bits.WriteBits(4 | 3, 3); // category 3, same first tube as before
    bits.WriteBits(9, 6);
    bits.Flush();
    TSubReadStream s(section);
    TSubs subs;
    subs.LoadFromStream(s);
    ASSERT_EQ(subs.Count, 3);
    EXPECT_EQ(subs.Entries[0].DesCodeA, 0);
    EXPECT_EQ(subs.Entries[0].DesCodeB, 33);
    EXPECT_EQ(subs.Entries[0].Category, 2);
    EXPECT_EQ(subs.Entries[1].DesCodeA, 5);
    EXPECT_EQ(subs.Entries[1].Category, 1);
    EXPECT_EQ(subs.Entries[2].DesCodeA, 5);
    EXPECT_EQ(subs.Entries[2].DesCodeB, 9);
    EXPECT_EQ(subs.Entries[2].Category, 3);
}

TEST(ValueTables, DefaultsThenTheSectionsColumns) {
    TStringTab strings;
    TRatings ratings(strings);
    TShort shortData(strings);
    EXPECT_EQ(ratings.ColumnCount(), 12);
    EXPECT_EQ(shortData.ColumnCount(), 17);
    EXPECT_EQ(ratings.ColumnNames.front(), "Vh");
    EXPECT_EQ(shortData.ColumnNames.back(), "Notes");

    // Two columns only: a row reads two flags, and the other slots stay 0.
    TBytes section = {1, 0, 0, 0, /*CodeBits*/ 3, /*ValueBits*/ 7, 2, 0, 0, 0};
    for (char c : std::string("Vh\nIh\n"))
        section.push_back(static_cast<uint8_t>(c));
    TBitWriter bits(section);
    bits.WriteBits(5, 3);    // DesCode
    bits.WriteBits(0, 1);    // Vh empty
    bits.WriteBits(1, 1);    // Ih present
    bits.WriteBits(41, 7);   // root code of "A"
    bits.WriteBits(0x7F, 7); // what follows belongs to no row
    bits.Flush();
    TSubReadStream s(section);
    ratings.LoadFromStream(s);
    EXPECT_EQ(ratings.ColumnNames, (std::vector<std::string>{"Vh", "Ih"}));
    ASSERT_EQ(ratings.Count, 1);
    const auto& row = ratings.Entries[0];
    EXPECT_EQ(row.DesCode, 5);
    EXPECT_EQ(ratings.CellText(row, 0), "");
    EXPECT_EQ(ratings.CellText(row, 1), "A");
    for (int slot = 2; slot < 14; ++slot)
        EXPECT_EQ(row.Values[static_cast<std::size_t>(slot)], 0);
    EXPECT_EQ(ratings.ColumnIndex("ih"), 1);
    EXPECT_EQ(ratings.ColumnIndex("Ra"), -1);
}

TEST(ValueTables, SeveralRowsOfOneTubeInSectionOrder) {
    const auto pack = fixtures::LoadSample();
    const int32_t code =
        pack->Designators.Entries[static_cast<std::size_t>(pack->Designators.IndexOfDesignator("12AX7"))].DesCode;
    std::vector<std::string> vh;
    for (const auto& e : pack->Ratings.Entries)
        if (e.DesCode == code) vh.push_back(pack->Ratings.CellText(e, 0));
    EXPECT_EQ(vh, (std::vector<std::string>{"12.6", "6.3"}));
}

TEST(Sites, NameUsesTheLowEightBitsOfTheNumber) {
    const auto pack = fixtures::LoadSample();
    EXPECT_EQ(pack->Sites.SiteName(1), "r-type.org");
    EXPECT_EQ(pack->Sites.SiteName(256 + 1), "r-type.org");
    EXPECT_EQ(pack->Sites.SiteUrl(0), "https://frank.pocnet.net/");
    EXPECT_THROW(pack->Sites.SiteName(2), EDataPackError);
}
