/*
 * Runs the zezavo-pack tool through RunTool on packs written to temporary files, and checks exit
 * codes and exact output. A sound pack verifies with one OK line and exit 0. Each fault found
 * gives one line and exit 1, and usage errors exit 2. Faulty packs are built either by editing
 * loaded tables and reassembling every section with the Write functions and AssemblePack, or by
 * writing changed fixture content with WritePack. Either way they pass the format checks and reach
 * the deeper ones.
 */
#include "Fixtures.h"
#include "HostilePacks.h"
#include "PackCommands.h"
#include "PackToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace datapack;
using fixtures::RunTool;
using fixtures::TRun;
namespace fs = std::filesystem;

namespace {

fs::path TempFile(const std::string& name, const TBytes& bytes) {
    // The folder is per process and is not removed here; each call writes the given bytes under
    // the given name.
    const fs::path dir = fs::temp_directory_path() / ("zezavo-packtool-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path p = dir / name;
    packtool::WriteFileBytes(p, bytes);
    return p;
}

} // namespace

TEST(PackTool, VerifyAcceptsASoundPack) {
    const TRun r = RunTool({"verify", TempFile("good.pack", fixtures::SamplePack()).string()});
    EXPECT_EQ(r.Code, 0) << r.Out << r.Err;
    EXPECT_EQ(r.Out.rfind("OK: ", 0), 0u) << r.Out;
    EXPECT_NE(r.Out.find("10 designators"), std::string::npos) << r.Out;
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 1);
}

TEST(PackTool, VerifyListsEveryProblem) {
    // A pack whose tables load but point outside themselves: a link to a site that does
    // not exist and a ratings cell whose code is beyond the Data string table.
    const auto pack = fixtures::LoadSample();
    TSheets sheets = pack->Sheets;
    // Sheet 1 is given site number 7, which no site has.
    sheets.Entries[1].SiteIndex = 7;
    sheets.SiteBits = 4;
    TRatings ratings = pack->Ratings;
    // All ones in a ValueBits-wide field is the largest code the column can store; here it lies
    // past the Data string table.
    ratings.Entries[0].Values[2] = (1 << ratings.ValueBits) - 1;
    TSections s;
    // Every section is rewritten from the loaded tables, so only the two edits differ from the
    // sample and the pack still passes the format checks.
    s.BasingStrings = WriteStringTable(pack->BasingStrings);
    s.DataStrings = WriteStringTable(pack->DataStrings);
    s.DesignatorStrings = WriteStringTable(pack->DesignatorStrings);
    s.MiscStrings = WriteStringTable(pack->MiscStrings);
    s.Designators = WriteDesignators(pack->Designators);
    s.Substitutes = WriteSubstitutes(pack->Substitutes);
    s.Pinouts = WritePinouts(pack->Basings);
    s.Ratings = WriteRatings(ratings);
    s.ShortData = WriteShortData(pack->ShortData);
    s.Sites = WriteSites(pack->Sites);
    s.DataSheets = WriteSheets(sheets);
    s.BitmapEncoding = WriteHuffmanTable(pack->HuffmanTable);
    s.Bitmaps = pack->BitmapStore;
    const TBytes bad = AssemblePack(pack->DataPackHeader, s);

    const TRun r = RunTool({"verify", TempFile("bad.pack", bad).string()});
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Out.find("data sheet link 1 site: Sites section: site number 7 out of range"), std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("ratings row 0 column VaMax: Error while expanding string"), std::string::npos) << r.Out;
    // The tube displays that meet them: 12AX7's ratings; the sheets of ECC83, shown for
    // itself and as a substitute of 12AX7 and 7025, one line for the three.
    EXPECT_NE(r.Out.find("tube display of \"12AX7\": Error while expanding string"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("tube display of \"12AT7\": Sites section: site number 7 out of range (and 2 more tubes)"),
              std::string::npos)
        << r.Out;
    // Two table faults plus two tube display lines; the three tubes that share one failure are
    // folded into a single line.
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 4);

    TBytes broken = fixtures::SamplePack();
    // There is no reseal here, so the integrity failure is the only line reported.
    broken[300] ^= 1;
    const TRun integrity = RunTool({"verify", TempFile("broken.pack", broken).string()});
    EXPECT_EQ(integrity.Code, 1);
    EXPECT_EQ(integrity.Out, "Database fails integrity check\n");
}

