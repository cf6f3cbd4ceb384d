/*
 * Checks the shared text helpers against sample inputs. SearchKey reduces text to upper-cased
 * letters and digits, ValueOf reads the number a cell starts with, and FormatGeneral prints
 * fifteen significant digits. MuText derives a value from a row's RA and s columns, read from a
 * pack that was written and then loaded back.
 */
#include "Fixtures.h"
#include "TextFuncs.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace datapack;

TEST(SearchKey, KeepsUpperCasedLettersAndDigits) {
    EXPECT_EQ(SearchKey("6sn7-gt"), "6SN7GT");
    EXPECT_EQ(SearchKey("EL-34"), "EL34");
    EXPECT_EQ(SearchKey("KT 88 (RAF)"), "KT88RAF");
    EXPECT_EQ(SearchKey(" -/.() "), "");
    // The control byte and the non-ASCII byte are dropped along with the punctuation, so only the
    // ASCII letters remain.
    EXPECT_EQ(SearchKey("\x18"
                        "A\xE9"
                        "b"),
              "AB");
}

TEST(ValueOf, Cases) {
    // ValueOf reads the number at the start of the text. Commas vanish, so "1,5" gives 15. Reading
    // stops at a unit, a slash or an exponent, so "1e3" gives 1. A malformed number such as
    // "1.2.3" or "--1" gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"6.3", 6.3}, {"6.30", 6.3}, {"6.3 V", 6.3}, {"1,500", 1500}, {"1,5", 15},   {"1e3", 1},  {"250/300", 250},
        {"", 0},      {"-", 0},      {"V6", 0},      {"-8.5", -8.5},  {"+12", 12},   {".5", 0.5}, {"5.", 5},
        {"1.2.3", 0}, {"1-2", 0},    {"--1", 0},     {"  42  ", 42},  {"100k", 100}, {"0", 0},    {".", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ValueOf(c.text), c.value) << '"' << c.text << '"';
}

TEST(ValueOf, FullStopIsTheDecimalPointUnderAnyLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The string setlocale returns may be overwritten by the next call, so it is copied before the
    // locale changes.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale on this machine";
    EXPECT_DOUBLE_EQ(ValueOf("6.3"), 6.3);
    EXPECT_EQ(FormatGeneral(12.32), "12.32");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(FormatGeneral, FifteenSignificantDigits) {
    EXPECT_EQ(FormatGeneral(20), "20");
    // 7700 * 1.6 / 1000 is not exactly 12.32 in binary, but rounding to fifteen digits hides the
    // error.
    EXPECT_EQ(FormatGeneral(7700 * 1.6 / 1000), "12.32");
    EXPECT_EQ(FormatGeneral(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(FormatGeneral(1e20), "1E20");
    EXPECT_EQ(FormatGeneral(0.00001), "1E-5");
    EXPECT_EQ(FormatGeneral(-2.5), "-2.5");
}

// Mu is RA * s / 1000: 5000 * 4 / 1000 = 20, and "5k" reads as 5, giving 0.01. A blank RA or a
// zero s gives an empty text.
TEST(MuText, DerivedFromRaAndS) {
    TPackContent content;
    content.Tubes = {{"T", -1}};
    content.ShortColumns = {"Class", "RA", "s", "Notes"};
    content.ShortData = {{"T", {"A", "5000", "4", ""}},
                         {"T", {"A", "7700", "1.6", ""}},
                         {"T", {"A", "", "4", ""}},
                         {"T", {"A", "5000", "0", ""}},
                         {"T", {"A", "5k", "2", "x"}}};
    const auto pack = fixtures::Load(WritePack(content));
    std::vector<std::string> mu;
    for (const auto& row : pack->ShortData.Entries)
        mu.push_back(MuText(pack->ShortData, row));
    EXPECT_EQ(mu, (std::vector<std::string>{"20", "12.32", "", "", "0.01"}));
}

// The first case lacks only Ra and the second lacks only S; the EDataPackError message names that
// column.
TEST(MuText, MissingColumnsAreReported) {
    for (const auto& [columns, message] : {std::pair{std::vector<std::string>{"S", "Notes"}, "Column Ra not found"},
                                           std::pair{std::vector<std::string>{"Ra", "Notes"}, "Column S not found"}}) {
        TPackContent content;
        content.Tubes = {{"T", -1}};
        content.ShortColumns = columns;
        content.ShortData = {{"T", {"1", "2"}}};
        const auto pack = fixtures::Load(WritePack(content));
        try {
            MuText(pack->ShortData, pack->ShortData.Entries[0]);
            ADD_FAILURE() << "no error for " << message;
        } catch (const EDataPackError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}
