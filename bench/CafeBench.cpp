// The whole first cafe at peak: every unlock bought, upgrades at level 3, customers arriving at the
// normal rate and a player walking the production round; after a minute of warm-up, ten minutes of
// play on the fixed step. Also the same cafe with four and ten times the walk-in lines, against one
// line and none, for what each customer adds. These run for minutes of game time: pick them with
// --benchmark_filter=Cafe. ORBIT_ALLOC_SITES=1 prints the call site of every allocation made while
// measuring.

#include "AllocCounter.h"
#include "CafeRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>

namespace {

bool Check(benchmark::State& state, const CafeFigures& f) {
    if (f.ok) return true;
    state.SkipWithError(f.error.c_str());
    return false;
}

void BM_FullCafeFrame(benchmark::State& state) {
    CafeOptions options;
    options.sites = alloc_counter::SitesWanted();
    CafeFigures f;
    for (auto _ : state) {
        f = RunCafe(options);
        if (!Check(state, f)) return;
    }
    state.counters["logic_ms_mean"] = f.logicMean;
    state.counters["logic_cpu_ms_mean"] = f.logicCpuMean;
    state.counters["logic_ms_p99"] = f.logicP99;
    state.counters["logic_ms_max"] = f.logicMax;
    state.counters["realtime_ratio"] = f.realtimeRatio;
    state.counters["allocs_per_frame"] = f.allocsPerFrame;
    state.counters["allocating_frames"] = f.allocatingFrames;
    state.counters["script_allocs_per_frame"] = f.scriptAllocsPerFrame;
    state.counters["frames"] = f.frames;
    state.counters["customers"] = f.customersMean;
    state.counters["unlocks_bought"] = f.unlocksBought;
    state.counters["unlocks"] = f.unlocks;
    state.counters["final_coins"] = f.finalCoins;
    // Printed whole: a counter shows only six digits of it.
    std::fprintf(stderr, "final state %08x, %d coins\n", static_cast<unsigned>(f.finalState), f.finalCoins);
    if (options.sites) alloc_counter::PrintSites(stderr);
}
BENCHMARK(BM_FullCafeFrame)->Iterations(1)->Unit(benchmark::kSecond);

// What the customers cost: the logic per frame with k lines less that with none, at 4 and 10 lines
// against 1. The share is small next to the rest of the frame, so each cafe is played five times
// and its least processor time per frame taken: what other programs do to the wall clock stays out.
void BM_CafeGrowth(benchmark::State& state) {
    constexpr int kRepeats = 5;
    struct Run {
        int lines;
        bool customers;
        CafeFigures figures;
        double cpuMs = 0;
    };
    Run runs[] = {{1, false, {}}, {1, true, {}}, {4, true, {}}, {10, true, {}}};
    for (auto _ : state) {
        // Round after round of all four, so that a spell of load on the machine falls on each alike.
        for (int i = 0; i < kRepeats; ++i) {
            for (Run& run : runs) {
                CafeOptions options;
                options.lines = run.lines;
                options.customers = run.customers;
                CafeFigures f = RunCafe(options);
                if (!Check(state, f)) return;
                if (i == 0 || f.logicCpuMean < run.cpuMs) run.cpuMs = f.logicCpuMean;
                run.figures = std::move(f);
            }
        }
    }
    const double none = runs[0].cpuMs;
    auto share = [none](const Run& r) { return r.cpuMs - none; };
    const double one = share(runs[1]);
    const double perCustomer = one / runs[1].figures.customersMean;
    state.counters["logic_ms_none"] = none;
    state.counters["customer_share_ms_1x"] = one;
    state.counters["customer_share_ms_4x"] = share(runs[2]);
    state.counters["customer_share_ms_10x"] = share(runs[3]);
    state.counters["customers_1x"] = runs[1].figures.customersMean;
    state.counters["customers_4x"] = runs[2].figures.customersMean;
    state.counters["customers_10x"] = runs[3].figures.customersMean;
    state.counters["cost_ratio_4x"] = share(runs[2]) / one;
    state.counters["cost_ratio_10x"] = share(runs[3]) / one;
    state.counters["per_customer_ratio_10x"] = share(runs[3]) / runs[3].figures.customersMean / perCustomer;
    state.counters["logic_ms_p99_10x"] = runs[3].figures.logicP99;
    state.counters["allocs_per_frame_10x"] = runs[3].figures.allocsPerFrame;
}
BENCHMARK(BM_CafeGrowth)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
