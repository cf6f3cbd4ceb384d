// zezavo-pack build on small source folders: the golden folders with their expected dump,
// every kind of bad source with the message that names it, and reproducible output.
#include "Builder.h"
#include "PackCommands.h"
#include "PackToolRun.h"
#include "ToolTestFolders.h"

#include <gtest/gtest.h>

#include <functional>

using namespace datapack;
using fixtures::RunTool;
using fixtures::TRun;
namespace fs = std::filesystem;

using namespace tooltest;

namespace {

// Each subfolder here is one case: a data/ source folder and the dump.json its pack must dump to.
// The basic folder is also the base copy that the other tests spoil.
const fs::path Golden = TOOLS_TEST_DIR "/golden";

} // namespace

// Each folder under golden/ holds sources in data/ and the dump of the pack they build.
TEST(Builder, GoldenFoldersDumpAsExpected) {
    // Counted so that an empty golden folder fails the test instead of passing with no case run.
    int cases = 0;
    for (const auto& entry : fs::directory_iterator(Golden)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++cases;
        packtool::TDiagnostics errors;
        const auto bytes = packtool::BuildPack(entry.path() / "data", "", errors);
        // ASSERT returns from the whole test, so a folder whose build fails also stops the folders
        // after it from being checked.
        ASSERT_TRUE(bytes) << Lines(Relative(errors, entry.path() / "data"));
        TDataPack pack;
        ASSERT_TRUE(LoadDataPack(pack, *bytes).Ok);
        const std::string dump = packtool::DumpJson(pack, *bytes);
        const std::string expected = ReadText(entry.path() / "dump.json");
        // The mismatch is reported through ADD_FAILURE, so the remaining folders still run. The
        // actual dump is written to the temp directory as <folder>-actual.json, to be compared
        // with dump.json.
        if (dump != expected) {
            const fs::path actual = fs::temp_directory_path() / (entry.path().filename().string() + "-actual.json");
            WriteText(actual, dump);
            ADD_FAILURE() << "dump differs from dump.json; the actual dump is in " << actual;
        }
    }
    EXPECT_GT(cases, 0);
}

// Hand-drawn pictures in data/pictures go into the pack as they are drawn.
TEST(Builder, HandDrawnPicturesDecodeToTheirFiles) {
    const fs::path data = Golden / "basic" / "data";
    packtool::TDiagnostics errors;
    const auto bytes = packtool::BuildPack(data, "", errors);
    ASSERT_TRUE(bytes) << Lines(Relative(errors, data));
    TDataPack pack;
    ASSERT_TRUE(LoadDataPack(pack, *bytes).Ok);
    // Noval and Octal name bases and 9A a basing, as the bad-source messages call them, so both
    // kinds of picture are checked pixel for pixel against their .pbm files. ReadPbm returns an
    // empty text on success.
    for (const char* name : {"Noval", "Octal", "9A", "7AC"}) {
        SCOPED_TRACE(name);
        TMonoBitmap drawn, decoded;
        ASSERT_EQ(packtool::ReadPbm(data / "pictures" / (std::string(name) + ".pbm"), drawn), "");
        ASSERT_TRUE(pack.DecodeBitmap(name, decoded));
        EXPECT_TRUE(decoded == drawn);
    }
}

// The creation time comes from meta.csv, so two builds give the same bytes and the header
// carries the date of the sources.
TEST(Builder, TwoBuildsGiveTheSameBytes) {
    const fs::path data = Golden / "basic" / "data";
    TScratch out;
    const fs::path a = out.Dir / "a.pack", b = out.Dir / "b.pack";
    // Both builds run the command-line tool into the scratch folder, so the bytes compared are the
    // files it writes, not a buffer in this process.
    const TRun first = RunTool({"build", data.string(), "-o", a.string()});
    ASSERT_EQ(first.Code, 0) << first.Err;
    const TRun second = RunTool({"build", data.string(), "-o", b.string()});
    ASSERT_EQ(second.Code, 0) << second.Err;
    const TBytes x = packtool::ReadFileBytes(a), y = packtool::ReadFileBytes(b);
    EXPECT_EQ(x, y);
    TDataPack pack;
    ASSERT_TRUE(LoadDataPack(pack, x).Ok);
    // Created must equal the time parsed from this fixed text, so it cannot be the clock time of
    // either build.
    double created = 0;
    ASSERT_TRUE(packtool::ParseDateTime("2026-12-15T12:30:00", created));
    EXPECT_DOUBLE_EQ(pack.DataPackHeader.Created, created);

    // A row moved to another place within its file changes nothing either.
    TScratch moved(data);
    // The ECC83 row is cut from tubes.csv and appended at its end. The rebuilt bytes must equal
    // the first build's, so the pack cannot depend on where a row stands in its file.
    const fs::path tubes = moved.Dir / "families" / "audio" / "tubes.csv";
    std::string text = ReadText(tubes);
    const std::string row = "ECC83,9A,Mullard data book\n";
    text.erase(text.find(row), row.size());
    WriteText(tubes, text + row);
    packtool::TDiagnostics errors;
    const auto again = packtool::BuildPack(moved.Dir, "", errors);
    ASSERT_TRUE(again) << Lines(Relative(errors, moved.Dir));
    EXPECT_EQ(*again, x);
}

