#pragma once
// The models and packs the tests of curves and opoint run with: the sample pack, where ECC83
// and 7025 have no model of their own but 12AX7 (category 0) has, OA2 none at all, and a pack
// with a pentode.

#include "CliTestSupport.h"
#include "TubeCurves.h"

namespace clitest {

// Published parameter sets (N. Koren, Glass Audio 8/5, 1996, Table 1).
inline tubemodel::TTubeModel Koren12AX7() {
    return {"12AX7", tubemodel::EModelKind::Triode, {100, 1.4, 1060, 0, 600, 300}, "Koren 1996, Table 1", ""};
}
// EL34's set under a made-up designator, so that no fixture passes for a tube's real ratings.
inline tubemodel::TTubeModel PentodeXP1() {
    return {"XP1", tubemodel::EModelKind::Pentode, {11, 1.35, 650, 4200, 60, 24}, "EL34, Koren 1996", "a pentode"};
}

// The sample pack with the pentode XP1, rated Vg2Max 200 V and PaMax 25 W.
inline datapack::TBytes PentodePack() {
    auto c = fixtures::SampleContent();
    c.Tubes.push_back({"XP1", -1});
    c.Ratings.push_back({"XP1", {"6.3", "1.5", "800", "200", "", "25", "", "", "", "", "", ""}});
    return datapack::WritePack(c);
}

inline TCli ModelCli() {
    TCli cli;
    cli.Embedded = PentodePack();
    cli.Models = {Koren12AX7(), PentodeXP1()};
    return cli;
}

} // namespace clitest
