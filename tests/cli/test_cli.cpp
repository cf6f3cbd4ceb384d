// The command line run in-process on fixture packs: its answers must be the ones the
// windows' query functions give, its errors must come with the right exit code.

#include "Browser.h"
#include "CliCommands.h"
#include "CreationDate.h"
#include "Fixtures.h"
#include "MiniJson.h"
#include "ParamMatch.h"
#include "TextFuncs.h"
#include "Texts.h"
#include "TubeQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace zezavocli;
using minijson::TValue;

// Result of one in-process run: Code is taken from the return value of zezavocli::Run, and Out and
// Err hold exactly what the command wrote to each stream.
struct TOutcome {
    int Code = -1;
    std::string Out, Err;
};

// Harness that builds a fresh TEnvironment on every Run, so a test can swap Embedded (OddPack, a
// random pack) between runs. Opened is the one thing that carries over: it keeps collecting across
// runs until a test clears it.
struct TCli {
    datapack::TBytes Embedded = fixtures::SamplePack();
    std::vector<std::string> Opened; // what the launcher was asked to open
    // The value the open callback hands back. Setting it to false drives the "browser did not
    // start" path without launching anything.
    bool BrowserStarts = true;

    // Output goes into string streams, so the exact bytes the command printed can be compared,
    // including trailing newlines and the absence of any output.
    TOutcome Run(const std::vector<std::string>& args) {
        TEnvironment env;
        env.EmbeddedPack = Embedded;
        // The callback captures this and only records the URL and reports BrowserStarts. No test
        // here starts a real program through it.
        env.OpenUrl = [this](const std::string& url) {
            Opened.push_back(url);
            return BrowserStarts;
        };
        std::ostringstream out, err;
        TOutcome o;
        // Qualified with the namespace because the member named Run would otherwise hide the free
        // function being called.
        o.Code = zezavocli::Run(args, out, err, env);
        o.Out = out.str();
        o.Err = err.str();
        return o;
    }
    // Runs a command with --json that must succeed or find nothing, and parses its document.
    TValue Json(std::vector<std::string> args, int expectedCode = ExitOk) {
        // --json is appended after every other argument, so each command must accept it at the end
        // of its arguments.
        args.push_back("--json");
        const TOutcome o = Run(args);
        // EXPECT rather than ASSERT, so the document is still parsed and later checks still
        // report. The error stream is printed to show why the code differed.
        EXPECT_EQ(o.Code, expectedCode) << o.Err;
        return minijson::Parse(o.Out);
    }
};

// Writes the bytes under the gtest temp directory with a fixed prefix. trunc makes a reused name
// replace the earlier file, and binary keeps the bytes unchanged.
std::string WriteTempFile(const std::string& name, const datapack::TBytes& bytes) {
    const std::string path = ::testing::TempDir() + "zezavo-cli-" + name;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// getline drops the final newline, so "a\nb\n" gives {"a", "b"} and empty output gives an empty
// vector, which compares equal to an empty expected list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Compares character by character after upper-casing. The cast to unsigned char keeps toupper
// defined for bytes above 127. Names that differ only in case compare equal, so stable_sort leaves
// them in their gathered order.
bool CaseLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

// The list view rule: a column shows when at least one row has a text in it.
std::vector<std::size_t> FilledColumns(std::size_t count, const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> out;
    // For each column, scans the rows and stops at the first non-empty cell. Columns stay in
    // caption order. Example: rows {"A", ""} and {"", ""} with count 2 give {0}. Every row must
    // have at least count cells.
    for (std::size_t c = 0; c < count; ++c)
        for (const auto& r : rows)
            if (!r[c].empty()) {
                out.push_back(c);
                break;
            }
    return out;
}

// Drops the unfilled columns from both the captions and each expected row, then compares them with
// the document's "columns" and each entry of "rows". The row count is ASSERTed so the per-row
// indexing below stays in range.
void ExpectTable(const TValue& table, const std::vector<std::string>& captions,
                 const std::vector<std::vector<std::string>>& rows, const std::string& what) {
    const auto shown = FilledColumns(captions.size(), rows);
    std::vector<std::string> expectedCaptions;
    for (auto c : shown)
        expectedCaptions.push_back(captions[c]);
    EXPECT_EQ(table["columns"].Strings(), expectedCaptions) << what;
    ASSERT_EQ(table["rows"].Items.size(), rows.size()) << what;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string> expected;
        for (auto c : shown)
            expected.push_back(rows[r][c]);
        EXPECT_EQ(table["rows"][r].Strings(), expected) << what << " row " << r;
    }
}

// A pack with one data sheet link that is not a web address and an all-empty ratings row.
datapack::TBytes OddPack() {
    auto c = fixtures::SampleContent();
    // OA2 has no links in the sample (its text form shows "Data sheet links (0)"), so these two
    // rows become its links 1 and 2. One is a file: address and one looks like an option, and open
    // must refuse both.
    c.Sheets.push_back({"OA2", 1, "HTML", "file:///etc/passwd"});
    c.Sheets.push_back({"OA2", 1, "HTML", "-n"});
    return datapack::WritePack(c);
}

// ---------------------------------------------------------------------------
// show

