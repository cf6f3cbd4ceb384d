// Running zezavo-cli: bad command lines, help, and the data packs it reads.

#include "CliOutput.h"
#include "CliTestSupport.h"
#include "Layout.h"

#include <filesystem>
#include <new>

namespace {

using namespace zezavocli;
using namespace clitest;

// Every malformed command line must exit with ExitUsage, print nothing on standard output, and
// name the mistake on standard error.
TEST(Usage, BadCommandLinesExitWithTwo) {
    struct TCase {
        std::vector<std::string> Args;
        std::string Message;
    };
    const TCase cases[] = {
        {{}, "missing command"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"help", "frobnicate"}, "unknown command 'frobnicate'"},
        {{"show"}, "missing DESIGNATOR"},
        {{"show", "12AX7", "12AU7"}, "unexpected argument '12AU7'"},
        {{"show", "--bogus", "12AX7"}, "unknown option --bogus"},
        {{"show", "--json=yes", "12AX7"}, "option --json takes no value"},
        {{"show", "12AX7", "--pack"}, "option --pack needs a value"},
        {{"--pack"}, "missing command"},
        {{"--pack", "x", "info", "--Vh==1"}, "unknown option --Vh"},
        {{"filter"}, "missing TEXT"},
        {{"info", "extra"}, "unexpected argument 'extra'"},
        {{"find", "--Vh=6.3"}, "--Vh needs a match style"},
        {{"find", "--Vh"}, "option --Vh needs a value"},
        {{"find", "--Vh=~"}, "--Vh needs a value after '~'"},
        {{"find", "--vh=~6.3"}, "unknown option --vh"},
        {{"find", "--Vh=~6.3", "--tolerance=7"}, "--tolerance must be one of"},
        {{"find", "--base=Octal", "--pinout=8BD"}, "either --base or --pinout"},
        {{"find", "--base=octal"}, "no base named 'octal'"},
        {{"find", "--pinout=8bd"}, "no basing named '8bd'"},
        {{"find", "--base=Octal", "--sort=Nope"}, "no result column is named 'Nope'"},
        {{"find", "--base=Octal", "--desc"}, "--desc needs --sort"},
        {{"find", "12AX7"}, "unexpected argument '12AX7'"},
        {{"open"}, "missing DESIGNATOR"},
        {{"open", "12AX7", "0"}, "N must be a whole number from 1 on, not '0'"},
        {{"open", "12AX7", "2x"}, "not '2x'"},
        {{"open", "12AX7", "1", "2"}, "unexpected argument '2'"},
    };
    // One TCli serves all cases, so Opened accumulates. The check after the loop thereby proves
    // that none of the open cases launched anything.
    TCli cli;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        const TOutcome o = cli.Run(c.Args);
        EXPECT_EQ(o.Code, ExitUsage);
        EXPECT_EQ(o.Out, "");
        EXPECT_NE(o.Err.find(c.Message), std::string::npos) << o.Err;
    }
    EXPECT_TRUE(cli.Opened.empty());
}

TEST(Usage, HelpForTheProgramAndEveryCommand) {
    TCli cli;
    // Both --help and help must list each command's synopsis, indented by two spaces and followed
    // by a space.
    for (const auto& args : {std::vector<std::string>{"--help"}, {"help"}}) {
        const TOutcome o = cli.Run(args);
        EXPECT_EQ(o.Code, ExitOk);
        for (const auto& c : Commands())
            EXPECT_NE(o.Out.find("  " + std::string(c->Synopsis()) + " "), std::string::npos) << c->Name();
    }
    // A path in the temp directory that the test never creates, so any attempt to read a pack from
    // it would fail.
    const std::string missing = ::testing::TempDir() + "zezavo-cli-no-such.pack";
    for (const auto& c : Commands()) {
        const std::string name(c->Name());
        SCOPED_TRACE(name);
        // Help needs no data pack, not even a readable one.
        for (const auto& args :
             {std::vector<std::string>{name, "--help"}, {"help", name}, {name, "--pack", missing, "--help"}}) {
            const TOutcome o = cli.Run(args);
            EXPECT_EQ(o.Code, ExitOk) << o.Err;
            // A prefix test: the usage text must begin with the command's own usage line.
            EXPECT_EQ(o.Out.rfind("Usage: zezavo-cli " + name, 0), 0u) << o.Out;
            EXPECT_NE(o.Out.find("--json"), std::string::npos);
            EXPECT_NE(o.Out.find("--pack FILE"), std::string::npos);
        }
    }
    // The command count is pinned, so a command added to Commands() fails this test until its help
    // is checked here too.
    EXPECT_EQ(Commands().size(), 8u);
}

