#pragma once

#include <benchmark/benchmark.h>

/// Runs the benchmarks registered in this executable, reading Google Benchmark's options from
/// the command line. The Qt application object must exist already (built from the same argc,
/// argv); the result is main's exit code.
inline int kRunBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