class ShowAgreesWithTheDisplay : public ::testing::TestWithParam<int> {};

// Every tube of a pack: the document holds exactly what GatherTube gathers, ordered as the
// display's lists are (substitutes by designator, ratings by first cell, the rest in table
// order), with the columns that no row fills left out.
TEST_P(ShowAgreesWithTheDisplay, ForEveryTube) {
    TCli cli;
    // Parameter 0 keeps the default sample pack. Any other parameter seeds a random pack written
    // fresh for this run.
    if (GetParam() != 0) cli.Embedded = datapack::WritePack(fixtures::RandomContent(static_cast<unsigned>(GetParam()), 40));
    // The pack is loaded separately, so the expectations come from the core functions rather than
    // from the command's own output.
    const auto pack = fixtures::Load(cli.Embedded);
    // Guards against an empty pack, which would make the loop below check nothing.
    ASSERT_GT(pack->Designators.Count, 0);
    for (int32_t i = 0; i < pack->Designators.Count; ++i) {
        const std::string d = pack->Designators.DesignatorName(i);
        SCOPED_TRACE(d);
        const auto view = datapack::GatherTube(*pack, d);
        const TValue doc = cli.Json({"show", d});

        EXPECT_EQ(doc["designator"].Text, d);
        EXPECT_EQ(doc["basing"].Text, view.BasingName);
        EXPECT_EQ(doc["base"].Text, view.BaseName);
        EXPECT_EQ(doc["description"].Text, view.Description);
        std::vector<std::string> pinLines;
        // Rebuilds each pin entry in PinLines' " pin = text" form, so both sides compare as plain
        // strings. A tube whose view has no Pins must give an empty "pins" array.
        for (const auto& p : doc["pins"].Items)
            pinLines.push_back(" " + p["pin"].Text + " = " + p["text"].Text);
        EXPECT_EQ(pinLines, view.Pins ? datapack::PinLines(*view.Pins) : std::vector<std::string>());

        auto subs = view.Substitutes;
        // Sorted case-insensitively by designator. Ties keep the order GatherTube produced, which
        // matches the document only because the sort is stable.
        std::stable_sort(subs.begin(), subs.end(), [](const auto& a, const auto& b) { return CaseLess(a.Designator, b.Designator); });
        ASSERT_EQ(doc["substitutes"].Items.size(), subs.size());
        for (std::size_t k = 0; k < subs.size(); ++k) {
            EXPECT_EQ(doc["substitutes"][k]["designator"].Text, subs[k].Designator);
            EXPECT_EQ(doc["substitutes"][k]["category"].Number, subs[k].Category);
            EXPECT_EQ(doc["substitutes"][k]["categoryText"].Text, datapack::SubstituteCategoryText(subs[k].Category));
        }

        auto ratings = view.Ratings;
        // Ratings sort on their first cell as text, not as a number, which puts "12.6" before
        // "6.3".
        std::stable_sort(ratings.begin(), ratings.end(), [](const auto& a, const auto& b) { return CaseLess(a[0], b[0]); });
        ExpectTable(doc["ratings"], pack->Ratings.ColumnNames, ratings, "ratings");
        auto shortCaptions = pack->ShortData.ColumnNames;
        // Mu is not a stored short-data column. It is appended as the last caption, so each
        // gathered short-data row must carry it as its last cell. Short data is compared unsorted,
        // in table order.
        shortCaptions.push_back("Mu");
        ExpectTable(doc["shortData"], shortCaptions, view.ShortData, "short data");

        ASSERT_EQ(doc["sheets"].Items.size(), view.Sheets.size());
        // Links are compared field by field in the order GatherTube gives them, without any
        // sorting.
        for (std::size_t k = 0; k < view.Sheets.size(); ++k) {
            const auto& s = doc["sheets"][k];
            const auto& e = view.Sheets[k];
            EXPECT_EQ(std::vector<std::string>({s["relation"].Text, s["tube"].Text, s["site"].Text, s["format"].Text,
                                                s["url"].Text}),
                      std::vector<std::string>({e.Relation, e.Tube, e.Site, e.Format, e.Url}));
        }
    }
}

// 0 is the hand-made sample; the others are seeded random packs with self-substitutes,
// duplicate pairs, rows of empty cells and designators with suffixes.
INSTANTIATE_TEST_SUITE_P(Packs, ShowAgreesWithTheDisplay, ::testing::Values(0, 7, 1234));