// Every kind of bad source is refused with a message that names its file, line and field.
TEST(Builder, BadSourcesNameFileLineAndField) {
    using TChange = std::function<void(const fs::path& dir)>;
    // Both helpers return TChange objects that capture their arguments by value, so each case can
    // apply its change later to its own scratch copy.
    auto append = [](const char* file, std::string line) {
        return TChange([file, line](const fs::path& dir) {
            const fs::path p = dir / "families" / "audio" / file;
            WriteText(p, ReadText(p) + line + "\n");
        });
    };
    auto picture = [](const char* file, std::string pbm) {
        return TChange([file, pbm](const fs::path& dir) { WriteText(dir / "pictures" / file, pbm); });
    };
    // A PBM of 121 by 1 pixels, one column over the 120 by 120 limit. longText is likewise one
    // character over the 255 allowed.
    const std::string tooWide = "P1\n121 1\n" + std::string(121, '0') + "\n";
    const std::string longText(256, 'x');
    const std::string NotPlain = " (units are implicit per column; no ranges, exponents or decimal commas)";
    struct TCase {
        const char* What;
        TChange Change;
        std::string Expected;
    };
    const TCase cases[] = {
        {"unknown designator in a substitute", append("substitutes.csv", "12AX7,6L6GC,0,RCA"),
         "families/audio/substitutes.csv:4: b: unknown designator \"6L6GC\""},
        {"unknown designator in a data sheet link",
         append("datasheets.csv", "6L6GC,frank.pocnet.net,PDF,https://frank.pocnet.net/x.pdf"),
         "families/audio/datasheets.csv:3: designator: unknown designator \"6L6GC\""},
        {"unknown designator in a ratings row", append("ratings.csv", "6L6GC,6.3,0.9,,,,,,,,,,"),
         "families/audio/ratings.csv:5: designator: unknown designator \"6L6GC\""},
        {"unknown site in a link", append("datasheets.csv", "ECC83,nowhere,PDF,https://example.org/x.pdf"),
         "families/audio/datasheets.csv:3: site: unknown site \"nowhere\" (not in sites.csv)"},
        {"duplicate designator", append("tubes.csv", "ECC83,9A,Philips data book"),
         "families/audio/tubes.csv:7: designator: duplicate designator \"ECC83\", first at "
         "families/audio/tubes.csv:4"},
        {"unknown basing", append("tubes.csv", "EL84,9CV,Mullard data book"),
         "families/audio/tubes.csv:7: basing: unknown basing \"9CV\""},
        {"category above 3", append("substitutes.csv", "ECC83,6V6,4,x"),
         "families/audio/substitutes.csv:4: category: must be 0, 1, 2 or 3, found \"4\""},
        {"category not a number", append("substitutes.csv", "ECC83,6V6,-1,x"),
         "families/audio/substitutes.csv:4: category: must be 0, 1, 2 or 3, found \"-1\""},
        {"too many columns", append("tubes.csv", "EL84,,Mullard data book,extra"),
         "families/audio/tubes.csv:7: row has 4 fields, but the header has only 3"},
        {"character outside 32 to 126", append("tubes.csv", "ECC83\xC3\xA9,9A,x"),
         "families/audio/tubes.csv:7: designator: character 195 cannot be stored (only characters 32 to 126): "
         "\"ECC83\xC3\xA9\""},
        {"text over 255 characters", append("ratings.csv", "ECC83,6.3,0.3,,,,,,,,,," + longText),
         "families/audio/ratings.csv:5: Notes: text of 256 characters (at most 255)"},
        {"quoting that does not close", append("tubes.csv", "\"EL84,,x"),
         "families/audio/tubes.csv:7: cannot parse: error parsing data while strict checking enabled"},
        {"picture too large", picture("Noval.pbm", tooWide),
         "pictures/Noval.pbm: picture of base \"Noval\" is 121 by 1 pixels, larger than 120 by 120"},
        {"missing picture", [](const fs::path& dir) { fs::remove(dir / "pictures" / "9A.pbm"); },
         "pictures/9A.pbm: missing picture of basing \"9A\" (no folder of generated pictures given)"},
        {"picture that names nothing", picture("9AX.pbm", "P1\n1 1\n1\n"),
         "pictures/9AX.pbm: picture names no base and no basing"},
        {"picture that is no PBM", picture("9A.pbm", "GIF89a"), "pictures/9A.pbm: not a PBM picture (P1 or P4)"},
        {"a word for a number", append("ratings.csv", "ECC83,six,0.3,,,,,,,,,,"),
         "families/audio/ratings.csv:5: Vh: \"six\" is not a plain number" + NotPlain},
        {"a number with its unit", append("ratings.csv", "ECC83,12.6 V,0.15,,,,,,,,,,"),
         "families/audio/ratings.csv:5: Vh: \"12.6 V\" is not a plain number" + NotPlain},
        {"a decimal comma", append("ratings.csv", "ECC83,6.3,\"0,3\",,,,,,,,,,"),
         "families/audio/ratings.csv:5: Ih: \"0,3\" is not a plain number" + NotPlain},
        {"a range", append("ratings.csv", "ECC83,6.3-12.6,0.3,,,,,,,,,,"),
         "families/audio/ratings.csv:5: Vh: \"6.3-12.6\" is not a plain number" + NotPlain},
        {"an exponent", append("shortdata.csv", "ECC83,A1,250,,-2,1.2,,8e4,1.6,,,,,,,,,"),
         "families/audio/shortdata.csv:4: Ra: \"8e4\" is not a plain number" + NotPlain},
        {"two basings with one picture file",
         append("basings.csv", "7Q/1,Octal,Pentode,,,,,,,,,,,,,,\n7Q_1,Octal,Pentode,,,,,,,,,,,,,,"),
         "families/audio/basings.csv:5: name: \"7Q_1\" and \"7Q/1\" at families/audio/basings.csv:4 have the same "
         "picture file 7Q_1.pbm; rename one\n"
         "pictures/7Q_1.pbm: missing picture of basing \"7Q/1\" (no folder of generated pictures given)\n"
         "pictures/7Q_1.pbm: missing picture of basing \"7Q_1\" (no folder of generated pictures given)"},
    };
    // Each case starts from a fresh copy, so no change carries into the next. The whole message
    // list must equal the one expected text, so an extra message fails the case too.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TScratch s(Golden / "basic" / "data");
        c.Change(s.Dir);
        packtool::TDiagnostics errors;
        EXPECT_FALSE(packtool::BuildPack(s.Dir, "", errors));
        EXPECT_EQ(Lines(Relative(errors, s.Dir)), c.Expected + "\n");
    }
}

