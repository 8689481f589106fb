#pragma once
// NewPackController: the unlock state of the object packs, kept in the preferences store.
// The base pack "Pack00" is always there; the fourteen others unlock one after another as
// levels are cleared. For ten level indexes after an unlock, the newest pack's objects are
// featured first in every level.
//
//   int u = NewPackController::GetTotalPackUnlocked();   // packs unlocked so far, 0..14
//   if (NewPackController::NeedPackObjectInLevel(level)) ...
#include <array>
#include <string_view>

namespace tt {

class NewPackController {
 public:
  static constexpr std::array<std::string_view, 14> packNames = {
      "Pack01", "Pack02", "Pack03", "Pack04", "Pack05", "Pack06", "Pack07",
      "Pack08", "Pack09", "Pack10", "Pack11", "Pack12", "Pack13", "Pack14"};
  static constexpr const char* totalPackUnlockKey = "totalPack";
  static constexpr const char* levelProgressUnlockPackKey = "levelProgressUnlockPack";
  static constexpr const char* nearestLevelUnlockPackKey = "NearestLevelUnlockPack";
  static constexpr int kFeaturedLevels = 10;
  // Analytics event sent (through GameData::Events) when the last pack unlocks.
  static constexpr const char* kOutOfPackEvent = "OutOfPack";

  // Writes "totalPack" = 0 when the key is absent.
  static void UpdateNewPackForOldUser();
  static int GetTotalPackUnlocked();
  static void IncreaseTotalPackUnlocked();
  // Reports "OutOfPack" when no pack is left to unlock (after an unlock).
  static void ReportIfOutOfPack();
  static int GetLevelProgressUnlockPack();
  static void IncreaseLevelProgressUnlockPack();
  static void ResetLevelProgressUnlockPack();
  static int LevelsToUnlockNewPack();
  static bool HasPackToUnlock();
  static void OnPackUnlock(int levelIndex);
  static bool NeedPackObjectInLevel(int levelIndex);
};

}  // namespace tt