TEST(Show, TextOfATubeWithEveryKindOfData) {
    TCli cli;
    // Each column in the text output is padded to its widest cell plus two spaces. Example: Vh's
    // widest cell is "12.6", 4 wide, so "Vh" is followed by four spaces.
    const TOutcome o = cli.Run({"show", "12AX7"});
    EXPECT_EQ(o.Code, ExitOk);
    // Mu worked out from the rows: 1.6 × 62500 / 1000 = 100 and 1.25 × 80000 / 1000 = 100.
    EXPECT_EQ(o.Err, "");
    // Ratings sort as text (12.6 before 6.3); Vg2Max, Pg2Max, IkMax and Notes are empty in
    // both rows and left out; Mu is S x Ra / 1000.
    EXPECT_EQ(o.Out, R"(Designator:   12AX7
Basing:       9A
Base:         Noval
Description:  Double triode
Pins:
 1 = a''
 2 = g''
 3 = k''
 4 = h
 5 = h
 6 = a'
 7 = g'
 8 = k'
 9 = hct

Substitutes (3):
  Substitute  Category
  12AT7       Different ratings or performance
  7025        Identical or close
  ECC83       Identical or close

Ratings (2):
  Vh    Ih    VaMax  VhkMax  PaMax  Cgk  Cak   Cga
  12.6  0.15  300    180     1      1.6  0.46  1.7
  6.3   0.3   300    180     1      1.6  0.46  1.7

Short data (2):
  Class  Va   Vg1  Ia   Ra     S     Mu
  A      250  -2   1.2  62500  1.6   100
  A      100  -1   0.5  80000  1.25  100

Data sheet links (3):
  Relation    Tube   Site              Format  Data sheet URL
  This tube   12AX7  frank.pocnet.net  PDF     https://frank.pocnet.net/sheets/127/1/12AX7.pdf
  Substitute  ECC83  frank.pocnet.net  PDF     https://frank.pocnet.net/sheets/030/e/ECC83.pdf
  Substitute  ECC83  r-type.org        PDF     http://www.r-type.org/pdfs/ecc83.pdf
)");
}

TEST(Show, TextOfATubeWithoutAnyData) {
    TCli cli;
    const TOutcome o = cli.Run({"show", "OA2"});
    EXPECT_EQ(o.Code, ExitOk);
    // With no description or pin data, the Description and Pins lines are left out entirely. Each
    // empty section prints its heading and "none" on a single line.
    EXPECT_EQ(o.Out, "Designator:   OA2\n"
                     "Basing:       No basing data available\n"
                     "\nSubstitutes (0): none\n"
                     "\nRatings (0): none\n"
                     "\nShort data (0): none\n"
                     "\nData sheet links (0): none\n");
}

// The designator is matched exactly, as the designator table does; a miss gives the table's
// own message, exit code 1 and nothing on standard output.
TEST(Show, DesignatorsTheTableDoesNotHold) {
    // Cases: an unknown designator, a lower-case form, a trailing space, a suffix without its
    // dash, and the empty string. The show command does no case folding and no suffix
    // normalisation.
    for (const std::string d : {"6XX9", "12ax7", "12AX7 ", "6SN7GT", ""}) {
        SCOPED_TRACE(d);
        TCli cli;
        const auto pack = fixtures::Load(cli.Embedded);
        std::string message;
        try {
            // The expected message is taken from GatherTube itself, so the command must repeat the
            // core's error text word for word after the program-name prefix.
            datapack::GatherTube(*pack, d);
        } catch (const std::exception& e) {
            message = e.what();
        }
        // For the empty designator only the presence of some message is checked, not its text.
        if (!d.empty()) EXPECT_EQ(message, "Unable to find string " + d);
        else EXPECT_FALSE(message.empty());
        // The text and --json forms fail the same way. In particular, --json prints no document at
        // all on this failure.
        for (bool json : {false, true}) {
            std::vector<std::string> args = {"show", d};
            if (json) args.push_back("--json");
            const TOutcome o = cli.Run(args);
            EXPECT_EQ(o.Code, ExitNothing);
            EXPECT_EQ(o.Out, "");
            EXPECT_EQ(o.Err, "zezavo-cli: " + message + "\n");
        }
    }
    TCli cli;
    // "6SN7GT" above misses while this exact form succeeds, which shows the lookup matches the
    // stored spelling only.
    EXPECT_EQ(cli.Run({"show", "6SN7-GT"}).Code, ExitOk); // the display form with its suffix
}

// ---------------------------------------------------------------------------
// filter

TEST(Filter, ListsWhatTheFindDialogLists) {
    struct TCase {
        std::string Text;
        std::vector<std::string> Expected; // worked out from the sample pack by hand
    };
    // The expected lists imply that matching ignores case, spaces and dashes and is anchored at
    // the start of the designator. "0" does not find 7025, while "-" leaves nothing to match and
    // so finds every tube.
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
        // ASSERT on the core first, so a wrong hand-worked list stops the case before any command
        // output is blamed.
        ASSERT_EQ(datapack::FilterDesignators(*pack, key), c.Expected);
        const TOutcome text = cli.Run({"filter", c.Text});
        // A match exits OK with an empty error stream. No match exits with ExitNothing and
        // something on the error stream, while still printing no lines.
        EXPECT_EQ(text.Code, c.Expected.empty() ? ExitNothing : ExitOk);
        EXPECT_EQ(Lines(text.Out), c.Expected);
        EXPECT_EQ(text.Err.empty(), !c.Expected.empty()) << text.Err;
        const TValue doc = cli.Json({"filter", c.Text}, c.Expected.empty() ? ExitNothing : ExitOk);
        // Keys() is compared as an ordered list, so the document's members must come out in
        // exactly this order.
        EXPECT_EQ(doc.Keys(), std::vector<std::string>({"text", "key", "designators"}));
        EXPECT_EQ(doc["text"].Text, c.Text);
        EXPECT_EQ(doc["key"].Text, key);
        EXPECT_EQ(doc["designators"].Strings(), c.Expected);
    }
}

