// The Qt-free list rules of every list view: column widths, centring, row order.

#include "ViewRules.h"

#include <gtest/gtest.h>

using browser::ColumnWidths;

namespace {

// 10 pixels per character keeps the expected widths readable.
int TenPerChar(const std::string& s) { return 10 * static_cast<int>(s.size()); }

} // namespace

// Every expected width is the wider of caption and widest cell plus a 14 pixel margin. "Va"
// measures 20 and its widest cell "12345" measures 50, giving 64, while "Ia" with its cell "1"
// keeps the caption's 34. Minimum only raises widths: 34 and 64 become 120, and 144 stays.
TEST(ColumnWidths, CaptionThenWidestCellPlusMarginAndEmptyColumnsHidden) {
    struct TCase {
        const char* Name;
        std::vector<std::vector<std::string>> Rows;
        bool HideEmpty;
        int Minimum;
        std::vector<int> Expected;
    };
    const std::vector<std::string> captions{"Va", "Ia", "Notes"};
    const std::vector<TCase> cases{
        {"no rows keeps caption widths", {}, false, 0, {34, 34, 64}},
        {"no rows hides every column", {}, true, 0, {0, 0, 0}},
        {"wider cells widen, narrower never narrow", {{"250", "1", ""}, {"12345", "", ""}}, false, 0, {64, 34, 64}},
        {"a column empty in every row is hidden, caption included",
         {{"250", "", ""}, {"100", "", ""}},
         true,
         0,
         {44, 0, 0}},
        {"one filled cell keeps the column", {{"", "", "x"}}, true, 0, {0, 0, 64}},
        {"minimum floors visible columns", {{"1234567890123", "", ""}}, false, 120, {144, 120, 120}},
        {"short rows leave the rest empty", {{"1"}}, true, 0, {34, 0, 0}},
    };
    // With HideEmpty set, a column that no row fills gets 0 whatever its caption. Cells missing
    // from a short row count as empty.
    for (const auto& c : cases)
        EXPECT_EQ(ColumnWidths(captions, c.Rows, TenPerChar, c.HideEmpty, c.Minimum), c.Expected) << c.Name;
}

// The same rule one cell at a time, as the result list measures its own texts.
TEST(ColumnFitter, AgreesWithTheColumnRule) {
    const std::vector<std::string> captions{"Designator", "Vh", "Match"};
    const std::vector<std::vector<std::string>> rows{{"ECC83", "6.3", ""}, {"6SN7-GT", "", ""}, {"", "12.6", ""}};
    const std::vector<int> expected = ColumnWidths(captions, rows, TenPerChar, true);
    EXPECT_EQ(expected, (std::vector<int>{114, 54, 0})); // caption wider, widest cell, empty: hidden
    for (std::size_t c = 0; c < captions.size(); ++c) {
        // Each fitter starts from the caption width and is fed the cells of one column. Its
        // Width() must equal what ColumnWidths gives with HideEmpty set, so a column of empty
        // cells only, such as Match, ends at 0.
        browser::TColumnFitter fitter(TenPerChar(captions[c]));
        for (const auto& row : rows)
            fitter.AddCell(row[c].empty(), row[c].empty() ? 0 : TenPerChar(row[c]));
        EXPECT_EQ(fitter.Width(), expected[c]) << captions[c];
    }
    EXPECT_EQ(browser::TColumnFitter(50).Width(), 0); // no rows
}

// The expectations are (first - second) / 2 under C++ integer division, which truncates: 300 and
// 200 give 50, and 100 and 300 give -100.
TEST(CentredOffset, TruncatesTowardZeroAndGoesNegative) {
    EXPECT_EQ(browser::CentredOffset(201, 200), 0);
    EXPECT_EQ(browser::CentredOffset(300, 200), 50);
    EXPECT_EQ(browser::CentredOffset(200, 203), -1); // -3 / 2 truncates to -1, not -2
    EXPECT_EQ(browser::CentredOffset(100, 300), -100);
}

// Text order puts "12.6" before "6.3" because '1' sorts before '6'. "ecc83" and "ECC83" compare
// equal without case and keep their table order, rows 1 then 3.
TEST(SortedRows, ByFirstCellIgnoringCaseAndKeepingTableOrderOfEquals) {
    const auto rows = browser::SortedByFirstCell({{"ecc83", "1"}, {"6.3", "2"}, {"ECC83", "3"}, {"12.6", "4"}});
    std::vector<std::string> order;
    for (const auto& r : rows)
        order.push_back(r[1]);
    EXPECT_EQ(order, (std::vector<std::string>{"4", "2", "1", "3"}));

    // The two "7025" entries compare equal, so the result keeps category 0 ahead of category 3, as
    // in the input.
    const auto subs = browser::SortedByDesignator({{"ECC83", 0}, {"7025", 0}, {"12AT7", 1}, {"7025", 3}});
    ASSERT_EQ(subs.size(), 4u);
    EXPECT_EQ(subs[0].Designator, "12AT7");
    EXPECT_EQ(subs[1].Category, 0);
    EXPECT_EQ(subs[2].Category, 3);
    EXPECT_EQ(subs[3].Designator, "ECC83");
}
