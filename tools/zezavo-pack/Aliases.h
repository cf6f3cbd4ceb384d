#pragma once
// Aliases: trade spellings, suffixed and military variants and CV numbers that stand for a
// tube of tubes.csv. The builder writes the tube's basing and rows out under each alias and
// pairs the two as category 0, so that a correction is made once, in the tube's rows.

#include "Sources.h"

#include <map>
#include <string>
#include <vector>

namespace packtool {

struct TAliasTable {
    std::map<std::string, const TAliasRec*> AliasOf;           // alias -> its line, valid ones only
    std::map<std::string, const TTubeRec*> TubeOf;             // alias -> the tube it stands for
    std::map<std::string, std::vector<std::string>> AliasesOf; // tube -> its aliases, in name order

    // The tube a designator stands for: itself unless it is an alias.
    const std::string& Target(const std::string& designator) const;
};

// Checks every line of aliases.csv against the tubes and each other: an alias that is
// defined elsewhere (as a tube or a second time), that stands for itself, for an unknown
// designator or for another alias is an error naming file, line and field, and is left out.
TAliasTable ResolveAliases(const TSources& src, TDiagnostics& errors);

} // namespace packtool