TEST(Filter, EmptyTextIsRefusedWithTheDialogsMessage) {
    TCli cli;
    // The empty text is turned away with the dialog's own message and ExitNothing, not as a usage
    // error.
    const TOutcome o = cli.Run({"filter", ""});
    EXPECT_EQ(o.Code, ExitNothing);
    EXPECT_EQ(o.Out, "");
    EXPECT_NE(o.Err.find(query::EmptyFindText), std::string::npos);
}

TEST(Filter, TextThatLooksLikeAnOptionAfterDoubleDash) {
    TCli cli;
    // "--" ends option parsing, so "--12a" is taken as the text. It finds the same tubes as "12a",
    // consistent with dashes being dropped from the key.
    const TOutcome o = cli.Run({"filter", "--", "--12a"});
    EXPECT_EQ(o.Code, ExitOk) << o.Err;
    EXPECT_EQ(Lines(o.Out), std::vector<std::string>({"12AT7", "12AU7", "12AX7"}));
}

// ---------------------------------------------------------------------------
// find

TEST(Find, AgreesWithTheParametricSearchIncludingSorting) {
    struct TCase {
        std::vector<std::string> Args;
        std::vector<std::string> Expected; // designators, worked out from the sample pack by hand
    };
    const TCase cases[] = {
        {{"--Vh==6.3"}, {"12AU7", "12AX7"}},
        // 12AX7's 12.6 V row is 100 % off and fails, its 6.3 V row passes; 5 V is 20.6 % off.
        {{"--Vh=~6.3", "--tolerance=50"}, {"12AU7", "12AX7", "5Y3-GT"}},
        {{"--Vh=~6.3", "--tolerance=20"}, {"12AU7", "12AX7"}},
        {{"--IkMax=<100"}, {"12AU7"}},
        {{"--IkMax=<100", "--blank-ok"}, {"12AU7", "12AX7", "5Y3-GT"}},
        {{"--PaMax=>1"}, {"12AU7"}},
        {{"--pinout=8BD"}, {"6SN7-GT"}},
        {{"--base=Octal", "--sort=Designator", "--desc"}, {"6SN7-GT", "5Y3-GT"}},
        {{"--base", "Noval", "--sort", "Designator"}, {"12AT7", "12AU7", "12AX7", "7025", "ECC81", "ECC82", "ECC83"}},
        // Ra sorts by value: as text, 62500 would come before 7700.
        {{"--Ra=>1000", "--sort=Ra"}, {"12AU7", "12AX7"}},
        {{"--Ra=>1000", "--sort=Ra", "--desc"}, {"12AX7", "12AU7"}},
        {{"--Mu=~100", "--S=<2"}, {"12AX7"}},
        {{"--Mu=~100", "--Vh==12.6"}, {"12AX7"}},
        {{"--Vh==99"}, {}},
    };
    TCli cli;
    const auto pack = fixtures::Load(cli.Embedded);
    const auto captions = paramsearch::ResultCaptions(*pack);
    for (const auto& c : cases) {
        std::string label;
        for (const auto& a : c.Args)
            label += a + " ";
        SCOPED_TRACE(label);

        // The same query set up by hand for the search core.
        paramsearch::TQuery q;
        // -1 means no --sort was given, so rows stay in FindTubes' order.
        int sortColumn = -1;
        bool desc = false;
        // A small parser for the two forms the cases use, "--name=value" and "--name value".
        // blank-ok and desc are flags and take no value.
        for (std::size_t i = 0; i < c.Args.size(); ++i) {
            std::string a = c.Args[i];
            // With no '=' the next argument is folded in, and i advances past it. Example:
            // {"--base", "Noval"} becomes "--base=Noval".
            if (a.find('=') == std::string::npos && a != "--blank-ok" && a != "--desc") a += "=" + c.Args[++i];
            const auto eq = a.find('=');
            // name is the text between the leading "--" and the '='. Example: "--Vh==6.3" gives
            // name "Vh" and value "=6.3".
            const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            const std::string value = eq == std::string::npos ? "" : a.substr(eq + 1);
            if (name == "tolerance") {
                q.ToleranceText = value;
            } else if (name == "blank-ok") {
                q.BlankOK = true;
            } else if (name == "base") {
                q.Restriction = paramsearch::TRestriction::Basing;
                q.BasingText = value;
            } else if (name == "pinout") {
                q.Restriction = paramsearch::TRestriction::Pinout;
                q.PinoutText = value;
            } else if (name == "desc") {
                desc = true;
            } else if (name == "sort") {
                // The index of the caption equal to the sort name. Every --sort in these cases
                // names an existing caption.
                sortColumn = static_cast<int>(std::find(captions.begin(), captions.end(), value) - captions.begin());
            } else {
                for (std::size_t k = 0; k < paramsearch::CriterionDefs.size(); ++k)
                    if (name == paramsearch::CriterionDefs[k].Heading) {
                        // The first character of the value is the match style and the rest is the
                        // number. Example: "=~6.3"-style input "~6.3" gives style "~" and value
                        // "6.3".
                        q.Criteria[k].Style = value.substr(0, 1);
                        q.Criteria[k].Value = value.substr(1);
                    }
            }
        }
        auto rows = paramsearch::FindTubes(*pack, q);
        // Mirrors the results list's sort: the column's texts go to SortOrder, with the sort class
        // chosen from the column index and caption. SortOrder returns the row order as indices.
        if (sortColumn >= 0) {
            std::vector<std::string> texts;
            for (const auto& r : rows)
                texts.push_back(r.Cells[static_cast<std::size_t>(sortColumn)]);
            const auto order = paramsearch::SortOrder(
                texts, paramsearch::ClassOfColumn(sortColumn, captions[static_cast<std::size_t>(sortColumn)]), desc);
            std::vector<paramsearch::TQueryResult> sorted;
            for (int k : order)
                sorted.push_back(rows[static_cast<std::size_t>(k)]);
            rows = sorted;
        }
        std::vector<std::vector<std::string>> cells;
        std::vector<std::string> designators;
        for (const auto& r : rows) {
            // Only as many cells as there are captions are kept. Any cells a row carries beyond
            // them are not part of the comparison.
            cells.emplace_back(r.Cells.begin(), r.Cells.begin() + static_cast<std::ptrdiff_t>(captions.size()));
            designators.push_back(r.Designator());
        }
        // ASSERTed, so the command is only checked once the core itself yields the hand-worked
        // list.
        ASSERT_EQ(designators, c.Expected);

        auto args = c.Args;
        args.insert(args.begin(), "find");
        const TValue doc = cli.Json(args, c.Expected.empty() ? ExitNothing : ExitOk);
        EXPECT_EQ(doc.Keys(), std::vector<std::string>({"count", "columns", "rows"}));
        // count is the number of result rows, stored as a JSON number.
        EXPECT_EQ(doc["count"].Number, static_cast<double>(c.Expected.size()));
        ExpectTable(doc, captions, cells, "results");
        // "Match" never has a text and so never shows, as after FitResultColumns.
        const auto shown = doc["columns"].Strings();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "Match"), 0);

        const TOutcome text = cli.Run(args);
        EXPECT_EQ(text.Code, c.Expected.empty() ? ExitNothing : ExitOk);
        const auto lines = Lines(text.Out);
        // Text output is one header line followed by one line per tube. When nothing is found the
        // output is empty, without even the header.
        ASSERT_EQ(lines.size(), c.Expected.empty() ? 0 : c.Expected.size() + 1);
        for (std::size_t k = 0; k < c.Expected.size(); ++k)
            EXPECT_EQ(lines[k + 1].substr(0, c.Expected[k].size() + 1), c.Expected[k] + " ");
    }
}

