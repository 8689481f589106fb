/*
 * Moves a won level's stars from a pending record into the star chest's progress through journal
 * changes. AddToWin only extends the caller's change, which the caller commits, whereas Bank
 * commits the change itself.
 */
#include "progression/WonStars.h"

#include <algorithm>

#include "common/Constant.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "progression/PackProgress.h"

namespace tt {
namespace {

using eng::Prefs;

// A level's stars, whatever a damaged record says: never more than the chest holds.
int Clamped(int stars) { return std::clamp(stars, 0, Constant::STAR_CHEST_REWARD_TIME); }

// Gives a new absolute total, as the journal needs. A negative amount adds nothing, and the sum
// stops at a full chest.
int CappedProgress(int amount) {
  return std::min(GameData::GetStarChestProgress() + std::max(amount, 0), Constant::STAR_CHEST_REWARD_TIME);
}

}  // namespace

void WonStars::AddToWin(ProfileJournal::Change& win, int stars) {
  // Pending() still reads the earlier win's stars here, because the new value below is only queued
  // until the change is committed.
  if (Prefs::HasKey(kPendingKey)) win.SetInt(GameData::KEY_STAR_CHEST_PROGRESS, CappedProgress(Pending()));
  win.SetInt(kPendingKey, Clamped(stars)).SetInt(PackProgress::kPendingKey, 1);
}

void WonStars::Update(int stars) {
  if (Prefs::HasKey(kPendingKey) && Pending() != Clamped(stars)) Prefs::SetInt(kPendingKey, Clamped(stars));
}

int WonStars::Pending() { return Clamped(Prefs::GetInt(kPendingKey, 0)); }

bool WonStars::Bank(int amount, ProfileJournal::Change& claim) {
  claim.SetInt(GameData::KEY_STAR_CHEST_PROGRESS, CappedProgress(amount)).Delete(kPendingKey);
  return ProfileJournal::Commit(claim);
}

bool WonStars::Bank(int amount) {
  ProfileJournal::Change claim;
  return Bank(amount, claim);
}

void WonStars::Recover() {
  if (Prefs::HasKey(kPendingKey)) {
    eng::Log::Warning("stars: banking a won level's stars left unclaimed by the last exit");
    Bank(Pending());
  }
  // Tested separately because either pending record can remain without the other. The popup name
  // AfterWin returns is not used.
  if (Prefs::HasKey(PackProgress::kPendingKey)) PackProgress::AfterWin();
}

}  // namespace tt
