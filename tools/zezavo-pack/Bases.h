#pragma once
// The bases the diagram generator knows how to draw, with the pin positions a basing may
// describe on each. Lint checks basings against this list; the generator draws from it.

#include <string>
#include <vector>

namespace packtool {

struct TBaseInfo {
    std::string Name;
    int Pins = 0; // highest pin number a basing may describe; 0 when the base comes in several sizes
};

// Every base of the generator, in the order the tests and pictures list them.
const std::vector<TBaseInfo>& KnownBases();

// The base called `name` exactly, or null.
const TBaseInfo* FindBase(const std::string& name);

} // namespace packtool