TEST(Find, WithoutCriteriaOrRestrictionGivesTheFormsWarning) {
    TCli cli;
    // None of these three argument lists sets a criterion or a restriction. Tolerance and blank-ok
    // on their own do not count, and --json alone changes nothing, so each one gets the warning.
    for (const auto& args : {std::vector<std::string>{"find"}, {"find", "--tolerance=5", "--blank-ok"}, {"find", "--json"}}) {
        const TOutcome o = cli.Run(args);
        EXPECT_EQ(o.Code, ExitNothing);
        EXPECT_EQ(o.Out, "");
        EXPECT_NE(o.Err.find(paramsearch::NoFiltersWarning), std::string::npos) << o.Err;
    }
}

// ---------------------------------------------------------------------------
// info

TEST(Info, FiguresOfTheInformationDialog) {
    TCli cli;
    const auto pack = fixtures::Load(cli.Embedded);
    const auto info = datapack::DatabaseInfo(*pack);
    const TValue doc = cli.Json({"info"});
    EXPECT_EQ(doc.Keys(), std::vector<std::string>({"created", "createdDays", "designators", "withPinout", "withSubs",
                                                    "withRatings", "withShortData", "withSheets", "pinouts",
                                                    "substituteRecords", "ratingRecords", "shortDataRecords",
                                                    "sheetRecords"}));
    // createdDays is the raw stamp: 36526 whole days from the 0 point (1899-12-30, per the
    // CreationStamp cases) plus 0.75 of a day, which is 18:00.
    EXPECT_EQ(doc["created"].Text, "2000-01-01T18:00:00");
    EXPECT_EQ(doc["createdDays"].Number, 36526.75);
    EXPECT_EQ(doc["designators"].Number, info.Designators);
    // Each entry pairs a JSON key with its DatabaseInfo count. percent is checked against
    // PercentShare with the designator total as the base. Example: 9 of 10 appears as 90.0% in the
    // text form.
    const std::pair<const char*, int32_t> shares[] = {{"withPinout", info.WithPinout},
                                                      {"withSubs", info.WithSubs},
                                                      {"withRatings", info.WithRatings},
                                                      {"withShortData", info.WithShort},
                                                      {"withSheets", info.WithSheets}};
    for (const auto& [key, count] : shares) {
        EXPECT_EQ(doc[key].Keys(), std::vector<std::string>({"count", "percent"}));
        EXPECT_EQ(doc[key]["count"].Number, count) << key;
        EXPECT_EQ(doc[key]["percent"].Number, datapack::PercentShare(count, info.Designators)) << key;
    }
    EXPECT_EQ(doc["pinouts"].Number, info.Pinouts);
    // substituteRecords is twice the substitutes table's count. The sample's 6 entries therefore
    // print as 12 in the text form below.
    EXPECT_EQ(doc["substituteRecords"].Number, 2.0 * pack->Substitutes.Count);
    EXPECT_EQ(doc["ratingRecords"].Number, info.RatingRecords);
    EXPECT_EQ(doc["shortDataRecords"].Number, info.ShortRecords);
    EXPECT_EQ(doc["sheetRecords"].Number, info.SheetRecords);

    // The sample pack: 10 tubes, 9 with a basing, 8 named by substitutes, 3 with ratings, short
    // data and links each, 3 basings, 6 substitutes entries, 4 rows of each other table.
    const TOutcome text = cli.Run({"info"});
    // Labels are padded to a common width. The share lines are indented by two spaces and give the
    // percentage with one decimal.
    EXPECT_EQ(text.Code, ExitOk);
    EXPECT_EQ(text.Out, "Database created:              Saturday 1 January 2000 18:00:00\n"
                        "Number of tube types:          10\n"
                        "  With pinout info             9  (90.0%)\n"
                        "  With sub info                8  (80.0%)\n"
                        "  With rating info             3  (30.0%)\n"
                        "  With short data              3  (30.0%)\n"
                        "  With data sheet URLs         3  (30.0%)\n"
                        "Number of pinout types:        3\n"
                        "Number of substitute records:  12\n"
                        "Number of rating records:      4\n"
                        "Number of short data records:  4\n"
                        "Number of data sheet URLs:     4\n");
}

