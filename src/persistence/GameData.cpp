/*
 * Implements the player profile as thin accessors over the preferences store. Bounded counters go
 * through GetBounded and AddBounded, which clamp on both read and write, and AddBounded also
 * commits ledger entries for the keys that ProfileLedger tracks. Other counters use the plain Get
 * and Add, and flags use Flag and SetFlag. The shared state in memory is the set of analytics
 * hooks and the list of keys already warned about; hooks are called after the related value is
 * stored.
 */
#include "persistence/GameData.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/Constant.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/storage/Prefs.h"
#include "persistence/ProfileLedger.h"

namespace tt {
namespace {

using eng::Prefs;

struct HookState {
  GameData::Hooks hooks;
  std::set<std::string, std::less<>> warned;  // keys already reported out of bounds
  void Reset() {
    hooks = {};
    warned.clear();
  }
};
// A function-local static is built on first use, so start-up code in other source files can reach
// the hooks whatever the initialisation order.
HookState& S() {
  static HookState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

// Starting stock for keys never written. The getter and the matching Increase method must pass the
// same default: for a new player, IncreaseHint(1) has to store 6, not 1.
constexpr int kDefaultHint = 5;
constexpr int kDefaultFreeze = 5;
constexpr int kDefaultMagnet = 3;
constexpr int kDefaultTimeBooster = 3;
constexpr int kDefaultLevelChestReward = 1;

int Get(const char* key, int def = 0) { return Prefs::GetInt(key, def); }
// Counters without a bound; 64-bit sum so an overflow wraps instead of being undefined.
void Add(const char* key, int amount, int def = 0) {
  Prefs::SetInt(key, static_cast<int>(int64_t{Prefs::GetInt(key, def)} + amount));
}

// A bounded counter: read as the nearest of 0 and `max` when the store holds a value outside.
int GetBounded(const char* key, int max, int def = 0) {
  const int stored = Prefs::GetInt(key, def);
  const int value = std::clamp(stored, 0, max);
  // insert reports true only the first time a key is added, which limits the warning to once per
  // key until Reset clears the set.
  if (value != stored && S().warned.insert(key).second)
    eng::Log::Warning(eng::Concat("profile: stored ", eng::Quoted(key), " ", stored, " is outside 0 to ", max,
                                  "; read as ", value));
  return value;
}
// Coins and boosters move together with their ledger totals, in one commit.
void AddBounded(const char* key, int amount, int max, int def = 0) {
  // Starts from the clamped value, so a damaged entry does not distort the sum: a stored -20 plus
  // 5 gives 5.
  const int before = GetBounded(key, max, def);
  // The sum is taken in 64 bits because a balance near a billion plus a large amount can exceed 32
  // bits before clamping.
  const int after = static_cast<int>(std::clamp<int64_t>(int64_t{before} + amount, 0, max));
  if (!ProfileLedger::Tracks(key)) {
    Prefs::SetInt(key, after);
    return;
  }
  std::vector<std::pair<std::string, int>> writes;
  // The ledger receives the clamped values, not the requested amount: spending 50 from 30 is
  // recorded as 30 to 0. The counter joins the same list, so SetInts writes everything together
  // and the totals cannot drift from the balance.
  ProfileLedger::Record(key, before, after, writes);
  writes.emplace_back(key, after);
  Prefs::SetInts(writes);
}
bool Flag(const char* key, bool def = false) { return Prefs::GetInt(key, def ? 1 : 0) == 1; }
void SetFlag(const char* key, bool on) { Prefs::SetInt(key, on ? 1 : 0); }

void Track(std::string_view name) {
  if (S().hooks.TrackEvent) S().hooks.TrackEvent(name);
}

}  // namespace

GameData::Hooks& GameData::Events() {
  (void)registered;
  return S().hooks;
}

int GameData::GetCurrentLevel() { return GetBounded(KEY_LEVEL, kMaxLevelIndex); }
void GameData::IncreaseLevel() {
  // The fail count is cleared in its own write before the level changes. At kMaxLevelIndex the
  // level stays put, but the fail count is still cleared.
  ResetLevelFailCount();
  AddBounded(KEY_LEVEL, 1, kMaxLevelIndex);
}
int GameData::GetLevelFailCount() { return GetBounded(keyLevelFailCount, kMaxLevelFailCount); }
void GameData::SetLevelFailCount(int value) {
  Prefs::SetInt(keyLevelFailCount, std::clamp(value, 0, kMaxLevelFailCount));
}
void GameData::IncreaseLevelFailCount() { AddBounded(keyLevelFailCount, 1, kMaxLevelFailCount); }
void GameData::ResetLevelFailCount() { Prefs::SetInt(keyLevelFailCount, 0); }
int GameData::GetCurrentStartIndex() { return GetBounded(KEY_START_INDEX, kMaxStartIndex); }
void GameData::IncreaseStartIndex(int amount) { AddBounded(KEY_START_INDEX, amount, kMaxStartIndex); }
// Works from its argument and does not read the store; an index of 99999 yields 99999 again. The
// addition is plain int, so pass an index within the profile's bounds.
int GameData::LevelAfter(int levelIndex) { return std::clamp(levelIndex + 1, 0, kMaxLevelIndex); }
int GameData::StartIndexAfter(int amount) {
  // Reads the current start index from the store, so call it before writing the new one, or the
  // amount is counted twice.
  return static_cast<int>(std::clamp<int64_t>(int64_t{GetCurrentStartIndex()} + amount, 0, kMaxStartIndex));
}

int GameData::GetGem() { return GetBounded(KEY_DIAMOND, kMaxAmount); }
void GameData::IncreaseGem(int amount, std::string_view spendOnItem) {
  // The balance is stored before a hook runs, so a hook that calls GetGem sees the new amount.
  // Hooks are given the requested amount even when the balance was clamped.
  AddBounded(KEY_DIAMOND, amount, kMaxAmount);
  auto& h = S().hooks;
  if (amount < 0) {
    // The hook test is nested, so a spend without a spend hook is not reported as an earn.
    if (h.SpendVirtualCurrency) h.SpendVirtualCurrency(-amount, kCoinCurrency, spendOnItem);
  } else if (h.EarnVirtualCurrency) {
    h.EarnVirtualCurrency(amount, kCoinCurrency);
  }
}

int GameData::GetHint() { return GetBounded(KEY_HINT, kMaxAmount, kDefaultHint); }
void GameData::IncreaseHint(int amount) { AddBounded(KEY_HINT, amount, kMaxAmount, kDefaultHint); }
int GameData::GetFreeze() { return GetBounded(KEY_FREEZE, kMaxAmount, kDefaultFreeze); }
void GameData::IncreaseFreeze(int amount) { AddBounded(KEY_FREEZE, amount, kMaxAmount, kDefaultFreeze); }
int GameData::GetMagnet() { return GetBounded(KEY_MAGNET, kMaxAmount, kDefaultMagnet); }
void GameData::IncreaseMagnet(int amount) { AddBounded(KEY_MAGNET, amount, kMaxAmount, kDefaultMagnet); }
int GameData::GetTimeBooster() { return GetBounded(KEY_TIME_BOOSTER, kMaxAmount, kDefaultTimeBooster); }
void GameData::IncreaseExtraTime(int amount) {
  AddBounded(KEY_TIME_BOOSTER, amount, kMaxAmount, kDefaultTimeBooster);
}

int GameData::GetLevelChestRewardNext() { return Get(KEY_LEVEL_CHEST_REWARD, kDefaultLevelChestReward); }
void GameData::OnClaimLevelChest() {
  // The next chest is computed from the current level, not by adding one to the old value, so
  // passing several chests before claiming skips ahead. With an interval of 10, level index 24 is
  // level number 25 and gives 25 / 10 + 1 = 3.
  Prefs::SetInt(KEY_LEVEL_CHEST_REWARD, (GetCurrentLevel() + 1) / Constant::LEVEL_CHEST_REWARD_TIME + 1);
  const int claims = Get(KEY_CLAIM_LEVEL_CHEST_TIME) + 1;
  Prefs::SetInt(KEY_CLAIM_LEVEL_CHEST_TIME, claims);
  // Reports claims 2, 4, 6, 8 and 10 only; the count becomes part of the event name, as in
  // "ua_claim_level_chest_4".
  if (claims >= 2 && claims <= 10 && claims % 2 == 0) Track(eng::Concat(kClaimLevelChestEvent, claims));
}
int GameData::GetStarChestProgress() { return Get(KEY_STAR_CHEST_PROGRESS); }
void GameData::IncreaseStarChestProgress(int amount) {
  // Progress past the cap is dropped, not carried over to the next chest.
  Prefs::SetInt(KEY_STAR_CHEST_PROGRESS, std::min(GetStarChestProgress() + amount, Constant::STAR_CHEST_REWARD_TIME));
}
void GameData::ResetStarChestProgress() {
  Prefs::SetInt(KEY_STAR_CHEST_PROGRESS, 0);
  // Resetting also counts as a claim, so call this only when a chest is taken; claims 4, 8, 12, 16
  // and 20 are reported.
  const int claims = Get(KEY_CLAIM_STAR_CHEST_TIME) + 1;
  Prefs::SetInt(KEY_CLAIM_STAR_CHEST_TIME, claims);
  if (claims >= 4 && claims <= 20 && claims % 4 == 0) Track(eng::Concat(kClaimStarChestEvent, claims));
}

void GameData::SaveUsedToUsedHint() { SetFlag(KEY_USED_HINT, true); }
bool GameData::UsedToUseHint() { return Flag(KEY_USED_HINT); }
void GameData::SaveUsedTouseFreeze() { SetFlag(KEY_USED_FREEZE, true); }
bool GameData::UsedToUseFreeze() { return Flag(KEY_USED_FREEZE); }

int GameData::GetSpendCredits() { return Get(KEY_SPEND_CREDITS); }
void GameData::SetSpendCredits(int value) { Prefs::SetInt(KEY_SPEND_CREDITS, value); }
void GameData::AddSpendCredits(int amount) { Add(KEY_SPEND_CREDITS, amount); }
// Kept in the store so that a caller can send the event once across restarts. The comparison with
// kSpendCreditsMilestone is left to that caller.
bool GameData::DidTrackFacebookSpendCredits() { return Flag(KEY_DID_TRACK_SPEND_CREDITS); }
void GameData::SetTrackFacebookSpendCredits() { SetFlag(KEY_DID_TRACK_SPEND_CREDITS, true); }

int GameData::GetSessions() { return Get(KEY_SESSION); }
void GameData::IncreaseSession() {
  // Counted before the hook runs, so the first session is reported as 1.
  Add(KEY_SESSION, 1);
  if (S().hooks.LogSession) S().hooks.LogSession(GetSessions());
}

// Sound and vibration default to on, so a player who never opened the settings has both.
bool GameData::GetIsSound() { return Flag(KEY_SOUND, true); }
void GameData::SetIsSound(bool isOn) { SetFlag(KEY_SOUND, isOn); }
bool GameData::GetIsVibrate() { return Flag(KEY_VIBRATE, true); }
void GameData::SetIsViBrate(bool isOn) { SetFlag(KEY_VIBRATE, isOn); }
bool GameData::IsLoginedLB() { return Flag(KEY_IS_LOGIN_LB); }
void GameData::LoginLB() { SetFlag(KEY_IS_LOGIN_LB, true); }
void GameData::NotLoginLB() { SetFlag(KEY_IS_LOGIN_LB, false); }

// An empty text under the key counts as no save, so callers need not handle restoring from
// nothing.
bool GameData::HasSaveGame() { return Prefs::HasKey(KEY_GAME_DATA) && !Prefs::GetString(KEY_GAME_DATA).empty(); }
std::string GameData::GetGameData() { return Prefs::GetString(KEY_GAME_DATA); }
void GameData::SaveGame(std::string_view gameData) { Prefs::SetString(KEY_GAME_DATA, gameData); }
void GameData::ClearSaveGame() { Prefs::DeleteKey(KEY_GAME_DATA); }

}  // namespace tt
