// show DESIGNATOR: renders query::TubeDisplay, the very display the window shows.
// show --units: what each column of those lists means and its unit, from query::Units, the
// table the column tooltips and the help pages follow.

#include "CliOutput.h"
#include "Texts.h"
#include "Units.h"
#include "ViewRules.h"

namespace zezavocli {

using datapack::TJsonWriter;

namespace {

// The pack's ratings columns, then its short data columns with the derived Mu, as the two
// lists of the tube display caption them.
struct TColumnList {
    const char* Title; // text output
    const char* JsonKey;
    // Captions of the list's columns, in the order both outputs print them.
    std::vector<std::string> Columns;
};

// The ratings list comes first and short data second; both output forms keep that order.
std::array<TColumnList, 2> ColumnLists(const datapack::TDataPack& pack) {
    TColumnList shortData{"Short data columns", "shortData", pack.ShortData.ColumnNames};
    // Mu is derived rather than stored in the pack, so it is appended after the pack's own short
    // data columns.
    shortData.Columns.push_back(query::MuCaption);
    return {{{"Ratings columns", "ratings", pack.Ratings.ColumnNames}, std::move(shortData)}};
}

// One row per column: caption, meaning and unit; a column the table does not describe (a
// pack of other columns) keeps its caption with both left empty.
int PrintUnits(TContext& context) {
    const auto lists = ColumnLists(context.Pack);
    // Always returns three cells, caption, meaning and unit, which both outputs read as positions
    // 0, 1 and 2.
    auto cells = [](const std::string& column) {
        const query::TColumnUnit* u = query::UnitOf(column);
        return std::vector<std::string>{column, u ? u->Meaning : "", u ? u->Unit : ""};
    };
    // JSON: one object holding one array per list, keyed by its JsonKey, each entry carrying the
    // same three fields as the text table.
    if (context.Json) {
        TJsonWriter json;
        json.BeginObject();
        for (const TColumnList& list : lists) {
            json.Key(list.JsonKey).BeginArray();
            for (const std::string& column : list.Columns) {
                const auto row = cells(column);
                json.BeginObject();
                json.Key("column").String(row[0]);
                json.Key("meaning").String(row[1]);
                json.Key("unit").String(row[2]);
                json.EndObject();
            }
            json.EndArray();
        }
        json.EndObject();
        WriteJson(context.Out, json);
        return ExitOk;
    }
    // The flag puts a blank line between the two tables but not before the first.
    bool first = true;
    for (const TColumnList& list : lists) {
        context.Out << (first ? "" : "\n") << list.Title << ":\n";
        first = false;
        std::vector<std::vector<std::string>> rows;
        for (const std::string& column : list.Columns)
            rows.push_back(cells(column));
        WriteTable(context.Out, {"Column", "Meaning", "Unit"}, rows);
    }
    return ExitOk;
}

// Prints either the whole tube display for one exact designator or, with --units, the column
// reference table.
class TShowCommand final : public TCommand {
public:
    std::string_view Name() const override { return "show"; }
    std::string_view Synopsis() const override { return "show DESIGNATOR|--units"; }
    std::string_view Summary() const override {
        return "everything the tube display shows for one tube, or the units of its columns";
    }
    std::string Help() const override {
        return UsageLine(*this) +
               "\nPrints what the tube display shows for DESIGNATOR: its basing, base and description, the\n"
               "pin list, the substitutes with their categories and the check of each in this tube's\n"
               "socket (its verdict, as 'compare' gives it), the ratings and short data rows (columns\n"
               "without any value left out, Mu included) and the data sheet links.\n"
               "DESIGNATOR is matched exactly as written, letter case, blanks and hyphens included\n"
               "(use 'filter' to find its spelling).\n"
               "\nOptions:\n"
               "  --units       instead of a tube, print what each ratings and short data column\n"
               "                means and the unit its numbers are in (the cells hold bare numbers)\n" +
               CommonOptionsHelp;
    }

    std::vector<TOptionKind> Options() const override { return {{"units", false}}; }