TEST(Info, CreationStamp) {
    struct TCase {
        double Days;
        std::string Long, Iso;
    };
    // Negative stamps still count the time of day forward. Example: -1.25 is day -1 (29 December
    // 1899) at 0.25 × 24 = 06:00. Day 60 lands on 28 February 1900 because no 29 February 1900 is
    // counted. Stamps outside year 1 to year 9999, and NaN, give empty strings.
    const TCase cases[] = {
        {36526.75, "Saturday 1 January 2000 18:00:00", "2000-01-01T18:00:00"},
        {0, "Saturday 30 December 1899 00:00:00", "1899-12-30T00:00:00"},
        {-1.25, "Friday 29 December 1899 06:00:00", "1899-12-29T06:00:00"},
        {60, "Wednesday 28 February 1900 00:00:00", "1900-02-28T00:00:00"},
        {59 + 86399.9996 / 86400, "Wednesday 28 February 1900 00:00:00", "1900-02-28T00:00:00"}, // rounds up to the next day
        {46022.5 + 1.0 / 86400, "Wednesday 31 December 2025 12:00:01", "2025-12-31T12:00:01"},
        {2958465.99998, "Friday 31 December 9999 23:59:58", "9999-12-31T23:59:58"},
        {-693593, "Monday 1 January 1 00:00:00", "0001-01-01T00:00:00"},
        {2958466, "", ""},
        {-693594, "", ""},
        {1e300, "", ""},
        {std::nan(""), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Days);
        EXPECT_EQ(query::FormatCreated(c.Days), c.Long);
        EXPECT_EQ(query::IsoCreated(c.Days), c.Iso);
    }
}

// ---------------------------------------------------------------------------
// open

TEST(Open, OpensTheNthLinkInTheTabsOrder) {
    TCli cli;
    const auto pack = fixtures::Load(cli.Embedded);
    const auto sheets = datapack::GatherTube(*pack, "12AX7").Sheets;
    ASSERT_EQ(sheets.size(), 3u);
    struct TCase {
        std::vector<std::string> Args;
        std::size_t Index;
    };
    // N is 1-based and defaults to 1. Opened is cleared before each case, so it must hold exactly
    // the one URL that was opened, which is also printed on its own line.
    for (const auto& c : {TCase{{"open", "12AX7"}, 0}, TCase{{"open", "12AX7", "2"}, 1}, TCase{{"open", "12AX7", "3"}, 2}}) {
        cli.Opened.clear();
        const TOutcome o = cli.Run(c.Args);
        EXPECT_EQ(o.Code, ExitOk) << o.Err;
        EXPECT_EQ(cli.Opened, std::vector<std::string>({sheets[c.Index].Url}));
        EXPECT_EQ(o.Out, sheets[c.Index].Url + "\n");
    }
    cli.Opened.clear();
    const TValue doc = cli.Json({"open", "12AX7", "2"});
    EXPECT_EQ(doc.Keys(), std::vector<std::string>({"designator", "index", "url", "opened"}));
    EXPECT_EQ(doc["url"].Text, sheets[1].Url);
    // The JSON index echoes the 1-based N as given, here 2 for the second link, sheets[1].
    EXPECT_EQ(doc["index"].Number, 2);
    EXPECT_TRUE(doc["opened"].Flag);
}

