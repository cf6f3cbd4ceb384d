// open DESIGNATOR [N]: a data sheet link in the browser, if the shared rule lets it be opened.

#include "Addresses.h"
#include "CliOutput.h"
#include "Texts.h"
#include "TubeQueries.h"

#include <charconv>

namespace zezavocli {

using datapack::TJsonWriter;

namespace {

// Picks the N-th data sheet row of one designator, checks its address and hands it to the
// context's browser callback; every way it stops short writes one line to Err and returns
// ExitNothing.
class TOpenCommand final : public TCommand {
public:
    std::string_view Name() const override { return "open"; }
    std::string_view Synopsis() const override { return "open DESIGNATOR [N]"; }
    std::string_view Summary() const override { return "open a data sheet link in the web browser"; }
    std::string Help() const override {
        return UsageLine(*this) +
               "\nOpens the N-th data sheet link of DESIGNATOR (default the first), counted in the order\n"
               "that 'show' lists them, in the default web browser. Only http, https and ftp addresses\n"
               "are opened. $ZEZAVO_BROWSER, when set, names the program that opens it instead of\n"
               "xdg-open.\n" +
               CommonOptionsHelp;
    }

    int Execute(const TArgs& args, TContext& context) const override {
        RequirePositionals(args, 1, 2, "DESIGNATOR");
        // N is counted from 1 and defaults to the first link.
        int n = 1;
        if (args.Positionals.size() == 2) {
            const std::string& text = args.Positionals[1];
            // The whole argument must parse: "2x" stops early at 'x', "0" fails the n < 1 test,
            // and a number too large for int sets ec to result_out_of_range; each ends in a usage
            // error.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size() || n < 1)
                throw EUsage("N must be a whole number from 1 on, not '" + text + "'");
        }
        const std::string& designator = args.Positionals[0];
        // Only the links: a fault in another table (a pack without an Ra column) is not this command's.
        const auto& des = context.Pack.Designators;
        // SheetRowsOf is given N along with the designator's code, so the rows it returns can be
        // checked against N below.
        const datapack::TSheetRows found = datapack::SheetRowsOf(
            context.Pack, des.Entries[static_cast<std::size_t>(des.IndexOfDesignator(designator))].DesCode,
            static_cast<std::size_t>(n));
        const auto& sheets = found.Rows;
        if (sheets.empty()) {
            context.Err << ProgramName << ": " << designator << " has no data sheet links\n";
            return ExitNothing;
        }
        // For example, N = 3 with two rows prints "has only 2 data sheet links"; with one row the
        // plural "s" is dropped.
        if (static_cast<std::size_t>(n) > sheets.size()) { // only possible with nothing left out
            context.Err << ProgramName << ": " << designator << " has only " << sheets.size() << " data sheet link"
                        << (sheets.size() == 1 ? "" : "s") << '\n';
            return ExitNothing;
        }
        // N - 1 turns the count from 1 into a zero-based index; the check above keeps it in range.
        const std::string& url = sheets[static_cast<std::size_t>(n - 1)].Url;
        // A refused address is reported and never reaches OpenUrl.
        if (!query::MayOpenAddress(url)) {
            context.Err << ProgramName << ": " << Printable(query::RefusedAddressText(url)) << '\n';
            return ExitNothing;
        }
        // An unset callback tests false and is not called, so started is then false without any
        // attempt to open.
        const bool started = context.OpenUrl && context.OpenUrl(url);
        // JSON is written even when opening failed, with "opened" false; plain text prints the
        // address only after a successful start.
        if (context.Json) {
            TJsonWriter json;
            json.BeginObject();
            json.Key("designator").String(designator);
            json.Key("index").Integer(n);
            json.Key("url").String(url);
            json.Key("opened").Bool(started);
            json.EndObject();
            WriteJson(context.Out, json);
        } else if (started) {
            context.Out << Printable(url) << '\n';
        }
        // The warning comes after any JSON, so Out still gets the record while the exit code
        // reports the failure.
        if (!started) {
            context.Err << ProgramName << ": " << query::BrowserWarning << '\n';
            return ExitNothing;
        }
        return ExitOk;
    }
};

} // namespace

std::unique_ptr<TCommand> MakeOpenCommand() { return std::make_unique<TOpenCommand>(); }

} // namespace zezavocli
