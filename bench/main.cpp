/*
 * Runs the selected benchmarks, then releases the last render stage.
 */
#include "RenderStage.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed its own flags, so leftovers are unknown.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleaseRenderStage();
    return 0;
}
