// Preferences store: one committed write and one read, on a store with a profile's worth of
// keys. Target: a write <= 200 us.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Strings.h"
#include "engine/storage/Prefs.h"

namespace fs = std::filesystem;

namespace {

// A fresh store in a temporary folder with 50 keys, removed when the benchmark ends.
class TempStore {
 public:
  TempStore() {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / eng::Concat("tt-bench-prefs-", rd(), rd());
    fs::create_directories(dir_);
    eng::Prefs::Open(dir_);
    for (int i = 0; i < 50; ++i) eng::Prefs::SetInt(eng::Concat("key", i), i);
  }
  ~TempStore() {
    eng::Prefs::Close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;

 private:
  fs::path dir_;
};

void BM_PrefsSetInt(benchmark::State& state) {
  TempStore store;
  int v = 0;
  for (auto _ : state) benchmark::DoNotOptimize(eng::Prefs::SetInt("diamond", ++v));
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

// The level snapshot: a few kilobytes of JSON under one key.
void BM_PrefsSetString4K(benchmark::State& state) {
  TempStore store;
  std::string snapshot(4096, 'x');
  int v = 0;
  for (auto _ : state) {
    snapshot[static_cast<size_t>(v++ % 4096)] ^= 1;
    benchmark::DoNotOptimize(eng::Prefs::SetString("gameData", snapshot));
  }
}
BENCHMARK(BM_PrefsSetString4K)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
  TempStore store;
  for (auto _ : state) benchmark::DoNotOptimize(eng::Prefs::GetInt("key25", -1));
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