TEST(Packs, PackFileReplacesTheBuiltInOne) {
    TCli cli;
    // A seeded random pack, written to a temp file, whose designators differ from the built-in
    // sample.
    const auto other = datapack::WritePack(fixtures::RandomContent(99, 25));
    const std::string path = WriteTempFile("random.pack", other);
    const auto pack = fixtures::Load(other);
    // --pack is accepted after the command, before it with `=`, and after a leading --json. Each
    // form must report the temp pack's designator count, not the built-in one.
    for (const auto& args : {std::vector<std::string>{"info", "--pack", path},
                             {"--pack=" + path, "info"},
                             {"--json", "--pack", path, "info"}}) {
        const TOutcome o = cli.Run(args);
        EXPECT_EQ(o.Code, ExitOk) << o.Err;
        const bool json = args[0] == "--json";
        const std::string count = std::to_string(pack->Designators.Count);
        EXPECT_NE(o.Out.find(json ? "\"designators\": " + count : "Number of tube types:          " + count),
                  std::string::npos)
            << o.Out;
    }
    const std::string first = pack->Designators.DesignatorName(0);
    EXPECT_EQ(cli.Run({"show", first, "--pack", path}).Code, ExitOk);
    // The same designator without --pack falls back to the embedded sample and is not found there.
    EXPECT_EQ(cli.Run({"show", first}).Code, ExitNothing) << "the built-in sample does not hold " << first;
}

// Short data without the Ra column loads, but Mu cannot be worked out: the command fails
// with the core's message, and nothing it had printed before the row in question comes out.
TEST(Packs, ShortDataWithoutRaColumn) {
    // Renaming Ra to Rp leaves a pack that loads but lacks the column from which Mu is derived.
    auto content = fixtures::SampleContent();
    for (auto& name : content.ShortColumns)
        if (name == "Ra") name = "Rp";
    TCli cli;
    cli.Embedded = datapack::WritePack(content);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"show", "12AX7"}, "Column Ra not found"},
        {{"show", "12AX7", "--json"}, "Column Ra not found"},
        {{"find", "--Mu=~100"}, "Column Ra not found"},
    };
    for (const auto& [args, message] : cases) {
        const TOutcome o = cli.Run(args);
        EXPECT_EQ(o.Code, ExitNothing);
        EXPECT_EQ(o.Out, "");
        // The error is the whole of standard error: the program prefix, the core's message, and
        // one newline.
        EXPECT_EQ(o.Err, "zezavo-cli: " + message + "\n");
    }
    // A tube without short data rows never needs the column, nor do its data sheet links.
    EXPECT_EQ(cli.Run({"show", "OA2"}).Code, ExitOk);
    // open reads only the links, so it succeeds, and Opened records the URL it handed on.
    EXPECT_EQ(cli.Run({"open", "12AX7"}).Code, ExitOk);
    EXPECT_EQ(cli.Opened, std::vector<std::string>{"https://frank.pocnet.net/sheets/127/1/12AX7.pdf"});
}

TEST(Packs, DamagedOrMissingPackFilesAreReportedNotCrashedOn) {
    const auto good = fixtures::SamplePack();
    auto flipped = good;
    // Flips one bit in the middle byte, and the next two lines cut the pack short, so each case
    // gives a differently damaged pack.
    flipped[flipped.size() / 2] ^= 0x40;
    const datapack::TBytes truncated(good.begin(), good.begin() + 100);
    const datapack::TBytes headerOnly(good.begin(), good.begin() + 160);
    struct TCase {
        std::string Name;
        datapack::TBytes Bytes;
    };
    const TCase cases[] = {{"flipped", flipped}, {"truncated", truncated}, {"header-only", headerOnly}, {"empty", {}}};
    TCli cli;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        datapack::TDataPack probe;
        const auto loaded = datapack::LoadDataPack(probe, c.Bytes);
        // Asserting that the loader itself rejects these bytes makes sure the command's report is
        // compared with a real load failure.
        ASSERT_FALSE(loaded.Ok);
        const std::string path = WriteTempFile(c.Name + ".pack", c.Bytes);
        // Each command gets the arguments it needs, so the failure can only come from the pack and
        // not from usage.
        for (const std::string command : {"info", "show", "filter", "find", "open"}) {
            std::vector<std::string> args = {command, "--pack", path, "--json"};
            if (command == "show" || command == "open") args.push_back("12AX7");
            if (command == "filter") args.push_back("12");
            if (command == "find") args.push_back("--Vh=~6.3");
            const TOutcome o = cli.Run(args);
            EXPECT_EQ(o.Code, ExitNothing) << command;
            EXPECT_EQ(o.Out, "") << command;
            // The error must be the loader's message, prefixed by the path of the file that
            // failed.
            EXPECT_EQ(o.Err, "zezavo-cli: " + path + ": " + loaded.Message + "\n") << command;
        }
    }
    // A missing file and a directory must each fail, with the path named in the message.
    for (const std::string& path : {::testing::TempDir() + "zezavo-cli-no-such.pack", ::testing::TempDir()}) {
        const TOutcome o = cli.Run({"info", "--pack", path});
        EXPECT_EQ(o.Code, ExitNothing);
        EXPECT_EQ(o.Out, "");
        EXPECT_NE(o.Err.find(path), std::string::npos) << o.Err;
    }
    EXPECT_TRUE(cli.Opened.empty());
}

