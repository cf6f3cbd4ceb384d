/*
 * Checks that a pack written by WritePack loads back into the database its content describes, and
 * that the writers and readers undo each other. ExpectSameDatabase compares, table by table, a
 * loaded TDataPack with the TPackContent it came from. The remaining tests rebuild a pack byte for
 * byte from loaded sections, load two packs in turn into one TDataPack and decode pictures after
 * each, write the same seed twice, and check the sample pack's section layout and checksum.
 */
#include "Fixtures.h"
#include "TextFuncs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace datapack;

namespace {

// Rows are compared by decoded designator name rather than by code, so the test does not rely on
// which codes the writer gave each name.
std::string Name(const TDataPack& p, int32_t code) { return DecodeDesignator(p.DesignatorStrings.ExpandString(code)); }

void ExpectSameDatabase(const TPackContent& c, const TDataPack& p) {
    EXPECT_EQ(p.DataPackHeader.Created, c.Created);
    EXPECT_EQ(p.DataPackHeader.NoticeText(), c.Notice);
    EXPECT_EQ(p.DataPackHeader.Reserved, c.Reserved);

    // Designators: all of them, each with its basing, in ascending code order.
    ASSERT_EQ(p.Designators.Count, static_cast<int32_t>(c.Tubes.size()));
    // Maps each designator to its index in c.Basings, where -1 means no basing; the loop below
    // looks every loaded name up here.
    std::map<std::string, int> basingOf;
    for (const auto& t : c.Tubes)
        basingOf[t.Designator] = t.Basing;
    for (int32_t i = 0; i < p.Designators.Count; ++i) {
        const std::string name = p.Designators.DesignatorName(i);
        ASSERT_TRUE(basingOf.count(name)) << name;
        const int b = basingOf[name];
        // A tube without a basing must report an empty basing name; base, description and pins are
        // checked only when it has one.
        EXPECT_EQ(p.Designators.BasingName(i), b < 0 ? "" : c.Basings[static_cast<std::size_t>(b)].Name);
        if (b >= 0) {
            const auto& def = c.Basings[static_cast<std::size_t>(b)];
            EXPECT_EQ(p.Designators.BaseName(i), def.Base);
            EXPECT_EQ(p.Designators.BasingDescription(i), def.Description);
            EXPECT_EQ(*p.Designators.Pins(i), std::vector<std::string>(def.Pins.begin(), def.Pins.end()));
        }
        // IndexOfDesignator must invert DesignatorName, and codes must rise strictly, so the
        // entries are sorted by code with no code twice.
        EXPECT_EQ(p.Designators.IndexOfDesignator(name), i);
        if (i > 0) {
            EXPECT_LT(p.Designators.Entries[static_cast<std::size_t>(i - 1)].DesCode,
                      p.Designators.Entries[static_cast<std::size_t>(i)].DesCode);
        }
    }

    // Substitutes as a multiset of (A, B, category).
    std::vector<std::tuple<std::string, std::string, int>> want, got;
    // Both sides are sorted before comparing, so the section may hold pairs in any order, but each
    // pair, repeats included, must appear as often as in the content.
    for (const auto& s : c.Substitutes)
        want.emplace_back(s.A, s.B, s.Category);
    for (const auto& e : p.Substitutes.Entries)
        got.emplace_back(Name(p, e.DesCodeA), Name(p, e.DesCodeB), e.Category);
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);

    // Shared by Ratings and ShortData; unlike substitutes these rows are compared position by
    // position, each cell through CellText for every column the content names.
    auto rows = [&](const auto& table, const std::vector<TPackContent::TRow>& expected,
                    const std::vector<std::string>& columns) {
        EXPECT_EQ(table.ColumnNames, columns);
        ASSERT_EQ(table.Count, static_cast<int32_t>(expected.size()));
        for (std::size_t r = 0; r < expected.size(); ++r) { // rows keep their order
            const auto& e = table.Entries[r];
            EXPECT_EQ(Name(p, e.DesCode), expected[r].Designator);
            for (std::size_t col = 0; col < columns.size(); ++col)
                EXPECT_EQ(table.CellText(e, static_cast<int>(col)), expected[r].Cells[col]);
        }
    };
    rows(p.Ratings, c.Ratings, c.RatingColumns);
    rows(p.ShortData, c.ShortData, c.ShortColumns);

    // Sites are compared by index because sheet entries refer to a site only by SiteIndex.
    ASSERT_EQ(p.Sites.Count, static_cast<int32_t>(c.Sites.size()));
    for (int32_t s = 0; s < p.Sites.Count; ++s) {
        EXPECT_EQ(p.Sites.SiteName(s), c.Sites[static_cast<std::size_t>(s)].Name);
        EXPECT_EQ(p.Sites.SiteUrl(s), c.Sites[static_cast<std::size_t>(s)].Url);
    }
    ASSERT_EQ(p.Sheets.Count, static_cast<int32_t>(c.Sheets.size()));
    for (std::size_t s = 0; s < c.Sheets.size(); ++s) {
        const auto& e = p.Sheets.Entries[s];
        EXPECT_EQ(Name(p, e.DesCode), c.Sheets[s].Designator);
        EXPECT_EQ(e.SiteIndex, c.Sheets[s].Site);
        EXPECT_EQ(p.MiscStrings.ExpandString(e.FormatCode), c.Sheets[s].Format);
        EXPECT_EQ(p.MiscStrings.ExpandString(e.UrlCode), c.Sheets[s].Url);
    }
    // Each bitmap must be found by name and decode to exactly the picture that was written.
    for (const auto& b : c.Bitmaps) {
        TMonoBitmap picture;
        ASSERT_TRUE(p.DecodeBitmap(b.Name, picture)) << b.Name;
        EXPECT_EQ(picture, b.Picture) << b.Name;
    }
}

} // namespace

