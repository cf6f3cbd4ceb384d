/*
 * Tests TStringTab, where codes 0 to 103 stand for the single characters 24 to 127 and each later
 * entry adds one character to a prefix entry, so expanding a code walks its prefixes back to a
 * root. Section writes a raw table section bit by bit and Loaded reads it through TSubReadStream,
 * letting tests build entries by hand, broken prefixes included. TStringTabBuilder is checked for
 * sharing prefixes and refusing strings the table cannot hold.
 */
#include "Declares.h"
#include "Fixtures.h"
#include "Writer.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace datapack;
using fixtures::ErrorOf;

namespace {

// A table section: the 104 roots, then each extra entry as (character, prefix).
TBytes Section(const std::vector<std::pair<char, int32_t>>& extra, int codeBits = 16) {
    // Bytes 0 to 3 take the entry count, copied below in the machine's byte order, and byte 4 the
    // width of an explicit prefix code.
    TBytes out = {0, 0, 0, 0, static_cast<uint8_t>(codeBits), 0, 0, 0};
    const int32_t count = 104 + static_cast<int32_t>(extra.size());
    std::memcpy(out.data(), &count, 4);
    TBitWriter bits(out);
    // The 104 roots are written as well, each as its 7-bit character followed by a 0 flag.
    for (int k = 0; k < 104; ++k) {
        bits.WriteBits(static_cast<uint32_t>(24 + k), 7);
        bits.WriteBits(0, 1);
    }
    for (std::size_t i = 0; i < extra.size(); ++i) {
        const int32_t k = 104 + static_cast<int32_t>(i);
        bits.WriteBits(static_cast<uint32_t>(extra[i].first), 7);
        // A 0 flag means the prefix is the entry just before; for example {'C', 104} at code 105
        // takes 8 bits, while {'X', A} at 106 needs a 1 flag and 41 in codeBits bits.
        const bool implicit = extra[i].second == k - 1;
        bits.WriteBits(implicit ? 0 : 1, 1);
        if (!implicit) bits.WriteBits(static_cast<uint32_t>(extra[i].second), codeBits);
    }
    bits.Flush();
    return out;
}

TStringTab Loaded(const TBytes& section) {
    TStringTab t;
    TSubReadStream s(section);
    t.LoadFromStream(s);
    return t;
}

// 'A' is 65, so its root code is 65 - 24 = 41, the code ExpandString(41) turns into "A".
constexpr int32_t A = 'A' - 24; // root code of the letter A

} // namespace

TEST(StringTab, RootsBeforeAndAfterLoading) {
    TStringTab fresh;
    EXPECT_EQ(fresh.Count, 104);
    EXPECT_EQ(fresh.RootCount, 104);
    // Root 0 stands for character 24 and root 103 for character 127.
    EXPECT_EQ(fresh.ExpandString(0), std::string(1, '\x18'));
    EXPECT_EQ(fresh.ExpandString(41), "A");
    EXPECT_EQ(fresh.ExpandString(103), std::string(1, '\x7f'));
    int32_t code = -1;
    for (int c = 24; c <= 127; ++c) {
        ASSERT_TRUE(fresh.FindDesString(std::string(1, static_cast<char>(c)), code));
        EXPECT_EQ(code, c - 24);
    }
    EXPECT_FALSE(fresh.FindDesString("AB", code));
}

TEST(StringTab, ImplicitAndExplicitPrefixes) {
    // 104: "AB" (explicit prefix A), 105: "ABC" (implicit), 106: "AX" (explicit prefix A).
    const TStringTab t = Loaded(Section({{'B', A}, {'C', 104}, {'X', A}}));
    EXPECT_EQ(t.Count, 107);
    EXPECT_EQ(t.RootCount, 104);
    EXPECT_EQ(t.ExpandString(104), "AB");
    EXPECT_EQ(t.ExpandString(105), "ABC");
    EXPECT_EQ(t.ExpandString(106), "AX");
    EXPECT_EQ(t.Entries[105].Prefix, 104);
}

TEST(StringTab, ChainLimitIs255Characters) {
    std::vector<std::pair<char, int32_t>> chain;
    // Entry 104 + n then holds "A" followed by n + 1 letters a, so 104 + 253 is 255 characters
    // long.
    chain.push_back({'a', A}); // 104 = "Aa", then each entry extends the one before
    for (int i = 1; i < 255; ++i)
        chain.push_back({'a', 104 + i - 1});
    const TStringTab t = Loaded(Section(chain));
    EXPECT_EQ(t.ExpandString(104 + 253).size(), 255u); // A and 254 letters
    // 256 characters: the walk stops at the root A, the 256th entry it would take.
    EXPECT_EQ(ErrorOf([&] { t.ExpandString(104 + 254); }), "Error while expanding string " + std::to_string(A));
}

TEST(StringTab, ExpansionErrorsNameTheEntry) {
    // With one extra entry the count is 105, so 105 is past the end, and entry 104 fails on its
    // prefix 5000, which the message names instead of 104.
    const TStringTab t = Loaded(Section({{'B', 5000}}));
    EXPECT_EQ(ErrorOf([&] { t.ExpandString(105); }), "Error while expanding string 105");
    EXPECT_EQ(ErrorOf([&] { t.ExpandString(-1); }), "Error while expanding string -1");
    EXPECT_EQ(ErrorOf([&] { t.ExpandString(104); }), "Error while expanding string 5000");
}

TEST(StringTab, FindIsExactAndPrefersTheLowerCode) {
    // 104 "AB", 105 "AB" again, 106 "ABc".
    const TStringTab t = Loaded(Section({{'B', A}, {'B', A}, {'c', 105}}));
    int32_t code = -1;
    ASSERT_TRUE(t.FindDesString("AB", code));
    EXPECT_EQ(code, 104);
    ASSERT_TRUE(t.FindDesString("ABc", code));
    EXPECT_EQ(code, 106);
    EXPECT_FALSE(t.FindDesString("Ab", code));
    // Only "ABc" exists, so the match is case-sensitive.
    EXPECT_FALSE(t.FindDesString("ABC", code));
    EXPECT_FALSE(t.FindDesString("A\xC3", code)); // last character above 127 never matches
    EXPECT_EQ(ErrorOf([&] { t.FindDesString("", code); }), "Attempt to find null string in FindDesString()");
}

TEST(StringTabBuilder, SharesPrefixesAndRefusesWhatCannotBeStored) {
    TStringTabBuilder b;
    // "6SN7" adds "6S", "6SN" and "6SN7" after the root 6; "6SN7GT" adds only "6SN7G" and
    // "6SN7GT"; adding "6SN7" again adds nothing, giving 104 + 3 + 2.
    const int32_t first = b.Add("6SN7");
    const int32_t second = b.Add("6SN7GT");
    EXPECT_EQ(b.Add("6SN7"), first);
    EXPECT_EQ(b.Table().Count, 104 + 3 + 2);
    EXPECT_EQ(b.Table().ExpandString(second), "6SN7GT");
    // Refused: 256 characters, one over the chain limit, and a byte above 127.
    EXPECT_NE(ErrorOf([&] { b.Add(std::string(256, 'x')); }), "no error");
    EXPECT_NE(ErrorOf([&] { b.Add("caf\xE9"); }), "no error");
    EXPECT_NE(ErrorOf([&] {
                  // The literal is split so the hex escape ends after 05 instead of taking A as a
                  // further hex digit; character 5 lies below the lowest root, 24.
                  b.Add("\x05"
                        "A");
              }),
              "no error");
    EXPECT_NE(ErrorOf([&] { b.Add(""); }), "no error");
}
