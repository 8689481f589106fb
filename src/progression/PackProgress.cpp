#include "progression/PackProgress.h"

#include <cmath>

#include "board/ObjectLoader.h"
#include "engine/core/Strings.h"
#include "progression/NewPackController.h"
#include "progression/ProfileJournal.h"
#include "common/ScreenNames.h"

namespace tt {

const char* PackProgress::AfterWin() {
  ProfileJournal::Change step;
  step.Delete(kPendingKey);
  const bool counts = NewPackController::HasPackToUnlock();
  if (counts) step.SetInt(NewPackController::levelProgressUnlockPackKey, NewPackController::GetLevelProgressUnlockPack() + 1);
  ProfileJournal::Commit(step);
  if (!counts) return ScreenNames::Clear;
  return NewPackController::GetLevelProgressUnlockPack() >= NewPackController::LevelsToUnlockNewPack()
             ? ScreenNames::NewPackProgress
             : ScreenNames::Clear;
}

PackProgress::Fraction PackProgress::Progress() {
  const int p = NewPackController::GetLevelProgressUnlockPack();
  const int n = NewPackController::LevelsToUnlockNewPack();
  if (p <= 0 || n <= 0) return {};
  return {static_cast<float>(p - 1) / static_cast<float>(n), static_cast<float>(p) / static_cast<float>(n)};
}

std::string PackProgress::PercentText(float fraction) {
  // nearbyint rounds halves to even under the default rounding mode; the product is taken
  // in double so 0.125 x 100 is exactly the half it should be.
  return eng::Concat(static_cast<long>(std::nearbyint(static_cast<double>(fraction) * 100.0)), "%");
}

std::string PackProgress::UnlockIfDue(int levelIndex) {
  const int p = NewPackController::GetLevelProgressUnlockPack();
  const int n = NewPackController::LevelsToUnlockNewPack();
  if (!NewPackController::HasPackToUnlock() || p < n) return {};
  // Progress back to 0, one more pack, its unlock level: together, so a kill can neither
  // take the progress without the pack nor leave the progress to unlock the next one early.
  ProfileJournal::Change c;
  c.SetInt(NewPackController::levelProgressUnlockPackKey, 0)
      .SetInt(NewPackController::totalPackUnlockKey, NewPackController::GetTotalPackUnlocked() + 1)
      .SetInt(NewPackController::nearestLevelUnlockPackKey, levelIndex);
  if (!ProfileJournal::Commit(c)) return {};
  NewPackController::ReportIfOutOfPack();
  std::string pack = NewestPack();
  if (ObjectLoader* loader = ObjectLoader::I()) loader->UpDateTempPrefabs(pack);
  return pack;
}

std::string PackProgress::NewestPack() {
  const int u = NewPackController::GetTotalPackUnlocked();
  const auto& names = NewPackController::packNames;
  if (u <= 0) return {};
  return std::string(names[static_cast<size_t>(std::min<int>(u, static_cast<int>(names.size())) - 1)]);
}

}  // namespace tt
