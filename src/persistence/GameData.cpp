#include "persistence/GameData.h"

#include <algorithm>
#include <cstdint>

#include "common/Constant.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/storage/Prefs.h"

namespace tt {
namespace {

using eng::Prefs;

struct HookState {
  GameData::Hooks hooks;
  void Reset() { hooks = {}; }
};
HookState& S() {
  static HookState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

constexpr int kDefaultHint = 5;
constexpr int kDefaultFreeze = 5;
constexpr int kDefaultMagnet = 3;
constexpr int kDefaultTimeBooster = 3;
constexpr int kDefaultLevelChestReward = 1;

int Get(const char* key, int def = 0) { return Prefs::GetInt(key, def); }
// Unbounded by design (callers check balances); 64-bit sum so an overflow wraps instead of
// being undefined.
void Add(const char* key, int amount, int def = 0) {
  Prefs::SetInt(key, static_cast<int>(int64_t{Prefs::GetInt(key, def)} + amount));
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

int GameData::GetCurrentLevel() { return Get(KEY_LEVEL); }
void GameData::IncreaseLevel() {
  ResetLevelFailCount();
  Add(KEY_LEVEL, 1);
}
int GameData::GetLevelFailCount() { return Get(keyLevelFailCount); }
void GameData::SetLevelFailCount(int value) { Prefs::SetInt(keyLevelFailCount, value); }
void GameData::IncreaseLevelFailCount() { Add(keyLevelFailCount, 1); }
void GameData::ResetLevelFailCount() { Prefs::SetInt(keyLevelFailCount, 0); }
int GameData::GetCurrentStartIndex() { return Get(KEY_START_INDEX); }
void GameData::IncreaseStartIndex(int amount) { Add(KEY_START_INDEX, amount); }

int GameData::GetGem() { return Get(KEY_DIAMOND); }
void GameData::IncreaseGem(int amount, std::string_view spendOnItem) {
  Add(KEY_DIAMOND, amount);
  auto& h = S().hooks;
  if (amount < 0) {
    if (h.SpendVirtualCurrency) h.SpendVirtualCurrency(-amount, kCoinCurrency, spendOnItem);
  } else if (h.EarnVirtualCurrency) {
    h.EarnVirtualCurrency(amount, kCoinCurrency);
  }
}

int GameData::GetHint() { return Get(KEY_HINT, kDefaultHint); }
void GameData::IncreaseHint(int amount) { Add(KEY_HINT, amount, kDefaultHint); }
int GameData::GetFreeze() { return Get(KEY_FREEZE, kDefaultFreeze); }
void GameData::IncreaseFreeze(int amount) { Add(KEY_FREEZE, amount, kDefaultFreeze); }
int GameData::GetMagnet() { return Get(KEY_MAGNET, kDefaultMagnet); }
void GameData::IncreaseMagnet(int amount) { Add(KEY_MAGNET, amount, kDefaultMagnet); }
int GameData::GetTimeBooster() { return Get(KEY_TIME_BOOSTER, kDefaultTimeBooster); }
void GameData::IncreaseExtraTime(int amount) { Add(KEY_TIME_BOOSTER, amount, kDefaultTimeBooster); }

int GameData::GetLevelChestRewardNext() { return Get(KEY_LEVEL_CHEST_REWARD, kDefaultLevelChestReward); }
void GameData::OnClaimLevelChest() {
  Prefs::SetInt(KEY_LEVEL_CHEST_REWARD, (GetCurrentLevel() + 1) / Constant::LEVEL_CHEST_REWARD_TIME + 1);
  const int claims = Get(KEY_CLAIM_LEVEL_CHEST_TIME) + 1;
  Prefs::SetInt(KEY_CLAIM_LEVEL_CHEST_TIME, claims);
  if (claims >= 2 && claims <= 10 && claims % 2 == 0) Track(eng::Concat(kClaimLevelChestEvent, claims));
}
int GameData::GetStarChestProgress() { return Get(KEY_STAR_CHEST_PROGRESS); }
void GameData::IncreaseStarChestProgress(int amount) {
  Prefs::SetInt(KEY_STAR_CHEST_PROGRESS, std::min(GetStarChestProgress() + amount, Constant::STAR_CHEST_REWARD_TIME));
}
void GameData::ResetStarChestProgress() {
  Prefs::SetInt(KEY_STAR_CHEST_PROGRESS, 0);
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
bool GameData::DidTrackFacebookSpendCredits() { return Flag(KEY_DID_TRACK_SPEND_CREDITS); }
void GameData::SetTrackFacebookSpendCredits() { SetFlag(KEY_DID_TRACK_SPEND_CREDITS, true); }

int GameData::GetSessions() { return Get(KEY_SESSION); }
void GameData::IncreaseSession() {
  Add(KEY_SESSION, 1);
  if (S().hooks.LogSession) S().hooks.LogSession(GetSessions());
}

bool GameData::GetIsSound() { return Flag(KEY_SOUND, true); }
void GameData::SetIsSound(bool isOn) { SetFlag(KEY_SOUND, isOn); }
bool GameData::GetIsVibrate() { return Flag(KEY_VIBRATE, true); }
void GameData::SetIsViBrate(bool isOn) { SetFlag(KEY_VIBRATE, isOn); }
bool GameData::IsLoginedLB() { return Flag(KEY_IS_LOGIN_LB); }
void GameData::LoginLB() { SetFlag(KEY_IS_LOGIN_LB, true); }
void GameData::NotLoginLB() { SetFlag(KEY_IS_LOGIN_LB, false); }

bool GameData::HasSaveGame() { return Prefs::HasKey(KEY_GAME_DATA) && !Prefs::GetString(KEY_GAME_DATA).empty(); }
std::string GameData::GetGameData() { return Prefs::GetString(KEY_GAME_DATA); }
void GameData::SaveGame(std::string_view gameData) { Prefs::SetString(KEY_GAME_DATA, gameData); }
void GameData::ClearSaveGame() { Prefs::DeleteKey(KEY_GAME_DATA); }

}  // namespace tt
