// zezavo-pack models: data/models.csv checked against the database (every bad row named by
// file, line and field, as the builder names them) and written as the file the program reads.
#include "Models.h"
#include "PackCommands.h"
#include "PackToolRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

using fixtures::RunTool;
using fixtures::TRun;
namespace fs = std::filesystem;

namespace {

// Small database sources: 12AX7, ECC83, 6V6-GT and 6V6.
const fs::path Basic = TOOLS_TEST_DIR "/golden/basic/data";
// The header has ten columns; the "too many fields" case is measured against these ten.
const std::string Header = "designator,model,MU,EX,KG1,KG2,KP,KVB,source,note\n";

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the basic sources with the given models.csv.
class TModelsFolder {
public:
    // The process id plus a static counter gives each folder its own name, across parallel test
    // processes and across several folders in one test. remove_all clears anything left at that
    // path by an earlier run. The basic sources are copied, and then models.csv is written over
    // them.
    explicit TModelsFolder(const std::string& models) {
        static int n = 0;
        Dir = fs::temp_directory_path() / ("zezavo-models-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        fs::remove_all(Dir);
        fs::copy(Basic, Dir, fs::copy_options::recursive);
        std::ofstream(Dir / "models.csv", std::ios::binary) << models;
    }
    ~TModelsFolder() { fs::remove_all(Dir); }
    // Copying is deleted so that two objects never own, and later remove, the same folder.
    TModelsFolder(const TModelsFolder&) = delete;
    TModelsFolder& operator=(const TModelsFolder&) = delete;
    fs::path Dir;
};

} // namespace

TEST(ModelsTool, WritesTheCheckedModels) {
    // The leading # line comes before the header. The quoted source contains commas yet stays one
    // field. The 12AX7 triode row leaves KG2 empty.
    TModelsFolder f("# Koren, Glass Audio 1996\n" + Header +
                    "12AX7,triode,100,1.4,1060,,600,300,\"N. Koren, Glass Audio 8/5 (1996)\",\n"
                    "6V6-GT,pentode,9.5,1.35,1000,4000,50,20,A source,a note\n");
    const fs::path out = f.Dir / "zezavo.models";
    // RunTool returns the exit code with the captured standard output and error.
    const TRun r = RunTool({"models", f.Dir.string(), "-o", out.string()});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "Wrote " + out.string() + ": 2 models\n");
    const auto models = tubemodel::ParseModels(ReadText(out));
    ASSERT_EQ(models.size(), 2u);
    const tubemodel::TTubeModel* ax7 = tubemodel::FindModel(models, "12AX7");
    ASSERT_TRUE(ax7);
    EXPECT_EQ(ax7->Kind, tubemodel::EModelKind::Triode);
    EXPECT_EQ(ax7->P.Mu, 100);
    EXPECT_EQ(ax7->P.Kvb, 300);
    EXPECT_EQ(ax7->Source, "N. Koren, Glass Audio 8/5 (1996)");
    const tubemodel::TTubeModel* v6 = tubemodel::FindModel(models, "6V6-GT");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->Kind, tubemodel::EModelKind::Pentode);
    EXPECT_EQ(v6->P.Kg2, 4000);
    EXPECT_EQ(v6->Note, "a note");
}