TEST(PackTool, DumpAndBitmaps) {
    const fs::path pack = TempFile("dump.pack", fixtures::SamplePack());
    const fs::path dir = pack.parent_path() / "bitmaps";
    const TRun r = RunTool({"dump", pack.string(), "--bitmaps", dir.string()});
    ASSERT_EQ(r.Code, 0) << r.Err;
    for (const char* key :
         {"\"size\"", "\"checksum\"", "\"IntegrityValue\"", "\"BitmapsOffset\"",
          "\"Notice\": \"Sample data pack for tests\"", "\"Designators\"", "\"NoBasing\"", "\"Name\": \"6SN7-GT\"",
          "\"PinFunctions\"", "\"Mu\": \"100\"", "\"SiteIndex\"", "\"huffman\"", "\"bitmaps\"", "\"Width\": 200"})
        EXPECT_NE(r.Out.find(key), std::string::npos) << key;
    ASSERT_TRUE(fs::exists(dir / "0.pbm"));
    ASSERT_TRUE(fs::exists(dir / "3.pbm"));
    // The sample has four bitmaps, numbered 0 to 3.
    EXPECT_FALSE(fs::exists(dir / "4.pbm"));
    const TBytes pbm = packtool::ReadFileBytes(dir / "0.pbm");
    const std::string head(pbm.begin(), pbm.begin() + 9);
    // A P4 picture packs one pixel per bit, so a 40-pixel row takes 5 bytes; the 9-byte header
    // plus 40 rows gives 209 bytes.
    EXPECT_EQ(head, "P4\n40 40\n");
    EXPECT_EQ(pbm.size(), 9u + 5 * 40);
}

TEST(PackTool, DumpWritesEveryBitmapThatDecodes) {
    // Bitmap 1 claims more runs than its data holds: past the data the decoder reads zeros,
    // whose code (a run of one pixel) soon overflows the picture.
    const auto sample = fixtures::LoadSample();
    TSections s = fixtures::SectionsOf(*sample);
    const auto records = ListBitmaps(sample->BitmapStore);
    ASSERT_EQ(records.size(), 4u);
    // The two bytes starting six bytes before record 1's data are both set to 0xFF, which makes
    // the run count too large.
    const std::size_t runCount = records[1].DataOffset - 6;
    s.Bitmaps[runCount] = 0xFF;
    s.Bitmaps[runCount + 1] = 0xFF;
    const fs::path pack = TempFile("onebad.pack", AssemblePack(sample->DataPackHeader, s));
    const fs::path dir = pack.parent_path() / "onebad-bitmaps";
    fs::remove_all(dir);

    const TRun r = RunTool({"dump", pack.string(), "--bitmaps", dir.string()});
    // Dump still writes the full JSON and every other picture; only the failing bitmap is
    // reported, on stderr, and it turns the exit code to 1.
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err, "bitmap 1 \"Octal\": Bitmap overflow error\n");
    EXPECT_NE(r.Out.find("\"huffman\""), std::string::npos); // the JSON is whole
    for (const char* written : {"0.pbm", "2.pbm", "3.pbm"})
        EXPECT_TRUE(fs::exists(dir / written)) << written;
    EXPECT_FALSE(fs::exists(dir / "1.pbm"));

    const TRun verify = RunTool({"verify", pack.string()});
    EXPECT_EQ(verify.Code, 1);
    EXPECT_EQ(verify.Out, "bitmap 1 \"Octal\": Bitmap overflow error\n");
}

TEST(PackTool, VerifyRefusesACodeTableTheDecoderCouldMisread) {
    const auto sample = fixtures::LoadSample();
    TSections s = fixtures::SectionsOf(*sample);
    std::vector<THuffmanEntry> table = sample->HuffmanTable;
    // A 33-bit code is one past the allowed range; it is appended last, so the message names index
    // size - 1.
    table.push_back({0, 33, 7}); // one code too long to follow
    s.BitmapEncoding = WriteHuffmanTable(table);
    const TRun r = RunTool({"verify", TempFile("longcode.pack", AssemblePack(sample->DataPackHeader, s)).string()});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out, "Bitmap encoding section: code of entry " + std::to_string(table.size() - 1) +
                         " is 33 bits long; a code has 1 to 32 bits\n");
}