TEST(Open, RefusalsLeaveTheBrowserAlone) {
    struct TCase {
        std::vector<std::string> Args;
        std::string Message;
    };
    // Each refusal exits with ExitNothing, prints nothing on standard output and never reaches the
    // callback. Opened is checked only once after all cases, so a single stray call anywhere fails
    // the test.
    const TCase cases[] = {
        {{"open", "OA2"}, "Not a web address, not opened: file:///etc/passwd"},
        {{"open", "OA2", "2"}, "Not a web address, not opened: -n"},
        {{"open", "OA2", "3"}, "OA2 has only 2 data sheet links"},
        // 6SN7-GT's only substitute is of category 2, which brings no links.
        {{"open", "6SN7-GT"}, "6SN7-GT has no data sheet links"},
        {{"open", "6XX9"}, "Unable to find string 6XX9"},
    };
    TCli cli;
    // Set before any run, so every case reads OA2's two added links.
    cli.Embedded = OddPack();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        const TOutcome o = cli.Run(c.Args);
        EXPECT_EQ(o.Code, ExitNothing);
        EXPECT_EQ(o.Out, "");
        EXPECT_NE(o.Err.find(c.Message), std::string::npos) << o.Err;
    }
    EXPECT_TRUE(cli.Opened.empty());
}

TEST(Open, ABrowserThatDoesNotStartGivesTheWarning) {
    TCli cli;
    cli.BrowserStarts = false;
    // The callback is still called once with the URL. Only after it reports failure does the
    // command print the warning and exit with ExitNothing.
    const TOutcome o = cli.Run({"open", "ECC82"});
    EXPECT_EQ(o.Code, ExitNothing);
    EXPECT_EQ(o.Out, "");
    EXPECT_NE(o.Err.find(query::BrowserWarning), std::string::npos);
    EXPECT_EQ(cli.Opened, std::vector<std::string>({"https://frank.pocnet.net/sheets/010/e/ECC82.pdf"}));
    // With --json the document is still produced, with opened false, even though the exit code is
    // ExitNothing.
    const TValue doc = cli.Json({"open", "ECC82"}, ExitNothing);
    EXPECT_FALSE(doc["opened"].Flag);
}

// The launcher itself, with harmless programs in place of a browser.
TEST(Open, LauncherRunsTheProgramWithoutAShell) {
    // The result follows the program's exit status: true succeeds, while false or a missing
    // program fails. The space and semicolon in the URL must reach the program as part of one
    // argument.
    EXPECT_TRUE(RunBrowserProgram("true", "https://example.org/a b;rm -rf x"));
    EXPECT_FALSE(RunBrowserProgram("false", "https://example.org/"));
    EXPECT_FALSE(RunBrowserProgram("/nonexistent/zezavo-browser", "https://example.org/"));
    // A shell would read the quote and the semicolon; test(1) gets them as one argument.
    EXPECT_TRUE(RunBrowserProgram("test", "x'; false; '"));
    // An empty URL is refused by the launcher, which returns false.
    EXPECT_FALSE(OpenUrlInBrowser(""));

    // The variable is saved and restored at the end, so later tests see it as they found it.
    // setenv and unsetenv are the POSIX calls.
    const char* saved = std::getenv("ZEZAVO_BROWSER");
    const std::string keep = saved ? saved : "";
    setenv("ZEZAVO_BROWSER", "true", 1);
    EXPECT_EQ(BrowserProgram(), "true");
    EXPECT_TRUE(OpenUrlInBrowser("https://example.org/"));
    // An empty value counts as unset, and the default program name is used instead.
    setenv("ZEZAVO_BROWSER", "", 1);
    EXPECT_EQ(BrowserProgram(), "xdg-open");
    if (saved) setenv("ZEZAVO_BROWSER", keep.c_str(), 1);
    else unsetenv("ZEZAVO_BROWSER");
}

// ---------------------------------------------------------------------------
// Usage, help and data packs

TEST(Usage, BadCommandLinesExitWithTwo) {
    struct TCase {
        std::vector<std::string> Args;
        std::string Message;
    };
    // Every usage error exits with ExitUsage and prints nothing on standard output. Option and
    // command names are case-sensitive (--vh, octal, 8bd). Options are checked against the chosen
    // command even when they come after a global --pack, and the option-shaped --Vh is unknown to
    // info.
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
    TCli cli;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        const TOutcome o = cli.Run(c.Args);
        EXPECT_EQ(o.Code, ExitUsage);
        EXPECT_EQ(o.Out, "");
        EXPECT_NE(o.Err.find(c.Message), std::string::npos) << o.Err;
    }
    // Not one of these lines reaches the browser, including open with a bad N.
    EXPECT_TRUE(cli.Opened.empty());
}

