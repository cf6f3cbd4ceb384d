// info: the figures of the database information dialog.

#include "CliOutput.h"
#include "CreationDate.h"
#include "Texts.h"
#include "TubeQueries.h"

#include <algorithm>

namespace zezavocli {

using datapack::TJsonWriter;

namespace {

class TInfoCommand final : public TCommand {
public:
    std::string_view Name() const override { return "info"; }
    std::string_view Synopsis() const override { return "info"; }
    std::string_view Summary() const override { return "the database information figures"; }
    std::string Help() const override {
        return UsageLine(*this) +
               "\nPrints the figures of the database information dialog: when the data pack was made, how\n"
               "many tube types it describes, how many of them have each kind of data, and how many\n"
               "records each table holds.\n" +
               CommonOptionsHelp;
    }

    int Execute(const TArgs& args, TContext& context) const override {
        RequirePositionals(args, 0, 0, "");
        // DatabaseInfo gathers the creation day, the designator count, the per-kind shares and the
        // record counts from the pack.
        const datapack::TDatabaseInfo info = datapack::DatabaseInfo(context.Pack);
        // Keys in the order of query::ShareCaptions and query::RecordCaptions.
        const std::array<const char*, 5> shareKeys = {"withPinout", "withSubs", "withRatings", "withShortData",
                                                      "withSheets"};
        const std::array<const char*, 5> recordKeys = {"pinouts", "substituteRecords", "ratingRecords",
                                                       "shortDataRecords", "sheetRecords"};
        // shares and records are walked by their own sizes but indexed into the five-entry key
        // arrays, so each may hold at most five entries.
        const auto shares = info.Shares();
        const auto records = info.Records();
        if (context.Json) {
            TJsonWriter json;
            json.BeginObject();
            // The creation time is given twice: as ISO text, and as the raw day number that
            // info.Created holds.
            json.Key("created").String(query::IsoCreated(info.Created));
            json.Key("createdDays").Number(info.Created);
            json.Key("designators").Integer(info.Designators);
            for (std::size_t i = 0; i < shares.size(); ++i) {
                json.Key(shareKeys[i]).BeginObject();
                json.Key("count").Integer(shares[i]);
                // Each share is given as a count and as a percentage of all designators, both
                // computed from info.Designators.
                json.Key("percent").Number(datapack::PercentShare(shares[i], info.Designators));
                json.EndObject();
            }
            for (std::size_t i = 0; i < records.size(); ++i)
                json.Key(recordKeys[i]).Integer(records[i]);
            json.EndObject();
            WriteJson(context.Out, json);
            return ExitOk;
        }
        std::vector<std::vector<std::string>> rows;
        // Each text row is a caption followed by its value. The rows are printed below without
        // WriteTable, so there is no caption line.
        rows.push_back({query::CreatedCaption, query::FormatCreated(info.Created)});
        rows.push_back({query::DesignatorsCaption, std::to_string(info.Designators)});
        for (std::size_t i = 0; i < shares.size(); ++i)
            rows.push_back({std::string("  ") + query::ShareCaptions[i],
                            std::to_string(shares[i]) + "  " + datapack::PercentText(shares[i], info.Designators)});
        for (std::size_t i = 0; i < records.size(); ++i)
            rows.push_back({query::RecordCaptions[i], std::to_string(records[i])});
        // Values start two blanks past the widest caption. With captions of 10 and 14 characters,
        // every value starts at column 16.
        std::size_t width = 0;
        for (const auto& r : rows)
            width = std::max(width, r[0].size());
        for (const auto& r : rows)
            context.Out << r[0] << std::string(width - r[0].size() + 2, ' ') << r[1] << '\n';
        return ExitOk;
    }
};

} // namespace

std::unique_ptr<TCommand> MakeInfoCommand() { return std::make_unique<TInfoCommand>(); }

} // namespace zezavocli
