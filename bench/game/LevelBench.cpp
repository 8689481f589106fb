// Looking up one level's parameters as a level start does: object count, base time, bonus
// time (one preferences read) and time offset, against the shipped built-in table. Target:
// at most 50 us per lookup once the table is loaded; the first lookup (reading and parsing
// the table) is measured separately.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/core/StaticState.h"
#include "engine/storage/Prefs.h"
#include "levels/LevelHelper.h"

namespace {

struct Profile {
  Profile() {
    dir = std::filesystem::temp_directory_path() / "tt-level-bench";
    std::filesystem::create_directories(dir);
    eng::Prefs::Open(dir);
  }
  ~Profile() {
    eng::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

void BM_LevelParameters(benchmark::State& state) {
  Profile profile;
  if (!eng::Resources::Exists("DefaultLevelData.json")) {
    state.SkipWithError("DefaultLevelData.json not found (set TT_ASSETS)");
    return;
  }
  int level = 1;
  for (auto _ : state) {
    const int count = tt::LevelHelper::GetObjectCountByLevel(level);
    const float time = tt::LevelHelper::GetTimeByLevel(level) + static_cast<float>(tt::LevelHelper::GetBonusTime()) +
                       static_cast<float>(tt::LevelHelper::GetTimeOffset(level));
    benchmark::DoNotOptimize(count);
    benchmark::DoNotOptimize(time);
    level = level % 500 + 1;
  }
}
BENCHMARK(BM_LevelParameters);

// The first lookup of a run: the built-in table is read and parsed.
void BM_FirstLookupLoadsTable(benchmark::State& state) {
  Profile profile;
  for (auto _ : state) {
    state.PauseTiming();
    eng::StaticState::ResetAll();
    eng::Prefs::Open(profile.dir);
    state.ResumeTiming();
    benchmark::DoNotOptimize(tt::LevelHelper::GetObjectCountByLevel(12));
  }
}
BENCHMARK(BM_FirstLookupLoadsTable)->Unit(benchmark::kMicrosecond);

}  // namespace
