#include "Bitmaps.h"
#include "Fixtures.h"
#include "Writer.h"

#include <gtest/gtest.h>

#include <cstring>

#include <random>

using namespace datapack;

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
        for (uint16_t v : {static_cast<uint16_t>(data.size()), static_cast<uint16_t>(r.Codes.size()), r.Width, r.Height}) {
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

std::string ErrorOf(auto&& action) {
    try {
        action();
    } catch (const EDataPackError& e) {
        return e.what();
    }
    return "no error";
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
    const TBytes section = {4, 0, 0, 0,          //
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
        {{"wide", 501, 1, {}}, Table,
         "This version of the software is not capable of handling the size of bitmaps in the data pack"},
        {{"tall", 1, 501, {}}, Table,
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
        EXPECT_LE(e.Length, 25);
    for (const auto& p : pictures) {
        TMonoBitmap back;
        ASSERT_TRUE(DecodeBitmap(encoded.Table, encoded.Store, p.Name, back)) << p.Name;
        EXPECT_EQ(back, p.Picture) << p.Name;
    }
}
