// Aliases: a name in aliases.csv becomes a designator with the basing and rows of its tube
// and a pair of category 0 with it (the golden folder "aliases" shows the written pack);
// every line that cannot stand is refused with file, line and field.
#include "Builder.h"
#include "Lint.h"
#include "ToolTestFolders.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tooltest;

namespace {

const fs::path AliasData = TOOLS_TEST_DIR "/golden/aliases/data";

void Append(const fs::path& dir, const char* file, const std::string& line) {
    const fs::path p = dir / "families" / "audio" / file;
    WriteText(p, ReadText(p) + line + "\n");
}

} // namespace

TEST(Aliases, BadLinesNameFileLineAndField) {
    struct TCase {
        const char* What;
        const char* File;
        std::string Line;
        std::string Expected;
    } cases[] = {
        {"same_as unknown", "aliases.csv", "ECC81,12AT7,Mullard data book",
         "families/audio/aliases.csv:7: same_as: unknown designator \"12AT7\" (not in any tubes.csv)"},
        {"same_as itself an alias", "aliases.csv", "E83CC,ECC83,Philips data book",
         "families/audio/aliases.csv:7: same_as: \"ECC83\" is itself an alias (at families/audio/aliases.csv:3); "
         "name the tube it stands for, \"12AX7\""},
        {"alias standing for itself", "aliases.csv", "E83CC,E83CC,Philips data book",
         "families/audio/aliases.csv:7: same_as: an alias cannot stand for itself"},
        {"alias that is a tube of tubes.csv", "aliases.csv", "5751,12AX7,x",
         "families/audio/aliases.csv:7: designator: \"5751\" is already defined at families/audio/tubes.csv:3; an "
         "alias names a tube that has no line in tubes.csv"},
        {"alias given twice", "aliases.csv", "7025,12AX7,x",
         "families/audio/aliases.csv:7: designator: duplicate alias \"7025\", first at families/audio/aliases.csv:4"},
        {"empty same_as", "aliases.csv", "E83CC,,x", "families/audio/aliases.csv:7: same_as: must not be empty"},
        {"a ratings row of an alias", "ratings.csv", "ECC83,6.3,0.3,300,,,1,,,,,,per section",
         "families/audio/ratings.csv:5: designator: \"ECC83\" is an alias of \"12AX7\" and takes its rows; give the "
         "row "
         "to \"12AX7\", or make the alias a tube of its own in tubes.csv if its data differ"},
        {"a short data row of an alias", "shortdata.csv", "7025,A1,250,,-2,1.2,,62500,1.6,,,,,,,,,",
         "families/audio/shortdata.csv:3: designator: \"7025\" is an alias of \"12AX7\" and takes its rows; give the "
         "row to \"12AX7\", or make the alias a tube of its own in tubes.csv if its data differ"},
        {"an alias and its tube graded other than 0", "substitutes.csv", "12AX7,7025,1,x",
         "families/audio/substitutes.csv:3: category: the alias line at families/audio/aliases.csv:4 makes 12AX7 / "
         "7025 "
         "a pair of category 0; an alias is the same tube (make it a tube of its own in tubes.csv if it differs)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TScratch s(AliasData);
        Append(s.Dir, c.File, c.Line);
        packtool::TDiagnostics errors;
        EXPECT_FALSE(packtool::BuildPack(s.Dir, "", errors));
        EXPECT_EQ(Lines(Relative(errors, s.Dir)), c.Expected + "\n");
    }
}

// An alias defined in one family may stand for a tube of another, and a tube named in
// another family's aliases.csv is still a clash.
TEST(Aliases, WorkAcrossFamilies) {
    TScratch s(AliasData);
    const fs::path other = s.Dir / "families" / "other";
    fs::create_directories(other);
    WriteText(other / "aliases.csv", "designator,same_as,source\nCV4004,12AX7,British services list\n");
    WriteText(other / "tubes.csv", "designator,basing,source\nECC83,9A,Mullard data book\n");
    packtool::TDiagnostics errors;
    const packtool::TSources src = packtool::ReadSources(s.Dir, errors);
    const packtool::TResolved r = packtool::Resolve(src, errors);
    EXPECT_EQ(
        Lines(Relative(errors, s.Dir)),
        "families/audio/aliases.csv:3: designator: \"ECC83\" is already defined at families/other/tubes.csv:2; an "
        "alias names a tube that has no line in tubes.csv\n");
    std::vector<std::string> cv;
    for (const auto& row : r.Content.Ratings)
        if (row.Designator == "CV4004") cv.push_back(row.Cells[0]);
    EXPECT_EQ(cv, (std::vector<std::string>{"12.6", "6.3"}));
}

// A pair of an alias and its tube written out in substitutes.csv as category 0 adds nothing:
// the pack holds the pair once, and lint asks for the row's removal.
TEST(Aliases, RepeatedPairIsKeptOnceAndLinted) {
    TScratch s(AliasData);
    Append(s.Dir, "substitutes.csv", "ECC83,12AX7,0,Mullard data book");
    packtool::TDiagnostics errors;
    const packtool::TSources src = packtool::ReadSources(s.Dir, errors);
    const packtool::TResolved r = packtool::Resolve(src, errors);
    ASSERT_TRUE(errors.empty()) << Lines(Relative(errors, s.Dir));
    int pairs = 0;
    for (const auto& p : r.Content.Substitutes)
        pairs += (p.A == "ECC83" && p.B == "12AX7") || (p.A == "12AX7" && p.B == "ECC83");
    EXPECT_EQ(pairs, 1);
    EXPECT_EQ(Lines(Relative(packtool::LintSources(src), s.Dir)),
              "families/audio/substitutes.csv:3: a: the alias line at families/audio/aliases.csv:3 already makes "
              "ECC83 / 12AX7 a pair of category 0: remove this row\n");
}
