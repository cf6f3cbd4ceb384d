// The data pack core on a full-scale synthetic pack: the start-up load against its
// checksum floor, and what one shown tube and one filter list fill cost.
#include "RandomPack.h"

#include "Compare.h"
#include "FileIO.h"
#include "Loader.h"
#include "TubeDisplay.h"
#include "TubeQueries.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

using namespace datapack;

// BENCH_PACK=FILE measures that pack (the shipped one, say) instead of the synthetic one.
const TBytes& Pack() {
    static const TBytes bytes = []() -> TBytes {
        if (const char* file = std::getenv("BENCH_PACK")) return ReadFileBytes(file, INT32_MAX);
        return fixtures::FullScalePack(1);
    }();
    return bytes;
}

const TDataPack& Loaded() {
    static const std::unique_ptr<TDataPack> pack = [] {
        auto p = std::make_unique<TDataPack>();
        if (const TLoadResult r = LoadDataPack(*p, Pack()); !r.Ok) throw std::runtime_error(r.Message);
        return p;
    }();
    return *pack;
}

// The last designator in table order: the slowest for a scan from the front.
std::string LateDesignator() { return Loaded().Designators.DesignatorName(Loaded().Designators.Count - 1); }

// A tube late in the table that has every kind of data, so that every query does real work.
std::string RichDesignator() {
    const TDataPack& p = Loaded();
    for (int32_t i = p.Designators.Count - 1; i >= 0; --i) {
        const int32_t code = p.Designators.Entries[static_cast<std::size_t>(i)].DesCode;
        if (p.Designators.BasingName(i).empty()) continue;
        if (RatingRowsOf(p, code).empty() || ShortRowsOf(p, code).empty() || SubstitutesOf(p, code).empty()) continue;
        if (SheetRowsOf(p, code).Rows.size() < 2) continue;
        return p.Designators.DesignatorName(i);
    }
    throw std::runtime_error("no tube with every kind of data");
}

void BM_LoadDataPack(benchmark::State& state) {
    const TBytes& bytes = Pack();
    for (auto _ : state) {
        TDataPack p;
        const TLoadResult r = LoadDataPack(p, bytes);
        if (!r.Ok) state.SkipWithError(r.Message.c_str());
        benchmark::DoNotOptimize(p.Designators.Count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadDataPack)->Unit(benchmark::kMillisecond);

// The floor: no load can be faster than reading every byte once for the checksum.
void BM_ChecksumFloor(benchmark::State& state) {
    const TBytes& bytes = Pack();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeChecksum(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ChecksumFloor)->Unit(benchmark::kMillisecond);

void BM_IndexOfDesignatorLate(benchmark::State& state) {
    const TDataPack& p = Loaded();
    const std::string d = LateDesignator();
    state.SetLabel(d);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.Designators.IndexOfDesignator(d));
}
BENCHMARK(BM_IndexOfDesignatorLate)->Unit(benchmark::kMicrosecond);

// Everything ShowTube gathers: entry, basing and pins, substitutes, both row tables
// with Mu, data sheet links of the tube and its close substitutes.
void BM_GatherTube(benchmark::State& state) {
    const TDataPack& p = Loaded();
    const std::string d = RichDesignator();
    state.SetLabel(d);
    for (auto _ : state)
        benchmark::DoNotOptimize(GatherTube(p, d));
}
BENCHMARK(BM_GatherTube)->Unit(benchmark::kMicrosecond);

// What the window's ShowTube asks of the query layer, for the rich tube and for the tube with
// the most substitutes (each listed substitute gets its check).
void BM_TubeDisplay(benchmark::State& state, bool mostSubstitutes) {
    const TDataPack& p = Loaded();
    std::string d = RichDesignator();
    if (mostSubstitutes) {
        std::size_t most = 0;
        for (int32_t i = 0; i < p.Designators.Count; ++i) {
            const std::size_t n = SubstitutesOf(p, p.Designators.Entries[static_cast<std::size_t>(i)].DesCode).size();
            if (n > most) most = n, d = p.Designators.DesignatorName(i);
        }
    }
    state.SetLabel(d);
    std::size_t substitutes = 0;
    for (auto _ : state) {
        const query::TTubeDisplay v = query::TubeDisplay(p, d);
        substitutes = v.Substitutes.size();
        benchmark::DoNotOptimize(v.Entry);
    }
    state.counters["substitutes"] = static_cast<double>(substitutes);
}
BENCHMARK_CAPTURE(BM_TubeDisplay, rich_tube, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TubeDisplay, most_substitutes, true)->Unit(benchmark::kMicrosecond);

// One substitute check as the compare window and the Substitutes tab run it: the late rich tube
// against its substitute with the most data, both looked up by designator.
void BM_CompareTubes(benchmark::State& state) {
    const TDataPack& p = Loaded();
    const std::string a = RichDesignator();
    std::string b;
    std::size_t bestRows = 0;
    for (const TSubstituteRow& s : SubstitutesOf(p, *DesignatorCode(p, a))) {
        const int32_t code = *DesignatorCode(p, s.Designator);
        const std::size_t rows = RatingRowsOf(p, code).size() + ShortRowsOf(p, code).size();
        if (b.empty() || rows > bestRows) b = s.Designator, bestRows = rows;
    }
    state.SetLabel(a + " / " + b);
    std::size_t differences = 0;
    for (auto _ : state) {
        const TComparison c = CompareTubes(p, a, b);
        differences = c.Differences.size();
        benchmark::DoNotOptimize(c.Verdict);
    }
    state.counters["differences"] = static_cast<double>(differences);
}
BENCHMARK(BM_CompareTubes)->Unit(benchmark::kMicrosecond);

void BM_FilterDesignators(benchmark::State& state, const char* key) {
    const TDataPack& p = Loaded();
    std::size_t n = 0;
    for (auto _ : state) {
        const auto list = FilterDesignators(p, key);
        n = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["designators"] = static_cast<double>(n);
}
BENCHMARK_CAPTURE(BM_FilterDesignators, empty_key, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterDesignators, key_6, "6")->Unit(benchmark::kMillisecond);

// One keystroke in the Find dialog: the count of what the search would list and the first
// MaxCompletions designators for the drop-down.
void BM_MatchDesignators(benchmark::State& state, const char* key) {
    const TDataPack& p = Loaded();
    std::size_t n = 0;
    for (auto _ : state) {
        const TDesignatorMatches m = MatchDesignators(p, key, MaxCompletions);
        n = m.Count;
        benchmark::DoNotOptimize(m.First.data());
    }
    state.counters["matches"] = static_cast<double>(n);
}
BENCHMARK_CAPTURE(BM_MatchDesignators, empty_key, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchDesignators, key_6, "6")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MatchDesignators, key_6SN, "6SN")->Unit(benchmark::kMillisecond);

void BM_DecodeLargestDiagram(benchmark::State& state) {
    const TDataPack& p = Loaded();
    std::string name;
    int area = -1;
    for (const TBitmapRecord& r : ListBitmaps(p.BitmapStore))
        if (r.Width * r.Height > area) {
            area = r.Width * r.Height;
            name = r.Name;
        }
    state.SetLabel(name);
    TMonoBitmap target;
    for (auto _ : state) {
        p.DecodeBitmap(name, target);
        benchmark::DoNotOptimize(target.Bits.data());
    }
}
BENCHMARK(BM_DecodeLargestDiagram)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
