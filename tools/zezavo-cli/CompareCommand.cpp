// compare A B [C D]: renders the compare table of the query layer, the very table the compare
// window shows, and the check of each later tube against the first.

#include "CliOutput.h"
#include "Compare.h"

#include <sstream>

namespace zezavocli {

using datapack::TJsonWriter;

namespace {

class TCompareCommand final : public TCommand {
public:
    std::string_view Name() const override { return "compare"; }
    std::string_view Synopsis() const override { return "compare A B [C D]"; }
    std::string_view Summary() const override { return "two to four tubes side by side, with the substitute check"; }
    std::string Help() const override {
        return UsageLine(*this) +
               "\nPrints the table of the compare window for two to four tubes: one column per tube, one row\n"
               "per field (base, basing, description, heater ratings, the largest figure of each limit,\n"
               "the typical operating points, the listed grade and the check). A cell marked '*' differs\n"
               "from the first tube's. Below the table, each later tube is checked as a replacement for\n"
               "A: its verdict (drop-in, check-ratings, check-operation, series-heater, different-heater,\n"
               "unknown, rewire or different-socket) and a note on every difference behind it.\n"
               "With --json: {\"tubes\": [...], \"pairs\": [{\"a\", \"b\", \"verdict\", \"differences\":\n"
               "[{\"kind\", \"field\", \"a\", \"b\", \"note\"}]}]}, one pair per later tube.\n"
               "Designators are matched exactly as written, as 'show' matches them.\n" +
               CommonOptionsHelp;
    }

    int Execute(const TArgs& args, TContext& context) const override {
        // The accepted count comes from the datapack's compare bounds, so the command and the
        // compare window agree on how many tubes they take.
        RequirePositionals(args, datapack::MinCompareTubes, datapack::MaxCompareTubes, "designators: give two to four");
        const datapack::TCompareTable table = datapack::CompareTable(context.Pack, args.Positionals);
        if (context.Json) {
            TJsonWriter json;
            // The JSON path writes the table through datapack's own writer and returns. The text
            // table and the pair notes below are skipped, because the JSON writer carries the
            // pairs itself.
            datapack::WriteCompareJson(json, table);
            WriteJson(context.Out, json);
            return ExitOk;
        }
        // The first column holds the field names. The captions that follow are the designators of
        // table.Tubes, in the order the table gives them.
        std::vector<std::string> captions{"Field"};
        captions.insert(captions.end(), table.Tubes.begin(), table.Tubes.end());
        std::vector<std::vector<std::string>> rows;
        for (const datapack::TCompareRow& row : table.Rows) {
            // Each row starts with its field name. Cell i gets " *" when Differs[i] is set, so a
            // differing "6.3" prints as "6.3 *". Differs must have at least as many entries as
            // Cells.
            std::vector<std::string>& cells = rows.emplace_back(std::vector<std::string>{row.Field});
            for (std::size_t i = 0; i < row.Cells.size(); ++i)
                cells.push_back(row.Differs[i] ? row.Cells[i] + " *" : row.Cells[i]);
        }
        // An empty indent puts the table at the left margin.
        WriteTable(context.Out, captions, rows, "");
        // Line by line: Printable would show the line breaks themselves as \x0A.
        context.Out << '\n';
        // The notes text is split on its line breaks and each line goes through Printable. Passing
        // the whole text at once would print every break as \x0A.
        std::istringstream notes(datapack::PairNotesText(table));
        for (std::string line; std::getline(notes, line);)
            context.Out << Printable(line) << '\n';
        return ExitOk;
    }
};

} // namespace

std::unique_ptr<TCommand> MakeCompareCommand() { return std::make_unique<TCompareCommand>(); }

} // namespace zezavocli
