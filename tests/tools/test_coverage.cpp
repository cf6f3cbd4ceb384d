// zezavo-pack coverage: the figures of a small folder counted by hand, aliases with the rows
// they take and a cold-cathode tube that says it has no heater, and the targets they meet.
#include "Coverage.h"
#include "PackToolRun.h"
#include "ToolTestFolders.h"

#include <gtest/gtest.h>

using fixtures::RunTool;
using fixtures::TRun;
using namespace tooltest;

namespace {

const fs::path AliasData = TOOLS_TEST_DIR "/golden/aliases/data";

// The alias folder and 0A2, a cold-cathode regulator: 7 designators, of which 12AX7, 5751 and
// the aliases 7025 and ECC83 have heater rows, VaMax and PaMax and basing 9A (Noval); 12AX7,
// 7025 and ECC83 have short data; 0A2 has a row whose Notes say it has no heater; 6S33S-V
// and its alias 6C33C-B have nothing but their pair. Pairs: 7025/5751 and three aliases.
class TCoverageFolder : public TScratch {
public:
    TCoverageFolder() : TScratch(AliasData) {
        const fs::path audio = Dir / "families" / "audio";
        WriteText(audio / "tubes.csv", ReadText(audio / "tubes.csv") + "0A2,,RCA Receiving Tube Manual\n");
        WriteText(audio / "ratings.csv",
                  ReadText(audio / "ratings.csv") + "0A2,,,,,,,,,,,,cold-cathode gas regulator: no heater\n");
    }
};

} // namespace

TEST(Coverage, FiguresCountAliasesWithTheirRows) {
    TCoverageFolder folder;
    packtool::TDiagnostics errors;
    const packtool::TSources src = packtool::ReadSources(folder.Dir, errors);
    const packtool::TResolved resolved = packtool::Resolve(src, errors);
    ASSERT_TRUE(errors.empty()) << Lines(Relative(errors, folder.Dir));
    const packtool::TCoverage c = packtool::MeasureCoverage(resolved);
    EXPECT_EQ(c.Designators, 7);
    EXPECT_EQ(c.WithHeater, 5);
    EXPECT_EQ(c.WithBasing, 4);
    EXPECT_EQ(c.WithLimits, 4);
    EXPECT_EQ(c.WithShortData, 3);
    EXPECT_EQ(c.Pairs, 4);
    EXPECT_EQ(c.Bases, 1);
    EXPECT_EQ(c.Basings, 1);
    EXPECT_EQ(c.MissingBases.size(), 8u);

    // 4 of 7 is 57.1 %, above the 50 % target for limits; every other target is missed.
    const TRun r = RunTool({"coverage", folder.Dir.string()});
    EXPECT_EQ(r.Code, 0) << r.Err;
    for (const char* line : {
             "designators                                             7   target 2500    not met\n",
             "with heater voltage and current (or none)      5 = 71.4 %   target 90 %    not met\n",
             "with VaMax and PaMax                           4 = 57.1 %   target 50 %    met\n",
             "required bases present                                  0   target 8       not met\n",
             "  missing base: Septar or Giant 5-pin\n",
             "1 of 9 targets met (aliases count with the rows they take)\n",
         })
        EXPECT_NE(r.Out.find(line), std::string::npos) << line << "\nin\n" << r.Out;
}

// The list a contributor works from: each tube of a tubes.csv that lacks a figure, where it is
// defined and what it lacks, judged as the figures are; aliases are not listed.
TEST(Coverage, MissingFiguresListsTubesWhereTheyAreDefined) {
    TCoverageFolder folder;
    const TRun r = RunTool({"coverage", folder.Dir.string(), "--missing"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    const std::string tubes = (folder.Dir / "families" / "audio" / "tubes.csv").string();
    EXPECT_EQ(r.Out, tubes + ":3: 5751: typical operation\n" + tubes +
                         ":4: 6S33S-V: basing, heater, limits, typical operation\n" + tubes +
                         ":5: 0A2: basing, limits, typical operation\n");

    EXPECT_EQ(RunTool({"coverage", folder.Dir.string(), "--missin"}).Code, 2);
}

TEST(Coverage, NoFiguresFromBrokenSources) {
    TCoverageFolder folder;
    const fs::path aliases = folder.Dir / "families" / "audio" / "aliases.csv";
    WriteText(aliases, ReadText(aliases) + "ECC81,12AT7,Mullard data book\n");
    for (const bool missing : {false, true}) {
        const TRun r = missing ? RunTool({"coverage", folder.Dir.string(), "--missing"})
                               : RunTool({"coverage", folder.Dir.string()});
        EXPECT_EQ(r.Code, 1);
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("aliases.csv:7: same_as: unknown designator \"12AT7\""), std::string::npos) << r.Err;
    }
}

TEST(Coverage, NotesThatSayNoHeater) {
    for (const char* yes : {"no heater", "Cold cathode regulator", "cold-cathode; glow", "gas diode, no filament"})
        EXPECT_TRUE(packtool::SaysNoHeater(yes)) << yes;
    for (const char* no : {"", "per section", "heater 6.3 V in series", "filament centre tap"})
        EXPECT_FALSE(packtool::SaysNoHeater(no)) << no;
}
