// The benchmarks' main: Google Benchmark's own, then every worker thread a benchmarked scene
// started (service start-up, remote values, web requests) is stopped and joined before the
// process's static state goes.
#include <benchmark/benchmark.h>

#include "engine/core/Workers.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  eng::Workers::StopAll();
  return 0;
}
