#include "Bitmaps.h"
#include "Fixtures.h"
#include "HostilePacks.h"
#include "Writer.h"

#include <gtest/gtest.h>

#include <cstring>

#include <random>

using namespace datapack;
using fixtures::ErrorOf;

namespace {

// A complete prefix code: "0" = 1 pixel, "10" = 2, "110" = 0, "111" = 8 (bit strings in reading order).
// Code values hold the first bit in bit 0.
const std::vector<THuffmanEntry> Table = {{0b0, 1, 1}, {0b01, 2, 2}, {0b011, 3, 0}, {0b111, 3, 8}};

struct TRecord {
    std::string Name;
    uint16_t Width, Height;
    std::vector<std::string> Codes; // bit strings, one per run
};

TBytes Store(const std::vector<TRecord>& records) {
    TBytes s = {static_cast<uint8_t>(records.size()), 0, 0, 0, 0, 0};
    for (const auto& r : records) {
        TBytes data;
        uint32_t acc = 0;
        int used = 0;
        for (const auto& code : r.Codes)
            for (char bit : code) {
                if (bit == '1') acc |= 1u << used;
                if (++used == 8) {
                    data.push_back(static_cast<uint8_t>(acc));
                    acc = 0;
                    used = 0;
                }
            }
        if (used) data.push_back(static_cast<uint8_t>(acc));
        s.push_back(static_cast<uint8_t>(r.Name.size()));
        s.insert(s.end(), r.Name.begin(), r.Name.end());
        for (uint16_t v :
             {static_cast<uint16_t>(data.size()), static_cast<uint16_t>(r.Codes.size()), r.Width, r.Height}) {
            s.push_back(static_cast<uint8_t>(v));
            s.push_back(static_cast<uint8_t>(v >> 8));
        }
        s.insert(s.end(), data.begin(), data.end());
    }
    const auto size = static_cast<int32_t>(s.size());
    std::memcpy(s.data() + 2, &size, 4);
    return s;
}

std::vector<std::string> Rows(const TMonoBitmap& p) {
    std::vector<std::string> rows;
    for (int y = 0; y < p.Height; ++y) {
        std::string row;
        for (int x = 0; x < p.Width; ++x)
            row += p.Black(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TMonoBitmap Decode(const TRecord& r, const std::vector<THuffmanEntry>& table = Table) {
    const TBytes store = Store({r});
    TMonoBitmap p;
    EXPECT_TRUE(DecodeBitmap(table, store, r.Name, p));
    return p;
}

} // namespace

TEST(HuffmanTable, SortedShortestFirstAndStable) {
    // Four 7-byte records: Code (4 bytes), Length, RunLength (2 bytes); lengths 3, 1, 2, 3.
    const TBytes section = {4, 0, 0, 0,           //
                            3, 0, 0, 0, 3, 0, 0,  // "110" -> 0
                            0, 0, 0, 0, 1, 1, 0,  // "0" -> 1
                            1, 0, 0, 0, 2, 2, 0,  // "10" -> 2
                            7, 0, 0, 0, 3, 8, 0}; // "111" -> 8
    TSubReadStream s(section);
    const auto table = LoadHuffmanTable(s);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].Length, 1);
    EXPECT_EQ(table[1].Length, 2);
    EXPECT_EQ(table[2].Code, 3u); // equal lengths keep their section order
    EXPECT_EQ(table[3].Code, 7u);
}

TEST(DecodeBitmap, RunsDeltasAndPixelLayout) {
    const struct {
        const char* what;
        TRecord record;
        std::vector<std::string> picture;
    } cases[] = {
        {"first run of length 0 starts with black", {"a", 2, 1, {"110", "10"}}, {"##"}},
        {"runs wrap onto the next row", {"b", 3, 2, {"0", "10", "0", "0"}}, {".##", "..#"}},
        {"one delta pixel blackens its column", {"c", 3, 3, {"0", "0"}}, {".#.", ".#.", ".#."}},
        {"unreached part of a row keeps the row above", {"d", 4, 2, {"10", "10", "0", "0"}}, {"..##", ".###"}},
        {"a run that ends on the last pixel", {"e", 2, 2, {"0", "0", "10"}}, {".#", ".#"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(Decode(c.record)), c.picture) << c.what;

    const TMonoBitmap nine = Decode({"f", 9, 1, {"111", "0"}});
    EXPECT_EQ(nine.Bits, (std::vector<uint8_t>{0x00, 0x80})); // pixel 8 is bit 7 of the second byte
}

TEST(DecodeBitmap, NamesIgnoreAsciiCase) {
    const TBytes store = Store({{"Noval", 2, 1, {"0"}}, {"octal", 1, 1, {}}});
    TMonoBitmap p;
    EXPECT_TRUE(DecodeBitmap(Table, store, "NOVAL", p));
    EXPECT_EQ(p.Width, 2);
    EXPECT_TRUE(DecodeBitmap(Table, store, "Octal", p));
    EXPECT_EQ(p.Width, 1);
}

TEST(DecodeBitmap, SizeLimitsAndErrorsLeaveTheTargetAlone) {
    TMonoBitmap big;
    EXPECT_TRUE(DecodeBitmap(Table, Store({{"max", 500, 500, {}}}), "max", big));
    EXPECT_EQ(big.Width, 500);
    EXPECT_EQ(big.Height, 500);

    const TMonoBitmap before = fixtures::RingPicture(7, 5);
    const struct {
        TRecord record;
        std::vector<THuffmanEntry> table;
        std::string error;
    } failures[] = {
        {{"wide", 501, 1, {}},
         Table,
         "This version of the software is not capable of handling the size of bitmaps in the data pack"},
        {{"tall", 1, 501, {}},
         Table,
         "This version of the software is not capable of handling the size of bitmaps in the data pack"},
        {{"over", 2, 2, {"0", "0", "10", "0"}}, Table, "Bitmap overflow error"},
        {{"nocode", 2, 2, {"111"}}, {Table[0], Table[1], Table[2]}, "Error with bitmaps in data pack"},
    };
    for (const auto& f : failures) {
        TMonoBitmap target = before;
        const TBytes store = Store({f.record});
        EXPECT_EQ(ErrorOf([&] { DecodeBitmap(f.table, store, f.record.Name, target); }), f.error) << f.record.Name;
        EXPECT_EQ(target, before);
    }
    TMonoBitmap target = before;
    EXPECT_FALSE(DecodeBitmap(Table, Store({{"x", 1, 1, {}}}), "y", target));
    EXPECT_EQ(target, before);
}

TEST(EncodeBitmaps, EveryPictureDecodesToItself) {
    std::mt19937 rng(7);
    std::vector<TNamedBitmap> pictures;
    pictures.push_back({"ring", fixtures::RingPicture(300, 280)});
    TMonoBitmap stripes; // every delta pixel is 1: one run of 250000, split into pieces a code can say
    stripes.Resize(500, 500);
    for (int y = 0; y < 500; y += 2)
        for (int x = 0; x < 500; ++x)
            stripes.SetBlack(x, y, true);
    pictures.push_back({"stripes", stripes});
    TMonoBitmap noise;
    noise.Resize(123, 45);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 123; ++x)
            noise.SetBlack(x, y, rng() % 3 == 0);
    pictures.push_back({"noise", noise});
    pictures.push_back({"empty", TMonoBitmap{}});

    const TEncodedBitmaps encoded = EncodeBitmaps(pictures);
    for (const auto& e : encoded.Table)
        EXPECT_LE(e.Length, layout::MaxBitmapCodeLength);
    for (const auto& p : pictures) {
        TMonoBitmap back;
        ASSERT_TRUE(DecodeBitmap(encoded.Table, encoded.Store, p.Name, back)) << p.Name;
        EXPECT_EQ(back, p.Picture) << p.Name;
    }
}

namespace {

// The code table section for `entries`, as the pack holds it.
TBytes Section(const std::vector<THuffmanEntry>& entries) { return WriteHuffmanTable(entries); }

// A complete prefix code of every length from 1 to 32 bits, in reading order "0", "10",
// "110", ..., 31 ones then "0", and 32 ones. Run length r has the code of 33 - r bits, so
// short runs take the longest codes.
std::vector<THuffmanEntry> EveryLengthTable() {
    std::vector<THuffmanEntry> t;
    for (int len = 1; len <= 32; ++len) {
        const uint32_t ones = len == 32 ? 0xFFFFFFFFu : (1u << (len - 1)) - 1u; // the first len-1 bits set
        t.push_back({ones, static_cast<uint8_t>(len), static_cast<uint16_t>(33 - len)});
    }
    return t;
}

// A picture whose runs are all short (1 to 4 pixels), so nearly every code is 29 to 32 bits.
TMonoBitmap ShortRunsPicture() {
    TMonoBitmap p;
    p.Resize(23, 3);
    const int pattern[] = {1, 2, 1, 3, 1, 4, 2, 2, 1, 1, 3, 2};
    int x = 0;
    bool black = false;
    for (int k = 0; x < 23; ++k, black = !black)
        for (int n = pattern[k % 12]; n > 0 && x < 23; --n, ++x)
            p.SetBlack(x, 0, black);
    for (int x2 = 0; x2 < 23; ++x2)
        p.SetBlack(x2, 2, x2 % 3 == 1); // row 1 white: every pixel of the delta plane changes
    return p;
}

// First match in table order, one entry after the other: what the decoder must answer.
int ReferenceMatch(const std::vector<THuffmanEntry>& sorted, uint64_t bits, uint16_t& run) {
    for (const THuffmanEntry& e : sorted) {
        if (e.Length > 32) continue;
        const uint64_t mask = (uint64_t{1} << e.Length) - 1;
        if ((bits & mask) == e.Code) {
            run = e.RunLength;
            return e.Length;
        }
    }
    return -1;
}

} // namespace

TEST(HuffmanTable, RefusesWhatTheDecoderCouldGetWrong) {
    const struct {
        const char* what;
        std::vector<THuffmanEntry> entries;
        std::string error;
    } cases[] = {
        {"longer than the decoder follows",
         {{0, 1, 1}, {1, 33, 2}},
         "Bitmap encoding section: code of entry 1 is 33 bits long; a code has 1 to 32 bits"},
        {"no bits at all",
         {{0, 1, 1}, {0, 0, 2}},
         "Bitmap encoding section: code of entry 1 is 0 bits long; a code has 1 to 32 bits"},
        {"value wider than its length",
         {{0, 1, 1}, {5, 2, 2}},
         "Bitmap encoding section: code of entry 1 has bits beyond its length of 2"},
        {"one code begins another",
         {{0b01, 2, 2}, {0b1, 1, 1}, {0b101, 3, 3}},
         "Bitmap encoding section: code of entry 1 begins the code of entry 0: the table is not a prefix code"},
        {"a code given twice",
         {{0b0, 1, 1}, {0b11, 2, 2}, {0b11, 2, 3}},
         "Bitmap encoding section: code of entry 2 repeats the code of entry 1: the table is not a prefix code"},
    };
    for (const auto& c : cases) {
        const TBytes section = Section(c.entries);
        TSubReadStream s(section);
        EXPECT_EQ(ErrorOf([&] { LoadHuffmanTable(s); }), c.error) << c.what;
    }
    const TBytes every = Section(EveryLengthTable());
    TSubReadStream s(every);
    EXPECT_EQ(LoadHuffmanTable(s).size(), 32u);
}

TEST(HuffmanTable, CodesOfUpTo32BitsDecodeExactly) {
    // The pack is the sample with its code table and bitmap store replaced by the writer's
    // coding of one picture with the table of every length; the old decoder, with 25 bits
    // at hand, read its long codes against bits it had not yet loaded.
    const auto sample = fixtures::LoadSample();
    const std::vector<THuffmanEntry> table = EveryLengthTable();
    const TMonoBitmap picture = ShortRunsPicture();
    TSections sections = fixtures::SectionsOf(*sample);
    sections.BitmapEncoding = WriteHuffmanTable(table);
    sections.Bitmaps = EncodeBitmapStore({{"Long", picture}}, table);
    const auto pack = fixtures::Load(AssemblePack(sample->DataPackHeader, sections));

    TMonoBitmap decoded;
    ASSERT_TRUE(pack->DecodeBitmap("Long", decoded));
    EXPECT_EQ(Rows(decoded), Rows(picture));
    const auto records = ListBitmaps(pack->BitmapStore);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_GT(records[0].DataLength, 100); // a few dozen runs of about 30 bits each
}

TEST(HuffmanDecoder, AnswersTheFirstMatchOfAnyTable) {
    // Tables no loader would accept (codes that begin others, repeats, lengths 0 and
    // above 32, stray bits) must still give the linear scan's answer, whatever path the
    // look-up takes: the short-code table or the search per longer length.
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        std::vector<THuffmanEntry> table(1 + rng() % 40);
        for (auto& e : table) {
            const uint32_t len = rng() % 36;
            e.Length = static_cast<uint8_t>(len);
            const uint32_t raw = static_cast<uint32_t>(rng());
            e.Code = rng() % 8 == 0 || len >= 32 ? raw : raw & ((1u << len) - 1u);
            if (rng() % 3 == 0) e.Code &= 0x3u; // many codes alike in their first bits
            e.RunLength = static_cast<uint16_t>(rng());
        }
        SortHuffmanTable(table);
        const THuffmanDecoder decoder(table);
        for (int probe = 0; probe < 300; ++probe) {
            uint64_t bits = static_cast<uint64_t>(rng()) << 32 | rng();
            if (probe % 2) bits &= (uint64_t{1} << (rng() % 40)) - 1; // mostly zeros, like the end of a picture
            if (probe % 5 == 0) {                                     // make an entry match on purpose
                const THuffmanEntry& e = table[rng() % table.size()];
                if (e.Length <= 32) bits = (bits << e.Length) | e.Code;
            }
            uint16_t run = 0;
            const int expected = ReferenceMatch(table, bits, run);
            const THuffmanDecoder::TMatch m = decoder.Match(bits);
            ASSERT_EQ(m.Length, expected) << "round " << round << " bits " << bits;
            if (expected >= 0) {
                ASSERT_EQ(m.RunLength, run) << "round " << round;
            }
        }
    }
}

TEST(HuffmanTable, LongTableDecodesEveryPicture) {
    // 20,000 codes, the pictures coded with the last 64: a scan per run would read the table
    // through for every run; the answers are the pictures the writer coded.
    const auto pack = fixtures::Load(fixtures::LongCodeTablePack(20000));
    EXPECT_EQ(pack->HuffmanTable.size(), 20000u);
    for (const auto& p : fixtures::LongCodeTablePictures()) {
        TMonoBitmap decoded;
        ASSERT_TRUE(pack->DecodeBitmap(p.Name, decoded)) << p.Name;
        EXPECT_EQ(decoded, p.Picture) << p.Name;
    }
}