// Text output shows control characters of pack texts (and of messages that quote them)
// escaped, never raw; JSON escapes on its own.
TEST(Output, ControlCharactersAreShownEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"Noval", "Noval"},
        {"a\x1b]0;owned\x07"
         "b",
         "a\\x1b]0;owned\\x07b"}, // retitles a terminal
        {"\x1b[2J", "\\x1b[2J"},  // clears the screen
        {"line\nbreak\rback\ttab", "line\\x0abreak\\x0dback\\x09tab"},
        {"del\x7f", "del\\x7f"},
        {"csi\x9b"
         "31m",
         "csi\\x9b"
         "31m"},                    // the 8-bit form of ESC [
        {"latin\xe9", "latin\xe9"}, // a letter, left alone
    };
    // Printable writes control bytes, DEL and 0x9b as lowercase \xNN. A byte such as 0xe9 is left
    // as it is.
    for (const auto& [raw, shown] : cases)
        EXPECT_EQ(Printable(raw), shown) << shown;

    std::ostringstream table;
    WriteTable(table, {"Base", "Pins"}, {{"\x1b[2J", "k"}, {"Octal", "a"}});
    // Column widths come from the escaped texts: "\\x1b[2J" is seven characters, so Octal is
    // padded to seven, plus the two-space gap.
    EXPECT_EQ(table.str(), "  Base     Pins\n  \\x1b[2J  k\n  Octal    a\n"); // widths of the escaped texts

    // A designator the pack does not hold comes back in the error, escaped.
    TCli cli;
    const TOutcome o = cli.Run({"show", "6\x1b[2JX"});
    EXPECT_EQ(o.Code, ExitNothing);
    // The designator is escaped inside the lookup's message too, not only in table cells.
    EXPECT_EQ(o.Err, "zezavo-cli: Unable to find string 6\\x1b[2JX\n");
}

// Nothing thrown reaches the user as an abort: running out of memory and errors of no known
// kind give one line and exit code 1. The launcher stands in for any step that fails so.
TEST(Failures, NoExceptionLeavesACommandLine) {
    // Each launcher throws a different kind of exception. A bad_alloc must map to OutOfMemoryText,
    // a non-standard throw to UnexpectedErrorText, and any other std::exception to its what()
    // text.
    struct TCase {
        std::function<bool(const std::string&)> Launcher;
        std::string Message;
    };
    const TCase cases[] = {
        {[](const std::string&) -> bool { throw std::bad_alloc(); }, OutOfMemoryText},
        {[](const std::string&) -> bool { throw 42; }, UnexpectedErrorText},
        {[](const std::string&) -> bool { throw std::length_error("vector too long"); }, "vector too long"},
    };
    for (const auto& c : cases) {
        TEnvironment env;
        const datapack::TBytes pack = fixtures::SamplePack();
        env.EmbeddedPack = pack;
        // The launcher is the step that throws, since open calls env.OpenUrl after the pack has
        // loaded.
        env.OpenUrl = c.Launcher;
        for (bool json : {false, true}) {
            std::ostringstream out, err;
            std::vector<std::string> args = {"open", "12AX7"};
            if (json) args.push_back("--json");
            // Run must catch the exception itself and return ExitNothing in text and JSON modes
            // alike.
            EXPECT_EQ(zezavocli::Run(args, out, err, env), ExitNothing) << c.Message;
            EXPECT_EQ(out.str(), "");
            EXPECT_EQ(err.str(), "zezavo-cli: " + c.Message + "\n");
        }
    }
}

// A file larger than any pack can be is refused before it is read (a sparse file: no disk
// space is used for its four gigabytes).
TEST(Packs, FileLargerThanAPackCanBeIsRefused) {
    const std::string path = ::testing::TempDir() + "zezavo-cli-huge.pack";
    // Removing any file left from an earlier run keeps resize_file from starting on old contents.
    std::filesystem::remove(path);
    { std::ofstream create(path, std::ios::binary); }
    // One byte past the limit is the smallest size that must be refused.
    std::filesystem::resize_file(path, datapack::layout::MaxPackBytes + 1);
    TCli cli;
    const TOutcome o = cli.Run({"info", "--pack", path});
    // The file is removed before the checks, so a failed expectation does not leave four gigabytes
    // of sparse file behind.
    std::filesystem::remove(path);
    EXPECT_EQ(o.Code, ExitNothing);
    EXPECT_EQ(o.Out, "");
    EXPECT_EQ(o.Err.rfind("zezavo-cli: " + path + " is larger than a data pack can be", 0), 0u) << o.Err;
}

} // namespace
