/*
 * Checks that the loader and the bitmap readers turn damaged packs into errors rather than
 * crashes. Each test starts from the fixture sample pack and damages some bytes. Most tests then
 * call Reseal, so the stored checksum matches again and the damage gets past the integrity check
 * to the table readers. The tests assert the exact message, which tables were filled before the
 * failure, and that the basing link stays unset.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

#include <random>

using namespace datapack;

namespace {

// Rewrites the checksum so that a deliberately damaged pack passes the integrity check.
void Reseal(TBytes& b) {
    // The checksum is kept in bytes 0 to 3, so it is written back there after the damage; any
    // later edit needs another Reseal.
    const uint32_t sum = ComputeChecksum(b);
    std::memcpy(b.data(), &sum, 4);
}

// Writes a 32-bit value in host byte order at a byte offset, used to plant bad header offsets and
// counts.
void SetI32(TBytes& b, std::size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

TLoadResult LoadInto(TDataPack& pack, const TBytes& b) { return LoadDataPack(pack, b); }

} // namespace

TEST(DamagedPack, IntegrityFailureReadsTheHeaderAndNoTable) {
    TBytes b = fixtures::SamplePack();
    // This byte is flipped without resealing, so the stored checksum no longer matches and loading
    // stops at the integrity stage.
    b[200] ^= 0x20;
    TDataPack pack;
    std::vector<std::string> stages;
    const TLoadResult r = LoadDataPack(pack, b, [&](const std::string& s) { stages.push_back(s); });
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "Database fails integrity check");
    EXPECT_EQ(stages, (std::vector<std::string>{"Checking database integrity", "Reading header"}));
    EXPECT_EQ(pack.DataPackHeader.BasingStringsOffset, 160); // the header was read all the same
    // The designator table stays empty, while the basing string count already holds the sample's
    // value.
    EXPECT_EQ(pack.Designators.Count, 0);
    EXPECT_EQ(pack.BasingStrings.Count, 104);
}

TEST(DamagedPack, ClearErrorsAndTheTablesReadBeforeKeepTheirContents) {
    const TBytes good = fixtures::SamplePack();
    const TDataPackHeader h = TDataPackHeader::Parse(good);
    // Each case names the damage, the exact error and whether the designator table was filled
    // before the loader reached the damaged section; offset 4 holds the Basing string table
    // offset, and offset 28 is the pinouts offset.
    const struct {
        const char* what;
        std::function<void(TBytes&)> damage;
        std::string message;
        bool designatorsLoaded;
    } cases[] = {
        {"section offset beyond the pack", [&](TBytes& b) { SetI32(b, 4 * 6 + 4, 1 << 30); },
         "Offset 1073741824 of the pinouts section lies outside the data pack", true},
        {"negative offset", [&](TBytes& b) { SetI32(b, 4, -5); },
         "Offset -5 of the Basing string table lies outside the data pack", false},
        {"string count too large",
         [&](TBytes& b) { SetI32(b, static_cast<std::size_t>(h.MiscStringsOffset), 0x7FFFFFFF); },
         "Misc string table: entry count 2147483647 is larger than the rest of the data pack can hold", false},
        {"BasingBits above 16", [&](TBytes& b) { b[static_cast<std::size_t>(h.DesignatorsOffset) + 6] = 17; },
         "designators section: BasingBits 17 is above 16", false},
        {"too many ratings columns", [&](TBytes& b) { SetI32(b, static_cast<std::size_t>(h.RatingsOffset) + 6, 15); },
         "ratings section: 15 column names, but a row holds only 14", true},
        {"too many short data columns",
         [&](TBytes& b) { SetI32(b, static_cast<std::size_t>(h.ShortDataOffset) + 6, 21); },
         "short data section: 21 column names, but a row holds only 20", true},
        {"huffman count too large",
         [&](TBytes& b) { SetI32(b, static_cast<std::size_t>(h.BitmapEncodingOffset), 1 << 28); },
         "Bitmap encoding section: entry count 268435456 is larger than the rest of the data pack can hold", true},
        {"bitmap store larger than the pack",
         [&](TBytes& b) { SetI32(b, static_cast<std::size_t>(h.BitmapsOffset) + 2, 1 << 24); },
         "Compressed bitmaps section: section size 16777216 does not fit the data pack", true},
    };
    for (const auto& c : cases) {
        TBytes b = good;
        c.damage(b);
        // Resealing lets the integrity check pass, so the failure must come from the section check
        // named in the message.
        Reseal(b);
        TDataPack pack;
        const TLoadResult r = LoadInto(pack, b);
        EXPECT_FALSE(r.Ok) << c.what;
        EXPECT_EQ(r.Message, c.message) << c.what;
        EXPECT_EQ(pack.Designators.Count > 0, c.designatorsLoaded) << c.what;
        EXPECT_EQ(pack.Designators.Basing, nullptr) << c.what; // never linked after a failure
    }
}

TEST(DamagedPack, BitmapRecordsThatRunPastTheStore) {
    const auto pack = fixtures::LoadSample();
    std::vector<uint8_t> store = pack->BitmapStore;
    // The name asked for is held by no record, so the search has to go past the damaged first
    // record.
    store[6] = 250; // the first name now claims 250 bytes
    TMonoBitmap p;
    EXPECT_THROW(DecodeBitmap(pack->HuffmanTable, store, "nothing", p), EDataPackError);
    store = pack->BitmapStore;
    store.resize(store.size() - 3); // the last record's data is cut short
    EXPECT_THROW(ListBitmaps(store), EDataPackError);
}

TEST(DamagedPack, RandomDamageNeverCrashes) {
    // Flip bytes after the header and reseal: loading and then using every table must
    // end either normally or with an EDataPackError, never anything worse.
    const TBytes good = fixtures::SamplePack();
    // The fixed seed makes all 1500 rounds repeatable.
    std::mt19937 rng(12345);
    int failures = 0;
    for (int round = 0; round < 1500; ++round) {
        TBytes b = good;
        // Each round flips 1 to 4 bytes with an XOR value from 1 to 255, never 0, so every chosen
        // byte really changes; bytes 0 to 3 are skipped because Reseal rewrites them.
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int f = 0; f < flips; ++f)
            b[4 + rng() % (b.size() - 4)] ^= static_cast<uint8_t>(1 + rng() % 255);
        // One round in eight also truncates; rng() % (size - 152) is below size - 152, so the pack
        // is always cut shorter but keeps at least 152 bytes.
        if (rng() % 8 == 0) b.resize(152 + rng() % (b.size() - 152));
        Reseal(b);
        TDataPack pack;
        const TLoadResult r = LoadDataPack(pack, b);
        if (!r.Ok) {
            ++failures;
            continue;
        }
        // A pack that loads must still survive every designator name, pin list and bitmap decode;
        // an EDataPackError counts as an accepted failure.
        try {
            for (int32_t i = 0; i < pack.Designators.Count; ++i) {
                pack.Designators.DesignatorName(i);
                pack.Designators.Pins(i);
            }
            for (const auto& rec : ListBitmaps(pack.BitmapStore)) {
                TMonoBitmap p;
                DecodeBitmapRecord(pack.HuffmanTable, pack.BitmapStore, rec, p);
            }
        } catch (const EDataPackError&) {
            ++failures;
        }
    }
    EXPECT_GT(failures, 0); // the damage was real
}
