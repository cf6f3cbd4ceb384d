// zezavo-cli filter: what the Find dialog lists.

#include "CliTestSupport.h"
#include "TextFuncs.h"
#include "Texts.h"

namespace {

using namespace zezavocli;
using namespace clitest;

// Each case first checks the core, turning the text into a key with SearchKey and listing with
// FilterDesignators. The command's text and JSON output must then give that same list.
TEST(Filter, ListsWhatTheFindDialogLists) {
    struct TCase {
        std::string Text;
        std::vector<std::string> Expected; // worked out from the sample pack by hand
    };
    // "6sn7 gt" and "5Y3GT" find the dashed designators, so case, spaces and dashes do not matter.
    // "0" lists nothing although 7025 and OA2 contain a 0, so a designator must begin with the key
    // rather than merely contain it.
    const TCase cases[] = {
        {"12a", {"12AT7", "12AU7", "12AX7"}},
        {"ECC-8", {"ECC81", "ECC82", "ECC83"}},
        {"6sn7 gt", {"6SN7-GT"}},
        {"5Y3GT", {"5Y3-GT"}},
        {"-", {"12AT7", "12AU7", "12AX7", "5Y3-GT", "6SN7-GT", "7025", "ECC81", "ECC82", "ECC83", "OA2"}},
        {"0", {}},
        {"12AX7A", {}},
    };
    TCli cli;
    const auto pack = fixtures::Load(cli.Embedded);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string key = datapack::SearchKey(c.Text);
        ASSERT_EQ(datapack::FilterDesignators(*pack, key), c.Expected);
        const TOutcome text = cli.Run({"filter", c.Text});
        // A match exits ExitOk with nothing on standard error. No match exits ExitNothing, prints
        // no lines and writes a message to standard error.
        EXPECT_EQ(text.Code, c.Expected.empty() ? ExitNothing : ExitOk);
        EXPECT_EQ(Lines(text.Out), c.Expected);
        EXPECT_EQ(text.Err.empty(), !c.Expected.empty()) << text.Err;
        // The second argument of Json is the exit code the run must end with.
        const TValue doc = cli.Json({"filter", c.Text}, c.Expected.empty() ? ExitNothing : ExitOk);
        EXPECT_EQ(doc.Keys(), std::vector<std::string>({"text", "key", "designators"}));
        EXPECT_EQ(doc["text"].Text, c.Text);
        EXPECT_EQ(doc["key"].Text, key);
        EXPECT_EQ(doc["designators"].Strings(), c.Expected);
    }
}

TEST(Filter, EmptyTextIsRefusedWithTheDialogsMessage) {
    TCli cli;
    const TOutcome o = cli.Run({"filter", ""});
    EXPECT_EQ(o.Code, ExitNothing);
    EXPECT_EQ(o.Out, "");
    EXPECT_NE(o.Err.find(query::EmptyFindText), std::string::npos);
}

// "--" ends option parsing, so "--12a" is taken as the text. It then lists the same three tubes as
// "12a".
TEST(Filter, TextThatLooksLikeAnOptionAfterDoubleDash) {
    TCli cli;
    const TOutcome o = cli.Run({"filter", "--", "--12a"});
    EXPECT_EQ(o.Code, ExitOk) << o.Err;
    EXPECT_EQ(Lines(o.Out), std::vector<std::string>({"12AT7", "12AU7", "12AX7"}));
}

} // namespace
