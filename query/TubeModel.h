#pragma once
// Anode current of a tube from a published parameter set: the triode and pentode equations
// fitted to data sheet curves (MU, EX, KG1, KG2, KP, KVB), their derivatives, and the
// models file that the pack tool writes from data/models.csv and the program carries.

#include <string>
#include <string_view>
#include <vector>

namespace tubemodel {

enum class EModelKind { Triode, Pentode };

// "triode" or "pentode", as data/models.csv and the command line write it.
std::string_view KindName(EModelKind kind);

struct TModelParams {
    double Mu = 0, Ex = 0, Kg1 = 0, Kg2 = 0, Kp = 0, Kvb = 0; // Kg2 is 0 for a triode
};

struct TTubeModel {
    std::string Designator;
    EModelKind Kind = EModelKind::Triode;
    TModelParams P;
    std::string Source; // the publication the numbers come from
    std::string Note;
};

// Anode current in A at anode voltage `va` and grid voltage `vg` (both to the cathode, V);
// a pentode's screen grid is at `vg2`, which a triode ignores. 0 below cut-off and at va <= 0.
double AnodeCurrent(const TTubeModel& m, double va, double vg, double vg2 = 0);
// A pentode's screen current in A (0 for a triode).
double ScreenCurrent(const TTubeModel& m, double vg, double vg2);

// The small-signal figures at one point, from the model's derivatives.
struct TSmallSignal {
    double Gm = 0; // dIa/dVg, A/V
    double Ra = 0; // 1 / (dIa/dVa), ohm; infinite where the anode current does not depend on Va
    double Mu = 0; // Gm * Ra
};
TSmallSignal SmallSignal(const TTubeModel& m, double va, double vg, double vg2 = 0);

// ---------------------------------------------------------------------------
// The models file: one line "zezavo-models 1", then one line per model with the fields
// designator, kind, MU, EX, KG1, KG2, KP, KVB, source and note separated by tabs. Texts
// hold no tab or line break (the pack tool allows characters 32 to 126 only).

using TModelSet = std::vector<TTubeModel>;

std::string FormatModels(const TModelSet& models);
// Throws std::runtime_error naming the line of a file that FormatModels did not write.
TModelSet ParseModels(std::string_view text);

// The model of exactly this designator, or nullptr.
const TTubeModel* FindModel(const TModelSet& models, std::string_view designator);

} // namespace tubemodel
