// The options and arguments of one command.

#include "CliCommands.h"

#include <algorithm>

namespace zezavocli {

bool TArgs::Has(std::string_view name) const {
    return std::any_of(Options.begin(), Options.end(), [&](const auto& o) { return o.first == name; });
}

std::optional<std::string> TArgs::Value(std::string_view name) const {
    for (auto it = Options.rbegin(); it != Options.rend(); ++it)
        if (it->first == name) return it->second;
    return std::nullopt;
}

TArgs ParseArgs(const std::vector<std::string>& args, const std::vector<TOptionKind>& known) {
    TArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.size() < 2 || a.compare(0, 2, "--") != 0) {
            parsed.Positionals.push_back(a);
            continue;
        }
        // A bare "--" is not kept as an option or a positional; every argument after it is
        // positional, even one that starts with "--".
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t eq = a.find('=');
        // The name starts at index 2, so its length is eq - 2. For "--va-max=300", eq is 8 and the
        // name is the six characters "va-max". Without '=' the rest of the text is the name.
        const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const auto option =
            std::find_if(known.begin(), known.end(), [&](const TOptionKind& s) { return s.Name == name; });
        if (option == known.end()) throw EUsage("unknown option --" + name);
        if (!option->TakesValue) {
            if (eq != std::string::npos) throw EUsage("option --" + name + " takes no value");
            parsed.Options.emplace_back(name, std::string());
        } else if (eq != std::string::npos) {
            parsed.Options.emplace_back(name, a.substr(eq + 1));
        } else {
            // "--vg2 250" takes the next argument as the value, even one that starts with "--". A
            // value-taking option at the end of the arguments is refused.
            if (i + 1 >= args.size()) throw EUsage("option --" + name + " needs a value");
            parsed.Options.emplace_back(name, args[++i]);
        }
    }
    return parsed;
}

} // namespace zezavocli
