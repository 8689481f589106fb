#pragma once
// LevelHelper: a level's object count (groups of three identical objects) and its clock
// time, from three layered sources: the remote level table (remote value "CustomLevel"),
// the built-in table (resource "DefaultLevelData"), then fixed fall-backs (48 groups,
// 600 s). The first source with a positive answer wins; count and time fall back
// independently. Operations take the level index (0 = tutorial); the tables are keyed by the
// level number (index + 1).
//
//   int count = tt::LevelHelper::ReducedObjectCount(tt::LevelHelper::GetObjectCountByLevel(i), reduction);
//   float time = tt::LevelHelper::GetTimeByLevel(i) + tt::LevelHelper::GetBonusTime() + tt::LevelHelper::GetTimeOffset(i);
//
// Each table is read at most once per run, on the first lookup that needs it; a remote value
// that arrives later is used from the next run. A table that does not parse (see CustomLevel),
// or that holds a count above kMaxObjectCount or a time above kMaxTime, is absent for the run
// (with a warning); entries of 0 or less still mean "ask the next source". Main thread only.
#include <array>
#include <memory>

#include "levels/CustomLevel.h"

namespace tt {

class LevelHelper {
 public:
  static constexpr const char* DefaultLevelDataFilePath = "DefaultLevelData";
  static constexpr int kTutorialObjectCount = 6;
  static constexpr float kTutorialTime = 10000.f;
  static constexpr int kFallbackObjectCount = 48;
  static constexpr int kFallbackTime = 600;
  // The largest entries a table may hold: triples per level (the play area holds far fewer)
  // and clock seconds (ten hours).
  static constexpr int kMaxObjectCount = 300;
  static constexpr int kMaxTime = 36000;
  // Seconds added to the clock, cycling per level index (index 1 takes the first entry).
  static constexpr std::array<int, 18> _timeOffset = {5, -10, 7, -10, 15, 8, -20, 10, -11, 17, -7, 19, -8, -12, 6, 9, -11, 10};

  static int GetObjectCountByLevel(int level);
  static float GetTimeByLevel(int level);
  // (fail count / minLevelFailCount) x bonusTime, 0 when bonusTime < 0 or the divisor is 0.
  static int GetBonusTime();
  static int GetTimeOffset(int level);
  static int GetDefaultObjectCountByLevel(int level);
  static float GetTimeDefaultByLevel(int level);
  static void LoadRemoteCustomLevelDataIfNeed();
  static void LoadDefaultLevelDataIfNeed();

  // The restart reduction applied to a count: count - reduction when 1 <= reduction < count,
  // else the count unchanged.
  static int ReducedObjectCount(int count, int reduction);

  // The loaded tables (null when absent or not loaded yet) and whether each was attempted.
  static const CustomLevel* CustomLevelData();
  static bool CustomLevelDataLoaded();
  static const CustomLevel* DefaultLevelData();
  static bool DefaultLevelDataLoaded();
};

}  // namespace tt