TEST(PackTool, VerifyChecksWhatUseNeeds) {
    // Packs sound in format that a command or a window would still fail on, or that hold
    // something nothing shows: each fault one line, exit 1.
    auto noRa = fixtures::SampleContent();
    // Column 6 is renamed so that no Ra column remains, which breaks the derived Mu and three tube
    // displays.
    noRa.ShortColumns[6] = "Rp";
    auto noTubes = fixtures::SampleContent();
    noTubes.Tubes.clear();
    noTubes.Substitutes.clear();
    noTubes.Ratings.clear();
    noTubes.ShortData.clear();
    noTubes.Sheets.clear();
    auto orphans = fixtures::SampleContent();
    // Appended after the sample's four pictures, these become bitmaps 4 and 5; the second repeats
    // an earlier name.
    orphans.Bitmaps.push_back({"Orphan", fixtures::RingPicture(10, 10)});
    orphans.Bitmaps.push_back({"noval", fixtures::RingPicture(10, 10)});
    const struct {
        const char* what;
        TBytes pack;
        std::vector<std::string> lines;
    } cases[] = {
        {"short data without Ra",
         WritePack(noRa),
         {"short data section: column Ra not found, so Mu cannot be derived",
          "tube display of \"12AU7\": Column Ra not found (and 2 more tubes)"}},
        {"no designators",
         WritePack(noTubes),
         {"designators section: the table is empty, so there is no tube to show"}},
        {"pictures nothing shows",
         WritePack(orphans),
         {"bitmap 4 \"Orphan\": no basing or base name has this name, so it is never shown",
          "bitmap 5 \"noval\": an earlier bitmap has the same name, so this one is never shown"}},
    };
    for (const auto& c : cases) {
        const TRun r = RunTool({"verify", TempFile("use.pack", c.pack).string()});
        EXPECT_EQ(r.Code, 1) << c.what;
        std::string expected;
        for (const auto& l : c.lines)
            expected += l + "\n";
        // Lines are compared whole and in order, so an extra or missing fault fails the case.
        EXPECT_EQ(r.Out, expected) << c.what;
    }
}

TEST(PackTool, VerifyOfAHostileShapeIsBounded) {
    // One tube repeated: every entry after the first is a fault, the first 1,000 listed.
    const TRun many = RunTool({"verify", TempFile("many.pack", fixtures::ManyDesignatorEntriesPack(5000)).string()});
    EXPECT_EQ(many.Code, 1);
    EXPECT_EQ(many.Out.rfind("designator entry 1: \"12AX7\" is found under another entry\n", 0), 0u)
        << many.Out.substr(0, 200);
    EXPECT_EQ(std::count(many.Out.begin(), many.Out.end(), '\n'), 1001);
    EXPECT_NE(many.Out.find("\n... and 3999 more problems\n"), std::string::npos);

    // A 20000-entry code table must verify without any fault.
    const TRun codes = RunTool({"verify", TempFile("codes.pack", fixtures::LongCodeTablePack(20000)).string()});
    EXPECT_EQ(codes.Code, 0) << codes.Out;
}

TEST(PackTool, UsageAndUnreadableFiles) {
    // No command, or an unknown one, is a usage error with exit 2.
    EXPECT_EQ(RunTool({}).Code, 2);
    EXPECT_EQ(RunTool({"frobnicate"}).Code, 2);
    // Help is asked for before or after a command, and nothing is read or written then.
    for (const auto& args : {std::vector<std::string>{"--help"},
                             {"-h"},
                             {"coverage", "--help"},
                             {"lint", "-h"},
                             {"build", "data", "-o", "/nonexistent/out.pack", "--help"}}) {
        // The build case names an output folder that cannot exist; exit 0 with empty stderr shows
        // help was given before any file was touched.
        const TRun help = RunTool(args);
        EXPECT_EQ(help.Code, 0) << args.back();
        EXPECT_EQ(help.Out.rfind("usage: zezavo-pack verify PACK", 0), 0u) << help.Out;
        EXPECT_EQ(help.Err, "");
    }
    // An unreadable file is a run failure with exit 1, and the reason goes to stderr rather than
    // stdout.
    const TRun missing = RunTool({"verify", "/nonexistent/pack"});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_NE(missing.Err.find("Cannot open /nonexistent/pack"), std::string::npos);
}