// A folder without families/ or without a single designator gives no pack: an empty pack
// loads, but nothing can be looked up in it.
TEST(Builder, NoPackWithoutDesignators) {
    // A scratch folder holding only meta.csv: the build must name the missing families folder.
    TScratch s;
    WriteText(s.Dir / "meta.csv", ReadText(Golden / "basic" / "data" / "meta.csv"));
    packtool::TDiagnostics errors;
    EXPECT_FALSE(packtool::BuildPack(s.Dir, "", errors));
    EXPECT_EQ(Lines(Relative(errors, s.Dir)),
              "families: missing: the tubes are listed in families/<family>/tubes.csv\n");

    fs::create_directories(s.Dir / "families" / "audio");
    // A header and a comment line leave tubes.csv with no rows, which causes the second refusal.
    WriteText(s.Dir / "families" / "audio" / "tubes.csv", "designator,basing,source\n# none yet\n");
    // Cleared so that the list compared below holds this build's messages alone.
    errors.clear();
    EXPECT_FALSE(packtool::BuildPack(s.Dir, "", errors));
    EXPECT_EQ(Lines(Relative(errors, s.Dir)), "families: no designators: no family has rows in its tubes.csv\n");
}

// The command prints every error and writes no pack when there is one.
TEST(Builder, CommandWritesNoPackOnErrors) {
    TScratch s(Golden / "basic" / "data");
    WriteText(s.Dir / "families" / "audio" / "substitutes.csv",
              "a,b,category,source\n12AX7,6L6GC,0,x\n12AX7,ECC83,7,x\n");
    const fs::path out = s.Dir / "out.pack";
    const TRun r = RunTool({"build", s.Dir.string(), "-o", out.string()});
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find("substitutes.csv:2: b: unknown designator \"6L6GC\""), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("substitutes.csv:3: category: must be 0, 1, 2 or 3"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("2 errors, no pack written"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(out));
}

// Every command that reads the sources refuses a file larger than a source file may be
// before reading it, naming it, and ends with exit 1; a folder in a file's place is named
// too. The large files are sparse: they take no disk.
TEST(Builder, SourceFilesTooLargeOrNotFilesAreNamedAndRefused) {
    // The expected text spells out both the size tried and the limit, as the commands print them.
    const auto tooLarge = std::to_string(packtool::MaxSourceFileBytes + 1);
    const std::string refused = ": the file is larger than a source file can be (" + tooLarge +
                                " bytes or more; at most " + std::to_string(packtool::MaxSourceFileBytes) + ")";
    struct TCase {
        const char* Command;
        const char* File;
        bool Folder; // a folder in the file's place instead of a large file
        const char* Expected;
    };
    const TCase cases[] = {
        {"build", "families/audio/tubes.csv", false, ""},
        {"build", "pictures/Noval.pbm", false, ""},
        {"build", "families/audio/ratings.csv", true, ": the file is a folder, not a file"},
        {"lint", "meta.csv", false, ""},
        {"models", "models.csv", false, ""},
        {"coverage", "families/audio/substitutes.csv", false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Command) + " " + c.File);
        TScratch s(Golden / "basic" / "data");
        const fs::path file = s.Dir / c.File;
        // The file is removed first, so that a folder can take its place, or an empty file can be
        // written and then stretched to one byte past the limit.
        fs::remove(file);
        if (c.Folder) {
            fs::create_directories(file);
        } else {
            WriteText(file, "");
            fs::resize_file(file, static_cast<std::uintmax_t>(packtool::MaxSourceFileBytes) + 1);
        }
        const fs::path out = s.Dir / "out";
        std::vector<std::string> args = {c.Command, s.Dir.string()};
        // Only build and models get -o, but for every command the out path must still not exist
        // after the refusal.
        if (std::string(c.Command) == "build" || std::string(c.Command) == "models")
            args.insert(args.end(), {"-o", out.string()});
        const TRun r = RunTool(args);
        EXPECT_EQ(r.Code, 1);
        // The message names the file by its full normalized path, not cut to a relative path as
        // elsewhere. An empty Expected picks the shared size text. Out and Err are searched
        // together, so either stream may carry it.
        const std::string expected =
            (s.Dir / c.File).lexically_normal().generic_string() + (*c.Expected ? c.Expected : refused.c_str());
        EXPECT_NE((r.Out + r.Err).find(expected), std::string::npos) << r.Out << r.Err;
        EXPECT_FALSE(fs::exists(out));
    }
}

