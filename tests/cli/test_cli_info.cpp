// zezavo-cli info: the figures of the database information dialog.

#include "CliTestSupport.h"

namespace {

using namespace zezavocli;
using namespace clitest;

// The JSON figures are checked against the core's DatabaseInfo. The text run below checks the same
// pack's figures written out as the dialog shows them.
TEST(Info, FiguresOfTheInformationDialog) {
    TCli cli;
    const auto pack = fixtures::Load(cli.Embedded);
    const auto info = datapack::DatabaseInfo(*pack);
    const TValue doc = cli.Json({"info"});
    EXPECT_EQ(doc.Keys(),
              std::vector<std::string>({"created", "createdDays", "designators", "withPinout", "withSubs",
                                        "withRatings", "withShortData", "withSheets", "pinouts", "substituteRecords",
                                        "ratingRecords", "shortDataRecords", "sheetRecords"}));
    EXPECT_EQ(doc["created"].Text, "2000-01-01T18:00:00");
    // The fraction .75 of createdDays is the 18:00 of the created time, 18 of 24 hours.
    EXPECT_EQ(doc["createdDays"].Number, 36526.75);
    EXPECT_EQ(doc["designators"].Number, info.Designators);
    const std::pair<const char*, int32_t> shares[] = {{"withPinout", info.WithPinout},
                                                      {"withSubs", info.WithSubs},
                                                      {"withRatings", info.WithRatings},
                                                      {"withShortData", info.WithShort},
                                                      {"withSheets", info.WithSheets}};
    // Each share is an object holding a count and a percent. The percent comes from PercentShare
    // of that count over all designators.
    for (const auto& [key, count] : shares) {
        EXPECT_EQ(doc[key].Keys(), std::vector<std::string>({"count", "percent"}));
        EXPECT_EQ(doc[key]["count"].Number, count) << key;
        EXPECT_EQ(doc[key]["percent"].Number, datapack::PercentShare(count, info.Designators)) << key;
    }
    EXPECT_EQ(doc["pinouts"].Number, info.Pinouts);
    // substituteRecords is twice Substitutes.Count, so the sample's 6 entries appear as 12, in the
    // text too.
    EXPECT_EQ(doc["substituteRecords"].Number, 2.0 * pack->Substitutes.Count);
    EXPECT_EQ(doc["ratingRecords"].Number, info.RatingRecords);
    EXPECT_EQ(doc["shortDataRecords"].Number, info.ShortRecords);
    EXPECT_EQ(doc["sheetRecords"].Number, info.SheetRecords);

    // The sample pack: 10 tubes, 9 with a basing, 8 named by substitutes, 3 with ratings, short
    // data and links each, 3 basings, 6 substitutes entries, 4 rows of each other table.
    const TOutcome text = cli.Run({"info"});
    EXPECT_EQ(text.Code, ExitOk);
    // Percentages have one decimal: 9 of 10 tubes with a pinout gives 90.0%.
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

} // namespace