    int Execute(const TArgs& args, TContext& context) const override {
        // --units takes no designator; a positional given with it is a usage error.
        if (args.Has("units")) {
            RequirePositionals(args, 0, 0, "DESIGNATOR");
            return PrintUnits(context);
        }
        RequirePositionals(args, 1, 1, "DESIGNATOR");
        // TubeDisplay gathers every section from the pack; RethrowFailure stops the command before
        // any output if a part failed.
        const query::TTubeDisplay v = query::TubeDisplay(context.Pack, args.Positionals[0]);
        v.RethrowFailure(); // nothing is printed of a tube the display cannot show whole
        // Both outputs print these reduced tables rather than the display's full ones.
        const TVisibleTable ratings = Shown(v.Ratings), shortData = Shown(v.ShortData);
        if (context.Json) {
            TJsonWriter json;
            json.BeginObject();
            json.Key("designator").String(v.Designator);
            json.Key("basing").String(v.Pinout.BasingName);
            json.Key("base").String(v.Pinout.BaseName);
            json.Key("description").String(v.Pinout.Description);
            json.Key("pins").BeginArray();
            for (const auto& pin : v.Pinout.Pins) {
                json.BeginObject();
                json.Key("pin").String(pin.Label);
                json.Key("text").String(pin.Text);
                json.EndObject();
            }
            json.EndArray();
            json.Key("substitutes").BeginArray();
            for (const auto& sub : v.Substitutes) {
                json.BeginObject();
                json.Key("designator").String(sub.Designator);
                json.Key("category").Integer(sub.Category);
                json.Key("categoryText").String(sub.CategoryText);
                // The check verdict is written by name, the same word 'compare' gives.
                json.Key("verdict").String(datapack::VerdictName(sub.Check.Verdict));
                json.EndObject();
            }
            json.EndArray();
            json.Key("ratings");
            JsonTable(json, ratings);
            json.Key("shortData");
            JsonTable(json, shortData);
            json.Key("sheets").BeginArray();
            for (const auto& sheet : v.Sheets) {
                json.BeginObject();
                json.Key("relation").String(sheet.Relation);
                json.Key("tube").String(sheet.Tube);
                json.Key("site").String(sheet.Site);
                json.Key("format").String(sheet.Format);
                json.Key("url").String(sheet.Url);
                json.EndObject();
            }
            json.EndArray();
            // The count of links left out appears only when some were left out.
            if (v.SheetsLeftOut > 0) json.Key("sheetsLeftOut").Integer(v.SheetsLeftOut);
            json.EndObject();
            WriteJson(context.Out, json);
            return ExitOk;
        }

        std::ostream& out = context.Out;
        out << "Designator:   " << Printable(v.Designator) << '\n';
        // The basing caption is always printed; base, description and pins follow only when the
        // tube has a basing.
        out << "Basing:       " << Printable(v.Pinout.BasingCaption()) << '\n';
        if (v.Pinout.HasBasing) {
            out << "Base:         " << Printable(v.Pinout.BaseName) << '\n';
            out << "Description:  " << Printable(v.Pinout.Description) << '\n';
            const auto lines = v.Pinout.PinLines();
            // With no pin lines, "none" follows "Pins:" on the same line.
            out << "Pins:" << (lines.empty() ? "         none\n" : "\n");
            for (const auto& line : lines)
                out << Printable(line) << '\n';
        }
        // Prints a heading such as "Ratings (0): none" or "Ratings (4):" and returns whether a
        // table should follow.
        auto section = [&](const char* title, std::size_t count) {
            out << '\n' << title << " (" << count << ")" << (count == 0 ? ": none\n" : ":\n");
            return count > 0;
        };
        if (section("Substitutes", v.Substitutes.size())) {
            std::vector<std::vector<std::string>> rows;
            for (const auto& sub : v.Substitutes)
                rows.push_back(sub.Cells());
            WriteTable(out, Strings(query::SubstituteCaptions), rows);
        }
        if (section("Ratings", ratings.Rows.size())) WriteTable(out, ratings.Captions, ratings.Rows);
        if (section("Short data", shortData.Rows.size())) WriteTable(out, shortData.Captions, shortData.Rows);
        // The heading count includes links left out; for example 3 listed plus 2 left out gives
        // "Data sheet links (5):" followed by the three rows and the note about the other two.
        if (section("Data sheet links", v.Sheets.size() + static_cast<std::size_t>(v.SheetsLeftOut))) {
            std::vector<std::vector<std::string>> rows;
            for (const auto& sheet : v.Sheets)
                rows.push_back(browser::SheetCells(sheet));
            WriteTable(out, Strings(query::SheetCaptions), rows);
            if (v.SheetsLeftOut > 0) out << "  (" << query::SheetsLeftOutText(v.SheetsLeftOut) << ")\n";
        }
        return ExitOk;
    }
};

} // namespace

// Factory for the command registry; the class itself stays in an unnamed namespace.
std::unique_ptr<TCommand> MakeShowCommand() { return std::make_unique<TShowCommand>(); }

} // namespace zezavocli
