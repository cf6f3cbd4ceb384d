#pragma once
// A full-scale synthetic data pack for the benchmarks and the start-up measurements:
// the numbers of tubes, records, texts and pictures of a real database, with realistic
// shapes (tube-like designators with every packed suffix, value texts that are mostly
// numbers, long web addresses, base pictures and basing diagrams). Seeded and
// deterministic: the same seed gives the same bytes on every system. It never ships.

#include "Writer.h"

#include <string>

namespace synthpack {

// What the generator aims at; the defaults are the scale of the shipped database.
struct TSynthScale {
    int Designators = 24230;
    int Basings = 372;
    int BaseNames = 23;
    int Substitutes = 13796;
    int RatingRows = 3188;
    int ShortRows = 5198;
    int Sites = 24;
    int Sheets = 29121;
    int Bitmaps = 444; // one per base name, one per basing, the rest extra diagrams
};

datapack::TPackContent SynthContent(unsigned seed = 1, const TSynthScale& scale = {});
datapack::TBytes SynthPack(unsigned seed = 1, const TSynthScale& scale = {});

// One line per table and string table: counts and section sizes, for the command's report.
std::string Describe(const datapack::TBytes& pack);

} // namespace synthpack
