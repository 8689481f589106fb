/*
 * Answers how many objects and how much time a level gets, and computes the bonus time, time
 * offset and reduced count. A level index becomes a number one higher, and the first level has
 * fixed tutorial values. Later levels ask the remote table, then the default table, then fall back
 * to a constant. Each table is loaded on the first question that needs it and kept in shared
 * static state until the registered reset.
 */
#include "levels/LevelHelper.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "levels/RemoteConfigMgr.h"
#include "persistence/GameData.h"

namespace tt {
namespace {

struct HelperState {
  std::unique_ptr<CustomLevel> customLevelData;
  bool customLevelDataLoaded = false;
  std::unique_ptr<CustomLevel> defaultLevelData;
  bool defaultLevelDataLoaded = false;
  // Frees both tables and clears both flags, so the next question loads again. Pointers obtained
  // from CustomLevelData or DefaultLevelData dangle afterwards.
  void Reset() { *this = HelperState{}; }
};
HelperState& S() {
  static HelperState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

// Level number for an index; the largest index has no number above it, so it is capped.
int LevelNumber(int index) { return index == INT_MAX ? INT_MAX : index + 1; }

// Why a rule (or one below it) holds an entry no designer means; empty when none does. The
// tree is at most CustomLevel::kMaxDepth deep.
std::string OutOfBounds(const CustomLevel& rule) {
  // Only the upper bound is checked. Entries of zero or less pass, and the getters treat them as
  // no answer.
  for (const int count : rule.ObjectCounts)
    if (count > LevelHelper::kMaxObjectCount)
      return eng::Concat("count ", count, " is above ", LevelHelper::kMaxObjectCount);
  for (const int time : rule.ArrayTimes)
    if (time > LevelHelper::kMaxTime) return eng::Concat("time ", time, " is above ", LevelHelper::kMaxTime);
  for (const auto& child : rule.subCustomLevels)
    if (std::string why = OutOfBounds(*child); !why.empty()) return why;
  return "";
}

std::unique_ptr<CustomLevel> LoadTable(const std::string& text, const char* sourceName) {
  // No text means no table was supplied, so this is the one null result without a warning.
  if (text.empty()) return nullptr;
  std::string why;
  auto table = CustomLevel::FromText(text, &why);
  // When parsing failed, the short circuit leaves FromText's reason in `why` for the warning.
  if (table && !(why = OutOfBounds(*table)).empty()) table.reset();
  if (!table) eng::Log::Warning(eng::Concat("level table ", sourceName, " not used: ", why));
  return table;
}

int CountFrom(const CustomLevel* table, int n) { return table ? table->GetCustomLevel(n).GetObjectCountByLevel(n) : -1; }
int TimeFrom(const CustomLevel* table, int n) { return table ? table->GetCustomLevel(n).GetTimeByLevel(n) : -1; }

}  // namespace

void LevelHelper::LoadRemoteCustomLevelDataIfNeed() {
  (void)registered;
  auto& s = S();
  if (s.customLevelDataLoaded) return;
  // Set before loading, so a missing or rejected table is not read and warned about on every
  // question. The remote text must be in place before the first question, since later changes go
  // unseen until a reset.
  s.customLevelDataLoaded = true;
  s.customLevelData = LoadTable(RemoteConfigMgr::customLevel, RemoteConfigMgr::CUSTOM_LEVEL);
}

void LevelHelper::LoadDefaultLevelDataIfNeed() {
  auto& s = S();
  if (s.defaultLevelDataLoaded) return;
  s.defaultLevelDataLoaded = true;
  // Resources are named without their extension, as the designer writes them.
  const std::string name = DefaultLevelDataFilePath;
  auto text = eng::Resources::ReadText(name + ".json");
  if (!text) text = eng::Resources::ReadText(name);
  if (!text) {
    eng::Log::Warning(eng::Concat("level table ", name, " is missing"));
    return;
  }
  s.defaultLevelData = LoadTable(*text, DefaultLevelDataFilePath);
}

int LevelHelper::GetObjectCountByLevel(int level) {
  const int n = LevelNumber(level);
  if (n < 2) return kTutorialObjectCount;
  LoadRemoteCustomLevelDataIfNeed();
  // A missing table and an empty list both arrive as -1. Count and time fall back separately, so a
  // level can take its count from the remote table and its time from the default one.
  if (const int count = CountFrom(S().customLevelData.get(), n); count > 0) return count;
  return GetDefaultObjectCountByLevel(level);
}

// Has no tutorial case of its own: called directly with index 0, it asks the default table about
// level 1.
int LevelHelper::GetDefaultObjectCountByLevel(int level) {
  LoadDefaultLevelDataIfNeed();
  const int count = CountFrom(S().defaultLevelData.get(), LevelNumber(level));
  return count > 0 ? count : kFallbackObjectCount;
}

float LevelHelper::GetTimeByLevel(int level) {
  const int n = LevelNumber(level);
  if (n < 2) return kTutorialTime;
  LoadRemoteCustomLevelDataIfNeed();
  if (const int time = TimeFrom(S().customLevelData.get(), n); time > 0) return static_cast<float>(time);
  return GetTimeDefaultByLevel(level);
}

float LevelHelper::GetTimeDefaultByLevel(int level) {
  LoadDefaultLevelDataIfNeed();
  const int time = TimeFrom(S().defaultLevelData.get(), LevelNumber(level));
  return static_cast<float>(time > 0 ? time : kFallbackTime);
}

int LevelHelper::GetBonusTime() {
  const int bonus = RemoteConfigMgr::bonusTime;
  const int every = RemoteConfigMgr::minLevelFailCount;
  // A zero interval would divide by zero below.
  if (bonus < 0 || every == 0) return 0;
  // 64 bits: a large fail count times a large bonus must not wrap; the clock is capped.
  const int64_t steps = int64_t{GameData::GetLevelFailCount()} / every;
  const int64_t total = steps * bonus;
  return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

int LevelHelper::GetTimeOffset(int level) {
  // Levels 0 and 1 and negative ones all take the first entry. The offsets repeat after the last
  // one, which needs a non-empty _timeOffset.
  const int64_t i = std::max<int64_t>(int64_t{level} - 1, 0);
  return _timeOffset[static_cast<size_t>(i % static_cast<int64_t>(_timeOffset.size()))];
}

int LevelHelper::ReducedObjectCount(int count, int reduction) {
  // A reduction that would leave nothing is ignored whole: 10 less 4 gives 6, but 10 less 10 stays
  // 10.
  return reduction >= 1 && reduction < count ? count - reduction : count;
}

// These accessors never trigger a load. Null with the loaded flag set means loading was tried and
// gave no table.
const CustomLevel* LevelHelper::CustomLevelData() { return S().customLevelData.get(); }
bool LevelHelper::CustomLevelDataLoaded() { return S().customLevelDataLoaded; }
const CustomLevel* LevelHelper::DefaultLevelData() { return S().defaultLevelData.get(); }
bool LevelHelper::DefaultLevelDataLoaded() { return S().defaultLevelDataLoaded; }

}  // namespace tt
