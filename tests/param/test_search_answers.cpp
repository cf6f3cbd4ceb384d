// The notes beside the search form's value boxes, and the CSV text of exported rows.

#include "CsvExport.h"
#include "ShowHistory.h"
#include "ValueReading.h"

#include <gtest/gtest.h>

namespace {

struct TReadCase {
    const char* Typed;
    const char* Note; // nullptr: no note
};

class ReadAsNote : public testing::TestWithParam<TReadCase> {};

// Each case runs one check or the other: a null Note demands an empty optional, and otherwise the
// note text must match exactly, with "(none)" printed when no note came.
TEST_P(ReadAsNote, TellsWhatTheBoxWillBeReadAs) {
    const auto note = query::ReadAsNote(GetParam().Typed);
    if (!GetParam().Note)
        EXPECT_FALSE(note) << "typed \"" << GetParam().Typed << "\" got " << note.value_or("");
    else
        EXPECT_EQ(note.value_or("(none)"), GetParam().Note) << "typed \"" << GetParam().Typed << '"';
}

// Only cleanly typed numbers go without a note; otherwise the reading keeps what it can, as "6,3"
// reads as 63 with the comma dropped, "12AX7" reads as 12 from its leading digits, and "1.2.3" or
// "--4" read as 0.
INSTANTIATE_TEST_SUITE_P(Cases, ReadAsNote,
                         testing::Values(TReadCase{"6.3", nullptr}, TReadCase{"0", nullptr},
                                         TReadCase{" 250 ", nullptr}, TReadCase{"-1.5", nullptr},
                                         TReadCase{"+2", nullptr}, TReadCase{"06.30", nullptr},
                                         TReadCase{".5", nullptr}, TReadCase{"6,3", "read as 63"},
                                         TReadCase{"1 000", "read as 1000"}, TReadCase{"abc", "read as 0"},
                                         TReadCase{"", "read as 0"}, TReadCase{"12AX7", "read as 12"},
                                         TReadCase{"1.2.3", "read as 0"}, TReadCase{"5mA", "read as 5"},
                                         TReadCase{".", "read as 0"}, TReadCase{"--4", "read as 0"}));

TEST(CsvText, QuotesOnlyWhatNeedsItAndEndsLinesWithCrLf) {
    // A cell is quoted only for a comma, double quote, LF or CR, and inner quotes are doubled; a
    // leading blank alone stays unquoted, and an empty last cell leaves the line ending in a bare
    // comma.
    const std::string csv = query::CsvText({"Designator", "Notes", "Vh"}, {{"12AX7", "design max", "6.3"},
                                                                           {"ECC83", "a, b", "12.6"},
                                                                           {"E\"1\"", "two\nlines", ""},
                                                                           {"X", "cr\rhere", " lead"}});
    EXPECT_EQ(csv, "Designator,Notes,Vh\r\n"
                   "12AX7,design max,6.3\r\n"
                   "ECC83,\"a, b\",12.6\r\n"
                   "\"E\"\"1\"\"\",\"two\nlines\",\r\n"
                   "X,\"cr\rhere\", lead\r\n");
}

// The two high bytes shown each become two UTF-8 bytes, and the comma in the second row still
// forces quotes around the widened text.
TEST(CsvText, WritesThePacksLatin1TextsAsUtf8) {
    // "Röhre" and "µA" as the pack holds them: one byte per letter.
    const std::string csv = query::CsvText({"N\xF6te"}, {{"R\xF6hre"},
                                                         {"\xB5"
                                                          "A, \xB5V"}});
    EXPECT_EQ(csv, "N\xC3\xB6te\r\nR\xC3\xB6hre\r\n\"\xC2\xB5"
                   "A, \xC2\xB5V\"\r\n");
}

// With no rows the header line and its CRLF are the whole text.
TEST(CsvText, HeaderOnlyWhenNothingWasFound) {
    EXPECT_EQ(query::CsvText({"Match", "Designator"}, {}), "Match,Designator\r\n");
}

TEST(TabText, OneLinePerRowCellsByTabs) {
    // TabText writes no header and ends lines with LF, and a tab or line break inside a cell
    // becomes a blank so the cell cannot split its line.
    EXPECT_EQ(query::TabText({{"12AX7", "Noval", "6.3"}, {"two\tparts", "line\nbreak", ""}}),
              "12AX7\tNoval\t6.3\ntwo parts\tline break\t\n");
    EXPECT_EQ(query::TabText({}), "");
}

TEST(ShowHistory, BackAndForwardThroughWhatWasShown) {
    query::TShowHistory h;
    EXPECT_FALSE(h.CanGoBack());
    EXPECT_FALSE(h.Back());
    EXPECT_FALSE(h.Current());
    // The list holds 0A2, 12AX7, ECC83, so one Back from ECC83 lands on 12AX7 rather than on the
    // repeated 12AX7.
    for (const char* d : {"0A2", "12AX7", "12AX7", "ECC83"}) // the same tube twice is one entry
        h.Shown(d);
    EXPECT_EQ(h.Back(), "12AX7");
    // Showing the entry Back just returned keeps the forward entries, so Forward can still reach
    // ECC83 below.
    h.Shown("12AX7"); // the window shows what Back chose: the way forward stays
    EXPECT_TRUE(h.CanGoForward());
    EXPECT_EQ(h.Back(), "0A2");
    EXPECT_FALSE(h.CanGoBack());
    EXPECT_FALSE(h.Back());
    EXPECT_EQ(h.Forward(), "12AX7");
    EXPECT_EQ(h.Forward(), "ECC83");
    EXPECT_FALSE(h.Forward());

    // Showing another tube after going back drops the old way forward.
    EXPECT_EQ(h.Back(), "12AX7");
    h.Shown("6SN7-GT");
    EXPECT_FALSE(h.CanGoForward());
    EXPECT_EQ(h.Current(), "6SN7-GT");
    EXPECT_EQ(h.Back(), "12AX7");
    EXPECT_EQ(h.Back(), "0A2");
}

// After MaxEntries + 10 shows, the 10 oldest (T0 to T9) are dropped, so Back steps MaxEntries − 1
// times from the newest and stops at T10.
TEST(ShowHistory, KeepsTheNewestEntries) {
    query::TShowHistory h;
    for (std::size_t i = 0; i < query::TShowHistory::MaxEntries + 10; ++i)
        h.Shown("T" + std::to_string(i));
    std::size_t steps = 0;
    std::optional<std::string> last;
    while (auto d = h.Back()) {
        last = d;
        ++steps;
    }
    EXPECT_EQ(steps, query::TShowHistory::MaxEntries - 1);
    EXPECT_EQ(last, "T10");
}

} // namespace
