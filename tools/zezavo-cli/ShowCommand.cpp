// show DESIGNATOR: renders query::TubeDisplay, the very display the window shows.

#include "CliOutput.h"
#include "Texts.h"
#include "ViewRules.h"

namespace zezavocli {

using datapack::TJsonWriter;

namespace {

class TShowCommand final : public TCommand {
public:
    std::string_view Name() const override { return "show"; }
    std::string_view Synopsis() const override { return "show DESIGNATOR"; }
    std::string_view Summary() const override { return "everything the tube display shows for one tube"; }
    std::string Help() const override {
        return UsageLine(*this) +
               "\nPrints what the tube display shows for DESIGNATOR: its basing, base and description, the\n"
               "pin list, the substitutes with their categories and the check of each in this tube's\n"
               "socket (its verdict, as 'compare' gives it), the ratings and short data rows (columns\n"
               "without any value left out, Mu included) and the data sheet links.\n"
               "DESIGNATOR is matched exactly as written, letter case, blanks and hyphens included\n"
               "(use 'filter' to find its spelling).\n" +
               CommonOptionsHelp;
    }

    int Execute(const TArgs& args, TContext& context) const override {
        RequirePositionals(args, 1, 1, "DESIGNATOR");
        const query::TTubeDisplay v = query::TubeDisplay(context.Pack, args.Positionals[0]);
        v.RethrowFailure(); // nothing is printed of a tube the display cannot show whole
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
            if (v.SheetsLeftOut > 0) json.Key("sheetsLeftOut").Integer(v.SheetsLeftOut);
            json.EndObject();
            WriteJson(context.Out, json);
            return ExitOk;
        }

        std::ostream& out = context.Out;
        out << "Designator:   " << Printable(v.Designator) << '\n';
        out << "Basing:       " << Printable(v.Pinout.BasingCaption()) << '\n';
        if (v.Pinout.HasBasing) {
            out << "Base:         " << Printable(v.Pinout.BaseName) << '\n';
            out << "Description:  " << Printable(v.Pinout.Description) << '\n';
            const auto lines = v.Pinout.PinLines();
            out << "Pins:" << (lines.empty() ? "         none\n" : "\n");
            for (const auto& line : lines)
                out << Printable(line) << '\n';
        }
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

std::unique_ptr<TCommand> MakeShowCommand() { return std::make_unique<TShowCommand>(); }

} // namespace zezavocli