TEST(ModelsTool, BadRowsNameFileLineAndField) {
    struct TCase {
        const char* What;
        std::string Row;
        std::string Expected;
    };
    const TCase cases[] = {
        {"unknown designator", "EL84,pentode,19,1.35,600,4000,300,20,x,",
         "models.csv:2: designator: unknown designator \"EL84\""},
        {"missing parameter", "12AX7,triode,100,,1060,,600,300,x,",
         "models.csv:2: EX: missing (a triode model needs it)"},
        {"pentode without KG2", "6V6,pentode,9.5,1.35,1000,,50,20,x,",
         "models.csv:2: KG2: missing (a pentode model needs it)"},
        {"non-number", "12AX7,triode,100,1.4,1.06k,,600,300,x,", "models.csv:2: KG1: not a plain number: \"1.06k\""},
        {"zero", "12AX7,triode,100,1.4,1060,,0,300,x,", "models.csv:2: KP: must be greater than 0, found \"0\""},
        {"KG2 on a triode", "12AX7,triode,100,1.4,1060,4000,600,300,x,",
         "models.csv:2: KG2: a triode model has no KG2, found \"4000\""},
        {"unknown kind", "12AX7,tetrode,100,1.4,1060,,600,300,x,",
         "models.csv:2: model: must be triode or pentode, found \"tetrode\""},
        {"no source", "12AX7,triode,100,1.4,1060,,600,300,,",
         "models.csv:2: source: must not be empty (the publication that gives the numbers)"},
        {"listed twice", "12AX7,triode,100,1.4,1060,,600,300,x,\n12AX7,triode,100,1.4,1060,,600,300,x,",
         "models.csv:3: designator: duplicate model of \"12AX7\", first at models.csv:2"},
        {"too many fields", "12AX7,triode,100,1.4,1060,,600,300,x,,extra",
         "models.csv:2: row has 11 fields, but the header has only 10"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TModelsFolder f(Header + c.Row + "\n");
        packtool::TDiagnostics errors;
        packtool::ReadModels(f.Dir, errors);
        // Each case breaks exactly one field, so exactly one diagnostic is expected.
        ASSERT_EQ(errors.size(), 1u);
        std::string text = errors[0].Text();
        // Diagnostics name files by full path, including the "first at" reference. Erasing the
        // folder prefix leaves file-relative text, and the search resumes at the erase point
        // because the following text shifts left. The normalised generic form makes the separators
        // match.
        const std::string prefix = f.Dir.lexically_normal().generic_string() + "/";
        for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
            text.erase(at, prefix.size());
        EXPECT_EQ(text, c.Expected);
    }

    // An alias takes its tube's model; a row of its own is refused with the way to mend it.
    TModelsFolder f(Header + "7025,triode,100,1.4,1060,,600,300,x,\n");
    // Writing aliases.csv into the copied sources makes 7025 an alias of 12AX7, so its own models
    // row must be refused.
    std::ofstream(f.Dir / "families" / "audio" / "aliases.csv", std::ios::binary)
        << "designator,same_as,source\n7025,12AX7,RCA Receiving Tube Manual\n";
    packtool::TDiagnostics errors;
    packtool::ReadModels(f.Dir, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Field, "designator");
    EXPECT_EQ(errors[0].Message, "\"7025\" is an alias of 12AX7, whose model it is drawn with: give the row to 12AX7");
}

// The command writes nothing while a row is bad, and says so; so does a missing file.
TEST(ModelsTool, CommandWritesNoFileOnErrors) {
    TModelsFolder f(Header + "EL84,pentode,19,1.35,600,4000,300,20,x,\n12AX7,triode,100,1.4,1060,,600,300,,\n");
    const fs::path out = f.Dir / "zezavo.models";
    const TRun r = RunTool({"models", f.Dir.string(), "-o", out.string()});
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find("models.csv:2: designator: unknown designator \"EL84\""), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("models.csv:3: source: must not be empty"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("2 errors, no models file written"), std::string::npos) << r.Err;
    // Nothing may be written when any row is bad.
    EXPECT_FALSE(fs::exists(out));

    // Without models.csv the command fails with exit code 1 and names the missing file.
    fs::remove(f.Dir / "models.csv");
    const TRun missing = RunTool({"models", f.Dir.string(), "-o", out.string()});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_NE(missing.Err.find("models.csv: missing"), std::string::npos) << missing.Err;
    // Running without -o gives exit code 2, set apart from the 1 for bad data.
    EXPECT_EQ(RunTool({"models", f.Dir.string()}).Code, 2);
}
