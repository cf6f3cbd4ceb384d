// The anode characteristics: what the window recomputes as the user types. A family of 12
// curves of 200 points, and the operating point with a cathode resistor (the nested solve).
#include "OperatingPoint.h"
#include "TubeCurves.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tubemodel;

// Published parameter sets (N. Koren, Glass Audio 8/5, 1996, Table 1).
const TTubeModel T12AX7{"12AX7", EModelKind::Triode, {100, 1.4, 1060, 0, 600, 300}, "", ""};
const TTubeModel TEL34{"EL34", EModelKind::Pentode, {11, 1.35, 650, 4200, 60, 24}, "", ""};

void BM_Family12x200(benchmark::State& state, const TTubeModel& model, TFamilyRange range) {
    for (auto _ : state) {
        auto family = CurveFamily(model, range);
        benchmark::DoNotOptimize(family.data());
    }
}
BENCHMARK_CAPTURE(BM_Family12x200, triode_12AX7, T12AX7, TFamilyRange{300, 0.5, 12, 200, 0});
BENCHMARK_CAPTURE(BM_Family12x200, pentode_EL34, TEL34, TFamilyRange{800, 2, 12, 200, 250});

void BM_OperatingPoint(benchmark::State& state, const TTubeModel& model, TStageCircuit stage) {
    for (auto _ : state) {
        auto r = SolveOperatingPoint(model, stage);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK_CAPTURE(BM_OperatingPoint, triode_12AX7_Rk, T12AX7, TStageCircuit{300, 100e3, std::nullopt, 1500, 0, 1});
BENCHMARK_CAPTURE(BM_OperatingPoint, triode_12AX7_fixed, T12AX7, TStageCircuit{300, 100e3, -1.5, std::nullopt, 0, 1});
BENCHMARK_CAPTURE(BM_OperatingPoint, pentode_EL34_Rk, TEL34, TStageCircuit{350, 3000, std::nullopt, 470, 250, 25});

} // namespace

BENCHMARK_MAIN();