// The CSV reader: quoted fields over several lines, CR LF line ends, a byte order mark,
// comments and blank lines, and short rows padded.
TEST(Builder, CsvFilesAsSpreadsheetsWriteThem) {
    TScratch s(Golden / "basic" / "data");
    const fs::path file = s.Dir / "t.csv";
    WriteText(file, "\xEF\xBB\xBF"
                    "a,b,c\r\n"
                    "\r\n"
                    "# comment\r\n"
                    "6080,\"two\r\nlines\",\"say \"\"hi\"\"\"\r\n"
                    "6080WA\r\n"
                    "5654,6,7\r\n"
                    "6080WB\r\n"
                    "# comment, then a blank line\r\n"
                    "\r\n"
                    "6080\r\n");
    packtool::TDiagnostics errors;
    // The second argument is the name that messages use, as the t.csv:1 header error below shows.
    // The third is the header the file must carry.
    const packtool::TCsvTable t = packtool::ReadCsv(file, "t.csv", {"a", "b", "c"}, errors);
    EXPECT_TRUE(errors.empty()) << Lines(Relative(errors, s.Dir));
    struct TExpect {
        int Line;
        bool Explained;
        std::vector<std::string> Fields;
    } expected[] = {
        {4, true, {"6080", "two\nlines", "say \"hi\""}},
        {6, true, {"6080WA", "", ""}}, // a variant straight after the explained row
        {7, false, {"5654", "6", "7"}},
        {8, false, {"6080WB", "", ""}}, // the group ended at 5654
        {11, false, {"6080", "", ""}},  // a blank line parts comment and row
    };
    // Asserted first so the loop below cannot index past expected. The CR LF inside the quotes
    // comes back as a lone line feed, and rows of one field are padded with empty strings.
    ASSERT_EQ(t.Rows.size(), std::size(expected));
    for (std::size_t i = 0; i < t.Rows.size(); ++i) {
        SCOPED_TRACE(expected[i].Line);
        EXPECT_EQ(t.Rows[i].At.Line, expected[i].Line);
        EXPECT_EQ(t.Rows[i].At.Explained, expected[i].Explained);
        EXPECT_EQ(t.Rows[i].Fields, expected[i].Fields);
    }

    WriteText(file, "a,c,b\n1,2,3\n");
    errors.clear();
    packtool::ReadCsv(file, "t.csv", {"a", "b", "c"}, errors);
    EXPECT_EQ(Lines(Relative(errors, s.Dir)), "t.csv:1: header: expected \"a,b,c\", found \"a,c,b\"\n");
}
