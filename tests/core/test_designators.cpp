/*
 * Tests designator spellings, pin labels, designator lookup with its linked basings, and the
 * case-insensitive sorted list that text blocks are read into. EncodeDesignator and
 * DecodeDesignator are checked as a pair, with each case run in both directions. The lookup tests
 * use the loaded fixture sample, where TDes turns a name into an index and reads the basing, base,
 * description and pins through the linked basing table. The sorted-list tests compare Assign with
 * repeated Add on random input and load a long text block.
 */
#include "Fixtures.h"
#include "HostilePacks.h"

#include <gtest/gtest.h>

#include <random>

using namespace datapack;
using fixtures::ErrorOf;

TEST(DesignatorForms, SuffixPacking) {
    // A known trailing suffix is stored as one byte below 32; for example, 6L6-G becomes 6L6
    // followed by 0x1F. A suffix with more text after it, as in 6SN7-GTA or 6AB-GTX, stays spelled
    // out, and an empty name stays empty.
    const struct {
        std::string display, stored;
    } cases[] = {
        {"6SN7-GT", "6SN7\x1D"}, {"6SN7-GTA", "6SN7-GTA"},
        {"6L6-G", "6L6\x1F"},    {"6V6-GT", "6V6\x1D"},
        {"EF80-A", "EF80\x1E"},  {"6AB-GTX", "6AB-GTX"},
        {"100", "1\x19"},        {"810", "8\x1A"},
        {"6AB20", "6AB\x1B"},    {"12A50", "12A\x1C"},
        {"00", "\x19"},          {"EL50 (RAF)", "EL50\x18"},
        {"6SN7GT", "6SN7GT"},    {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDesignator(c.display), c.stored) << c.display;
        EXPECT_EQ(DecodeDesignator(c.stored), c.display) << c.display;
    }
    // Packed characters expand wherever they stand; others below 24 or above 31 stay.
    EXPECT_EQ(DecodeDesignator("A\x1D"
                               "B\x17\x7F"),
              "A-GTB\x17\x7F");
}

TEST(DesignatorForms, PinLabels) {
    // Slots 0 and 1 are the top caps; slot k from 2 up is pin k - 1, so slot 13 gives "12".
    EXPECT_EQ(PinLabel(0), "TC1");
    EXPECT_EQ(PinLabel(1), "TC2");
    EXPECT_EQ(PinLabel(2), "1");
    EXPECT_EQ(PinLabel(13), "12");
}

TEST(Designators, LookupAndBasings) {
    const auto pack = fixtures::LoadSample();
    const TDes& des = pack->Designators;
    const int i = des.IndexOfDesignator("6SN7-GT");
    EXPECT_EQ(des.DesignatorName(i), "6SN7-GT");
    EXPECT_EQ(des.BasingName(i), "8BD");
    EXPECT_EQ(des.BaseName(i), "Octal");
    EXPECT_EQ(des.BasingDescription(i), "Double triode");
    const int oa2 = des.IndexOfDesignator("OA2");
    // OA2 carries the reserved NoBasing index, so it has an empty basing name and no pin list at
    // all, unlike a basing whose pins are blank.
    EXPECT_EQ(des.Entries[static_cast<std::size_t>(oa2)].BasingIndex, des.NoBasing);
    EXPECT_EQ(des.BasingName(oa2), "");
    EXPECT_FALSE(des.Pins(oa2).has_value());
    // The 5T basing describes a few pins; every slot still has its line.
    const auto pins = des.Pins(des.IndexOfDesignator("5Y3-GT"));
    ASSERT_TRUE(pins.has_value());
    // Two cap slots plus twelve pins give 14 lines; slot 3 is pin 2, and slot 2 (pin 1) is blank.
    ASSERT_EQ(pins->size(), 14u);
    EXPECT_EQ((*pins)[3], "h");
    EXPECT_EQ((*pins)[2], "");
    EXPECT_EQ(des.BasingDescription(des.IndexOfDesignator("5Y3-GT")), "");
}

TEST(Designators, NoBasingIsTheLargestNumberOfTheWidth) {
    auto content = fixtures::SampleContent();
    // Indices 0 to 199 plus one reserved value do not fit the 128 values of 7 bits, so the width
    // becomes 8 and NoBasing is 2^8 - 1 = 255.
    while (content.Basings.size() < 200) // 200 basings need 8 bits
        content.Basings.push_back({"X" + std::to_string(content.Basings.size()), "Octal", "", {}});
    const auto pack = fixtures::Load(WritePack(content));
    EXPECT_EQ(pack->Designators.BasingBits, 8);
    EXPECT_EQ(pack->Designators.NoBasing, 255);
}

