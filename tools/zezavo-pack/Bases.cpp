#include "Bases.h"

#include <algorithm>

namespace packtool {

const std::vector<TBaseInfo>& KnownBases() {
    // Subminiature and acorn tubes have as many leads as their system needs (3 to 8 in the
    // data books), so their pictures take the count from the basing.
    static const std::vector<TBaseInfo> bases = {
        {"Octal", 8},
        {"Loctal", 8},
        {"Rimlock", 8},
        {"Noval", 9},
        {"Magnoval", 9},
        {"Novar", 9},
        {"B7G", 7},
        {"Septar", 7},
        {"Compactron", 12},
        {"Nuvistor", 12},
        {"UX4", 4},
        {"UX5", 5},
        {"UX6", 6},
        {"UX7", 7},
        {"Giant 5-pin", 5},
        {"Jumbo 4-pin", 4},
        {"Super Jumbo 4-pin", 4},
        {"Subminiature", 0},
        {"Acorn", 0},
    };
    return bases;
}

const TBaseInfo* FindBase(const std::string& name) {
    const auto& all = KnownBases();
    const auto it = std::find_if(all.begin(), all.end(), [&](const TBaseInfo& b) { return b.Name == name; });
    return it == all.end() ? nullptr : &*it;
}

} // namespace packtool
