// zezavo-cli open: which link opens, which addresses are refused, and the launcher.

#include "Browser.h"
#include "CliTestSupport.h"
#include "Texts.h"

#include <cstdlib>

namespace {

using namespace zezavocli;
using namespace clitest;

// The optional index counts from 1. No index opens sheets[0], "2" opens sheets[1] and "3" opens
// sheets[2].
TEST(Open, OpensTheNthLinkInTheTabsOrder) {
    TCli cli;
    const auto pack = fixtures::Load(cli.Embedded);
    const auto sheets = datapack::GatherTube(*pack, "12AX7").Sheets;
    ASSERT_EQ(sheets.size(), 3u);
    struct TCase {
        std::vector<std::string> Args;
        std::size_t Index;
    };
    for (const auto& c :
         {TCase{{"open", "12AX7"}, 0}, TCase{{"open", "12AX7", "2"}, 1}, TCase{{"open", "12AX7", "3"}, 2}}) {
        // cli.Opened records each address handed to the launcher. It is cleared so each case sees
        // only its own launch.
        cli.Opened.clear();
        const TOutcome o = cli.Run(c.Args);
        EXPECT_EQ(o.Code, ExitOk) << o.Err;
        EXPECT_EQ(cli.Opened, std::vector<std::string>({sheets[c.Index].Url}));
        // On success the command prints the address it opened, followed by a newline.
        EXPECT_EQ(o.Out, sheets[c.Index].Url + "\n");
    }
    cli.Opened.clear();
    const TValue doc = cli.Json({"open", "12AX7", "2"});
    EXPECT_EQ(doc.Keys(), std::vector<std::string>({"designator", "index", "url", "opened"}));
    EXPECT_EQ(doc["url"].Text, sheets[1].Url);
    // The JSON index keeps the number as given on the command line, counting from 1.
    EXPECT_EQ(doc["index"].Number, 2);
    EXPECT_TRUE(doc["opened"].Flag);
}

TEST(Open, RefusalsLeaveTheBrowserAlone) {
    struct TCase {
        std::vector<std::string> Args;
        std::string Message;
    };
    // OddPack gives OA2 two links that are not web addresses, and each is refused by name. Asking
    // for a third link reports how many there are.
    const TCase cases[] = {
        {{"open", "OA2"}, "Not a web address, not opened: file:///etc/passwd"},
        {{"open", "OA2", "2"}, "Not a web address, not opened: -n"},
        {{"open", "OA2", "3"}, "OA2 has only 2 data sheet links"},
        // 6SN7-GT's only substitute is of category 2, which brings no links.
        {{"open", "6SN7-GT"}, "6SN7-GT has no data sheet links"},
        {{"open", "6XX9"}, "Unable to find string 6XX9"},
    };
    TCli cli;
    cli.Embedded = OddPack();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        const TOutcome o = cli.Run(c.Args);
        EXPECT_EQ(o.Code, ExitNothing);
        EXPECT_EQ(o.Out, "");
        EXPECT_NE(o.Err.find(c.Message), std::string::npos) << o.Err;
    }
    // No refusal reaches the launcher, so nothing is recorded after all the cases.
    EXPECT_TRUE(cli.Opened.empty());
}

TEST(Open, ABrowserThatDoesNotStartGivesTheWarning) {
    TCli cli;
    // The address is still handed to the launcher, as Opened shows. Because the launcher reports
    // that nothing started, the command exits ExitNothing with the warning, and the JSON says
    // opened is false.
    cli.BrowserStarts = false;
    const TOutcome o = cli.Run({"open", "ECC82"});
    EXPECT_EQ(o.Code, ExitNothing);
    EXPECT_EQ(o.Out, "");
    EXPECT_NE(o.Err.find(query::BrowserWarning), std::string::npos);
    EXPECT_EQ(cli.Opened, std::vector<std::string>({"https://frank.pocnet.net/sheets/010/e/ECC82.pdf"}));
    const TValue doc = cli.Json({"open", "ECC82"}, ExitNothing);
    EXPECT_FALSE(doc["opened"].Flag);
}

// The launcher itself, with harmless programs in place of a browser.
TEST(Open, LauncherRunsTheProgramWithoutAShell) {
    // The address, with its space and semicolon, reaches "true" as one argument, and the zero exit
    // status counts as started.
    EXPECT_TRUE(RunBrowserProgram("true", "https://example.org/a b;rm -rf x"));
    EXPECT_FALSE(RunBrowserProgram("false", "https://example.org/"));
    // A program that cannot be run counts as not started, the same as one that exits with failure.
    EXPECT_FALSE(RunBrowserProgram("/nonexistent/zezavo-browser", "https://example.org/"));
    // A shell would read the quote and the semicolon; test(1) gets them as one argument.
    EXPECT_TRUE(RunBrowserProgram("test", "x'; false; '"));
    EXPECT_FALSE(OpenUrlInBrowser(""));

    // The variable's value is copied before setenv, because setenv may overwrite the string getenv
    // returned. It is restored afterwards so other tests see the environment unchanged.
    const char* saved = std::getenv("ZEZAVO_BROWSER");
    const std::string keep = saved ? saved : "";
    setenv("ZEZAVO_BROWSER", "true", 1);
    EXPECT_EQ(BrowserProgram(), "true");
    EXPECT_TRUE(OpenUrlInBrowser("https://example.org/"));
    // A variable that is set but empty falls back to xdg-open.
    setenv("ZEZAVO_BROWSER", "", 1);
    EXPECT_EQ(BrowserProgram(), "xdg-open");
    if (saved)
        setenv("ZEZAVO_BROWSER", keep.c_str(), 1);
    else
        unsetenv("ZEZAVO_BROWSER");
}

} // namespace