TEST(Designators, Errors) {
    const auto pack = fixtures::LoadSample();
    const TDes& des = pack->Designators;
    // Lookup matches stored spellings exactly, so a lower-case name already fails at the string
    // stage.
    EXPECT_EQ(ErrorOf([&] { des.IndexOfDesignator("12ax7"); }), "Unable to find string 12ax7");
    // "12A" is stored as a prefix of "12AX7" but names no tube.
    EXPECT_EQ(ErrorOf([&] { des.IndexOfDesignator("12A"); }), "Unabled to find designator 12A");
    // A TDes built from the string table alone has no basing linked, so every basing accessor
    // throws; the first three share one message.
    TDes unlinked(pack->DesignatorStrings);
    unlinked.Entries = des.Entries;
    unlinked.Count = des.Count;
    EXPECT_EQ(ErrorOf([&] { unlinked.BasingName(0); }), "Basing not assigned in TDes::BasingName()");
    EXPECT_EQ(ErrorOf([&] { unlinked.BaseName(0); }), "Basing not assigned in TDes::BasingName()");
    EXPECT_EQ(ErrorOf([&] { unlinked.BasingDescription(0); }), "Basing not assigned in TDes::BasingName()");
    EXPECT_EQ(ErrorOf([&] { unlinked.Pins(0); }), "Basing not assigned in TDes::Pins()");
}

TEST(TextBlock, LinesCarriageReturnsAndSorting) {
    const std::string block = "octal\r\nNoval\nB7G\nOCTAL\n\nrest";
    TBytes bytes(block.begin(), block.end());
    TSubReadStream s(bytes);
    TSortedList sorted;
    // Five lines are read. The CRLF ending is stripped, OCTAL is dropped as a repeat of octal, the
    // empty line sorts first, and "rest" is never reached.
    ReadTextBlock(s, sorted, 5, "test");
    EXPECT_EQ(sorted.Items(), (std::vector<std::string>{"", "B7G", "Noval", "octal"}));
    TSubReadStream again(bytes);
    std::vector<std::string> plain = {"old"};
    // A count of zero empties the target and consumes nothing; a plain vector then keeps the lines
    // in file order.
    ReadTextBlock(again, plain, 0, "test");
    EXPECT_TRUE(plain.empty());
    EXPECT_EQ(again.GetPos(), 0);
    ReadTextBlock(again, plain, 2, "test");
    EXPECT_EQ(plain, (std::vector<std::string>{"octal", "Noval"}));
}

TEST(SortedList, FixedComparison) {
    // Both sides are compared upper-cased, so case alone never orders two strings, and a shorter
    // prefix sorts first.
    EXPECT_LT(TSortedList::Compare("abc", "ABD"), 0);
    EXPECT_EQ(TSortedList::Compare("Octal", "OCTAL"), 0);
    EXPECT_LT(TSortedList::Compare("Oct", "octal"), 0);
    EXPECT_LT(TSortedList::Compare("Z", "_"), 0); // '_' (95) sorts after 'Z' (90), also after upper-casing
    EXPECT_EQ(ErrorOf([] {
                  TSortedList l;
                  l[0];
              }),
              "List index out of bounds (0)");
}

TEST(SortedList, AssignKeepsWhatAddingOneByOneKeeps) {
    // Lines alike but for letter case, repeated, in every order: the first spelling of
    // each stays, in the fixed order.
    std::mt19937 rng(3);
    const char* const words[] = {"octal", "Octal", "OCTAL", "noval", "B7G", "b7g", "", "_x", "Z", "z9", "Loctal"};
    // Each round draws 0 to 29 words, with repeats and case variants included.
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> lines;
        for (int k = static_cast<int>(rng() % 30); k > 0; --k)
            lines.push_back(words[rng() % std::size(words)]);
        TSortedList oneByOne, assigned;
        for (const auto& l : lines)
            oneByOne.Add(l);
        assigned.Assign(lines);
        ASSERT_EQ(assigned.Items(), oneByOne.Items()) << "round " << round;
    }
}

TEST(TextBlock, LongBlockInDescendingOrderLoadsTheSameList) {
    // Each extra line sorts in front of the one before; the sample's pin texts keep their
    // positions, since every extra line sorts after them.
    const auto sample = fixtures::LoadSample();
    const auto pack = fixtures::Load(fixtures::LongTextBlockPack(3000));
    const auto& pins = pack->Basings.PinFunctions;
    ASSERT_EQ(pins.Count(), sample->Basings.PinFunctions.Count() + 3000);
    EXPECT_EQ(pins[pins.Count() - 3000 - 1], sample->Basings.PinFunctions.Items().back());
    // '~' (126) sorts after every letter and digit, so the 3000 extra lines land last, in
    // ascending order.
    EXPECT_EQ(pins[pins.Count() - 3000], "~0000000");
    EXPECT_EQ(pins[pins.Count() - 1], "~0002999");
    for (int k = 0; k < pack->Basings.Count; ++k)
        EXPECT_EQ(pack->Basings.PinTexts(k), sample->Basings.PinTexts(k)) << k;
}
