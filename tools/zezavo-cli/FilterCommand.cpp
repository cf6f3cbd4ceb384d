// filter TEXT: the designators the Find dialog lists.

#include "CliOutput.h"
#include "TextFuncs.h"
#include "Texts.h"
#include "TubeQueries.h"

namespace zezavocli {

using datapack::TJsonWriter;

namespace {

class TFilterCommand final : public TCommand {
public:
    std::string_view Name() const override { return "filter"; }
    std::string_view Synopsis() const override { return "filter TEXT"; }
    std::string_view Summary() const override { return "the designators the Find dialog lists for TEXT"; }
    std::string Help() const override {
        return UsageLine(*this) +
               "\nLists, one per line and in table order, every designator whose search key begins with\n"
               "the search key of TEXT. The key keeps only letters (in upper case) and digits, so el34,\n"
               "EL-34 and \"EL 34\" give the same list; a TEXT without any letter or digit, such as -,\n"
               "lists every tube. An empty TEXT is refused, as in the Find dialog.\n" +
               CommonOptionsHelp;
    }

    int Execute(const TArgs& args, TContext& context) const override {
        // Exactly one TEXT is required; zero arguments or two arguments throw EUsage.
        RequirePositionals(args, 1, 1, "TEXT");
        const std::string& text = args.Positionals[0];
        // An empty TEXT is refused before any key is built, with the Find dialog's own message and
        // ExitNothing.
        if (text.empty()) {
            context.Err << ProgramName << ": " << query::EmptyFindText << '\n';
            return ExitNothing;
        }
        // According to Help, the key keeps only digits and upper-case letters, so "el-34" becomes
        // "EL34".
        const std::string key = datapack::SearchKey(text);
        // FilterDesignators returns the designators whose key begins with this key, in table
        // order.
        const auto found = datapack::FilterDesignators(context.Pack, key);
        if (context.Json) {
            TJsonWriter json;
            json.BeginObject();
            json.Key("text").String(text);
            json.Key("key").String(key);
            // The JSON output carries both the given text and its key, so a caller can see what
            // the text was reduced to.
            json.Key("designators").StringArray(found);
            json.EndObject();
            WriteJson(context.Out, json);
        } else {
            for (const auto& d : found)
                context.Out << Printable(d) << '\n';
        }
        // This check comes after the output, so JSON still prints an empty "designators" list
        // before the message on Err and ExitNothing.
        if (found.empty()) {
            context.Err << ProgramName << ": no designator begins with " << key << '\n';
            return ExitNothing;
        }
        return ExitOk;
    }
};

} // namespace

std::unique_ptr<TCommand> MakeFilterCommand() { return std::make_unique<TFilterCommand>(); }

} // namespace zezavocli