TEST(Usage, HelpForTheProgramAndEveryCommand) {
    TCli cli;
    for (const auto& args : {std::vector<std::string>{"--help"}, {"help"}}) {
        const TOutcome o = cli.Run(args);
        EXPECT_EQ(o.Code, ExitOk);
        // The program's help must list every command's synopsis, indented by two spaces and
        // followed by a space.
        for (const auto& c : Commands())
            EXPECT_NE(o.Out.find("  " + std::string(c->Synopsis()) + " "), std::string::npos) << c->Name();
    }
    const std::string missing = ::testing::TempDir() + "zezavo-cli-no-such.pack";
    for (const auto& c : Commands()) {
        const std::string name(c->Name());
        SCOPED_TRACE(name);
        // Help needs no data pack, not even a readable one.
        for (const auto& args : {std::vector<std::string>{name, "--help"}, {"help", name}, {name, "--pack", missing, "--help"}}) {
            const TOutcome o = cli.Run(args);
            EXPECT_EQ(o.Code, ExitOk) << o.Err;
            // rfind with position 0 only matches at the start, so the help must begin with the
            // usage line naming the command.
            EXPECT_EQ(o.Out.rfind("Usage: zezavo-cli " + name, 0), 0u) << o.Out;
            EXPECT_NE(o.Out.find("--json"), std::string::npos);
            EXPECT_NE(o.Out.find("--pack FILE"), std::string::npos);
        }
    }
    // The count pins the five commands this file exercises: show, filter, find, info and open.
    EXPECT_EQ(Commands().size(), 5u);
}

TEST(Packs, PackFileReplacesTheBuiltInOne) {
    TCli cli;
    const auto other = datapack::WritePack(fixtures::RandomContent(99, 25));
    const std::string path = WriteTempFile("random.pack", other);
    const auto pack = fixtures::Load(other);
    // --pack is placed after the command, before it with '=', and after a leading --json. All
    // three placements must load the file.
    for (const auto& args : {std::vector<std::string>{"info", "--pack", path}, {"--pack=" + path, "info"},
                             {"--json", "--pack", path, "info"}}) {
        const TOutcome o = cli.Run(args);
        EXPECT_EQ(o.Code, ExitOk) << o.Err;
        // Only the third argument list starts with --json, so its output is checked for the JSON
        // member instead of the text label.
        const bool json = args[0] == "--json";
        const std::string count = std::to_string(pack->Designators.Count);
        EXPECT_NE(o.Out.find(json ? "\"designators\": " + count : "Number of tube types:          " + count),
                  std::string::npos)
            << o.Out;
    }
    const std::string first = pack->Designators.DesignatorName(0);
    EXPECT_EQ(cli.Run({"show", first, "--pack", path}).Code, ExitOk);
    // Without --pack the built-in sample is used again, which shows that a pack file does not
    // stick between runs.
    EXPECT_EQ(cli.Run({"show", first}).Code, ExitNothing) << "the built-in sample does not hold " << first;
}

// Short data without the Ra column loads, but Mu cannot be worked out: the command fails
// with the core's message, and nothing it had printed before the row in question comes out.
TEST(Packs, ShortDataWithoutRaColumn) {
    auto content = fixtures::SampleContent();
    // With Ra renamed, Mu cannot be worked out for any short-data row, while every other column
    // still loads.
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
        // The error is the core's message alone, and no partial output of the tube appears before
        // it.
        EXPECT_EQ(o.Err, "zezavo-cli: " + message + "\n");
    }
    // A tube without short data rows never needs the column, nor do its data sheet links.
    EXPECT_EQ(cli.Run({"show", "OA2"}).Code, ExitOk);
    EXPECT_EQ(cli.Run({"open", "12AX7"}).Code, ExitOk);
    // open still works on the same tube because it never touches short data.
    EXPECT_EQ(cli.Opened, std::vector<std::string>{"https://frank.pocnet.net/sheets/127/1/12AX7.pdf"});
}

TEST(Packs, DamagedOrMissingPackFilesAreReportedNotCrashedOn) {
    const auto good = fixtures::SamplePack();
    auto flipped = good;
    // A single bit in the middle byte is flipped, so the file keeps its size but its content no
    // longer matches.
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
        // Each damaged form is first confirmed to fail in the loader, and its message becomes the
        // text every command must repeat after the path.
        const auto loaded = datapack::LoadDataPack(probe, c.Bytes);
        ASSERT_FALSE(loaded.Ok);
        const std::string path = WriteTempFile(c.Name + ".pack", c.Bytes);
        // Each command gets just enough valid arguments to pass parsing, so the unreadable pack is
        // the only reason left for it to fail.
        for (const std::string command : {"info", "show", "filter", "find", "open"}) {
            std::vector<std::string> args = {command, "--pack", path, "--json"};
            if (command == "show" || command == "open") args.push_back("12AX7");
            if (command == "filter") args.push_back("12");
            if (command == "find") args.push_back("--Vh=~6.3");
            const TOutcome o = cli.Run(args);
            EXPECT_EQ(o.Code, ExitNothing) << command;
            EXPECT_EQ(o.Out, "") << command;
            EXPECT_EQ(o.Err, "zezavo-cli: " + path + ": " + loaded.Message + "\n") << command;
        }
    }
    // A missing file and a directory both fail with ExitNothing and an error that names the path
    // given.
    for (const std::string& path : {::testing::TempDir() + "zezavo-cli-no-such.pack", ::testing::TempDir()}) {
        const TOutcome o = cli.Run({"info", "--pack", path});
        EXPECT_EQ(o.Code, ExitNothing);
        EXPECT_EQ(o.Out, "");
        EXPECT_NE(o.Err.find(path), std::string::npos) << o.Err;
    }
    // No run with a damaged or missing pack reached the callback, open included.
    EXPECT_TRUE(cli.Opened.empty());
}

} // namespace
