// The parametric search on a full-scale synthetic pack (24,230 designators, 3,188 ratings
// rows, 5,198 short data rows): static, dynamic and combined criteria, a restriction alone,
// and a query that lists every tube with ratings, so that building result rows shows too.
#include "RandomPack.h"

#include "Loader.h"
#include "ParamMatch.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace datapack;
using namespace paramsearch;

const TDataPack& Loaded() {
    static const std::unique_ptr<TDataPack> pack = [] {
        auto p = std::make_unique<TDataPack>();
        if (const TLoadResult r = LoadDataPack(*p, fixtures::FullScalePack(1)); !r.Ok)
            throw std::runtime_error(r.Message);
        return p;
    }();
    return *pack;
}

void Set(TQuery& q, int slot, const char* style, const char* value) {
    q.Criteria[static_cast<std::size_t>(slot)] = {style, value};
}

constexpr int Vh = 0, PaMax = 4, Ra = 10, S = 11, Mu = 12;

void RunQuery(benchmark::State& state, const TQuery& query) {
    const TDataPack& pack = Loaded();
    // The hooks the form installs: hand over every 100 designators, progress every 250.
    TSearchHooks hooks;
    int found = 0;
    hooks.Yield = [](int, TQuery&) { return true; };
    hooks.Progress = [](int d) { benchmark::DoNotOptimize(d); };
    hooks.Found = [&](const TQueryResult& row) {
        ++found;
        benchmark::DoNotOptimize(row.Cells.data());
    };
    for (auto _ : state) {
        found = 0;
        RunSearch(pack, query, hooks);
    }
    state.counters["found"] = found;
    state.counters["designators"] = pack.Designators.Count;
}

void BM_SearchStatic(benchmark::State& state) {
    TQuery q;
    Set(q, Vh, "~", "6.3");
    Set(q, PaMax, ">", "1");
    RunQuery(state, q);
}
BENCHMARK(BM_SearchStatic)->Unit(benchmark::kMillisecond);

void BM_SearchDynamic(benchmark::State& state) {
    TQuery q;
    Set(q, S, ">", "1");
    Set(q, Mu, "~", "20");
    q.ToleranceText = "50";
    RunQuery(state, q);
}
BENCHMARK(BM_SearchDynamic)->Unit(benchmark::kMillisecond);

void BM_SearchStaticAndDynamic(benchmark::State& state) {
    TQuery q;
    Set(q, Vh, "~", "6.3");
    Set(q, Ra, "<", "100000");
    Set(q, Mu, ">", "5");
    q.BlankOK = true;
    RunQuery(state, q);
}
BENCHMARK(BM_SearchStaticAndDynamic)->Unit(benchmark::kMillisecond);

void BM_SearchBasingOnly(benchmark::State& state) {
    TQuery q;
    q.Restriction = TRestriction::Basing;
    q.BasingText = Loaded().Basings.BaseNames[0];
    RunQuery(state, q);
}
BENCHMARK(BM_SearchBasingOnly)->Unit(benchmark::kMillisecond);

// Every tube with a ratings row passes: the most result rows a static search can build.
void BM_SearchListingAllRated(benchmark::State& state) {
    TQuery q;
    Set(q, Vh, ">", "-1000000");
    q.BlankOK = true;
    RunQuery(state, q);
}
BENCHMARK(BM_SearchListingAllRated)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
