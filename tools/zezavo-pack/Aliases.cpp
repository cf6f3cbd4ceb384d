/*
 * Checks the alias lines of the sources against the tube lines and against each other. Each
 * accepted alias is entered in all three maps of TAliasTable together: its line, the tube record
 * it stands for, and that tube's list of aliases, sorted at the end. Each rejected line adds one
 * diagnostic with file, line and field and is skipped. The checks run in a fixed order, so a line
 * gets only the first error that applies. Target later reads TubeOf to map any designator to its
 * tube.
 */
#include "Aliases.h"

#include <algorithm>

namespace packtool {

// Returns a reference to the argument itself when it is no alias, so the result lives only as long
// as the caller's string; an alias maps to the designator stored in its tube's record.
const std::string& TAliasTable::Target(const std::string& designator) const {
    const auto it = TubeOf.find(designator);
    return it == TubeOf.end() ? designator : it->second->Designator;
}

TAliasTable ResolveAliases(const TSources& src, TDiagnostics& errors) {
    auto error = [&](const TWhere& at, const char* field, const std::string& message) {
        errors.push_back({at.File, at.Line, field, message});
    };
    auto place = [](const TWhere& at) { return at.File + ":" + std::to_string(at.Line); };

    // emplace keeps the first record of a repeated designator; Resolve reports the repeat.
    std::map<std::string, const TTubeRec*> tubes; // the first definition of each designator
    for (const TTubeRec& t : src.Tubes)
        if (!t.Designator.empty()) tubes.emplace(t.Designator, &t);
    // The first line of each alias name, so a later line of the same name can be recognised by its
    // address.
    std::map<std::string, const TAliasRec*> lines; // the first line of each alias
    for (const TAliasRec& a : src.Aliases)
        if (!a.Designator.empty()) lines.emplace(a.Designator, &a);

    TAliasTable out;
    for (const TAliasRec& a : src.Aliases) {
        if (a.Designator.empty() || a.SameAs.empty()) continue; // reported as empty fields
        if (const auto t = tubes.find(a.Designator); t != tubes.end()) {
            error(a.At, "designator",
                  "\"" + a.Designator + "\" is already defined at " + place(t->second->At) +
                      "; an alias names a tube that has no line in tubes.csv");
            continue;
        }
        // The name is non-empty and thus already in lines, so operator[] only looks it up; any
        // line other than the first one of that name is a duplicate.
        if (const TAliasRec* first = lines[a.Designator]; first != &a) {
            error(a.At, "designator", "duplicate alias \"" + a.Designator + "\", first at " + place(first->At));
            continue;
        }
        if (a.SameAs == a.Designator) {
            error(a.At, "same_as", "an alias cannot stand for itself");
            continue;
        }
        // A chain is refused. For alias A standing for alias B, which stands for the tube 6SN7,
        // A's message suggests "6SN7"; if B's target is no tube, no name is suggested.
        if (const auto other = lines.find(a.SameAs); other != lines.end()) {
            error(a.At, "same_as",
                  "\"" + a.SameAs + "\" is itself an alias (at " + place(other->second->At) +
                      "); name the tube it stands for" +
                      (tubes.count(other->second->SameAs) ? ", \"" + other->second->SameAs + "\"" : std::string()));
            continue;
        }
        const auto tube = tubes.find(a.SameAs);
        if (tube == tubes.end()) {
            error(a.At, "same_as", "unknown designator \"" + a.SameAs + "\" (not in any tubes.csv)");
            continue;
        }
        // The three maps are filled only here, so an alias is either in all of them or in none.
        out.AliasOf[a.Designator] = &a;
        out.TubeOf[a.Designator] = tube->second;
        out.AliasesOf[a.SameAs].push_back(a.Designator);
    }
    for (auto& [tube, names] : out.AliasesOf)
        std::sort(names.begin(), names.end());
    return out;
}

} // namespace packtool
