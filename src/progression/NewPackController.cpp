/*
 * Tracks pack unlocking through three stored integers: packs unlocked, levels counted towards the
 * next one, and the level of the latest unlock. The methods change these values separately, so the
 * caller must combine the increase, the progress reset and OnPackUnlock itself.
 */
#include "progression/NewPackController.h"

#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"

namespace tt {

void NewPackController::UpdateNewPackForOldUser() {
  // An existing count is kept, so repeated calls do not lose unlocks.
  if (!eng::Prefs::HasKey(totalPackUnlockKey)) eng::Prefs::SetInt(totalPackUnlockKey, 0);
}

int NewPackController::GetTotalPackUnlocked() { return eng::Prefs::GetInt(totalPackUnlockKey, 0); }

void NewPackController::IncreaseTotalPackUnlocked() {
  eng::Prefs::SetInt(totalPackUnlockKey, GetTotalPackUnlocked() + 1);
  ReportIfOutOfPack();
}

void NewPackController::ReportIfOutOfPack() {
  if (!HasPackToUnlock() && GameData::Events().TrackEvent) GameData::Events().TrackEvent(kOutOfPackEvent);
}

int NewPackController::GetLevelProgressUnlockPack() { return eng::Prefs::GetInt(levelProgressUnlockPackKey, 0); }
void NewPackController::IncreaseLevelProgressUnlockPack() {
  eng::Prefs::SetInt(levelProgressUnlockPackKey, GetLevelProgressUnlockPack() + 1);
}
void NewPackController::ResetLevelProgressUnlockPack() { eng::Prefs::SetInt(levelProgressUnlockPackKey, 0); }

// The cost depends on packs already unlocked: the first takes 2 levels, the second 3, the third 5
// and the fourth 10.
int NewPackController::LevelsToUnlockNewPack() {
  const int u = GetTotalPackUnlocked();
  if (u <= 0) return 2;
  if (u == 1) return 3;
  if (u == 2) return 5;
  return u < 20 ? 10 : 20;
}

bool NewPackController::HasPackToUnlock() { return GetTotalPackUnlocked() < static_cast<int>(packNames.size()); }

void NewPackController::OnPackUnlock(int levelIndex) { eng::Prefs::SetInt(nearestLevelUnlockPackKey, levelIndex); }

bool NewPackController::NeedPackObjectInLevel(int levelIndex) {
  // The bound is inclusive: an unlock stored at index 20 still features its pack at index 30, but
  // not at 31.
  return levelIndex - eng::Prefs::GetInt(nearestLevelUnlockPackKey, -10) <= kFeaturedLevels;
}

}  // namespace tt