TEST(RoundTrip, RandomDatabasesSurviveWriteAndLoad) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const TPackContent content = fixtures::RandomContent(seed, 300);
        const TBytes bytes = WritePack(content);
        TDataPack pack;
        std::vector<std::string> stages;
        // The callback gets one stage name per call, and a complete load must report 15 of them.
        const TLoadResult r = LoadDataPack(pack, bytes, [&](const std::string& s) { stages.push_back(s); });
        ASSERT_TRUE(r.Ok) << r.Message;
        EXPECT_EQ(stages.size(), 15u);
        ExpectSameDatabase(content, pack);
    }
}

// Each section is written again from the tables the loader built, and the bitmap store is copied
// as stored.
TEST(RoundTrip, SectionWritersAreExactInversesOfTheReaders) {
    const TBytes bytes = WritePack(fixtures::RandomContent(9, 200));
    const auto pack = fixtures::Load(bytes);
    TSections s;
    s.BasingStrings = WriteStringTable(pack->BasingStrings);
    s.DataStrings = WriteStringTable(pack->DataStrings);
    s.DesignatorStrings = WriteStringTable(pack->DesignatorStrings);
    s.MiscStrings = WriteStringTable(pack->MiscStrings);
    s.Designators = WriteDesignators(pack->Designators);
    s.Substitutes = WriteSubstitutes(pack->Substitutes);
    s.Pinouts = WritePinouts(pack->Basings);
    s.Ratings = WriteRatings(pack->Ratings);
    s.ShortData = WriteShortData(pack->ShortData);
    s.Sites = WriteSites(pack->Sites);
    s.DataSheets = WriteSheets(pack->Sheets);
    s.BitmapEncoding = WriteHuffmanTable(pack->HuffmanTable);
    s.Bitmaps = pack->BitmapStore;
    // Assembling them under the loaded header must give the very bytes WritePack produced, so any
    // writer that drops or reorders a bit fails here.
    EXPECT_EQ(AssemblePack(pack->DataPackHeader, s), bytes);
}

// The decoder is made at the first picture; a second load into the same pack must not leave
// the first pack's decoder in place.
TEST(RoundTrip, ASecondLoadDrawsWithItsOwnCodeTable) {
    // Two seeds give two different contents, each with its own pictures, loaded one after the
    // other into the same pack object.
    const TPackContent first = fixtures::RandomContent(1, 40), second = fixtures::RandomContent(2, 40);
    TDataPack pack;
    ASSERT_TRUE(LoadDataPack(pack, WritePack(first)).Ok);
    TMonoBitmap picture;
    ASSERT_TRUE(pack.DecodeBitmap(first.Bitmaps.back().Name, picture));
    EXPECT_EQ(picture, first.Bitmaps.back().Picture);
    // The second load must leave a non-empty code table, and every picture of the second content
    // must then decode correctly.
    ASSERT_TRUE(LoadDataPack(pack, WritePack(second)).Ok);
    ASSERT_NE(pack.HuffmanTable.size(), 0u);
    for (const auto& b : second.Bitmaps) {
        ASSERT_TRUE(pack.DecodeBitmap(b.Name, picture)) << b.Name;
        EXPECT_EQ(picture, b.Picture) << b.Name;
    }
}

TEST(RoundTrip, WritingIsReproducible) {
    // The same seed and size written twice must give equal bytes, so the output depends on the
    // content alone.
    EXPECT_EQ(WritePack(fixtures::RandomContent(4, 150)), WritePack(fixtures::RandomContent(4, 150)));
}

TEST(RoundTrip, PackLayout) {
    const TBytes bytes = fixtures::SamplePack();
    const auto pack = fixtures::Load(bytes);
    const TDataPackHeader& h = pack->DataPackHeader;
    // The header fills the first 152 bytes; bytes 152 to 159 must be zero padding before the first
    // section at 160.
    EXPECT_EQ(h.BasingStringsOffset, 160);
    EXPECT_TRUE(std::all_of(bytes.begin() + 152, bytes.begin() + 160, [](uint8_t b) { return b == 0; }));
    const int32_t order[] = {h.BasingStringsOffset, h.DataStringsOffset, h.DesignatorStringsOffset,
                             h.MiscStringsOffset,   h.DesignatorsOffset, h.SubstitutesOffset,
                             h.PinoutsOffset,       h.RatingsOffset,     h.ShortDataOffset,
                             h.SitesOffset,         h.DataSheetsOffset,  h.BitmapEncodingOffset,
                             h.BitmapsOffset};
    // The sections must lie in the file in this order.
    EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)));
    // The stored integrity value must equal ComputeChecksum over the whole pack.
    EXPECT_EQ(h.IntegrityValue, ComputeChecksum(bytes));
}
