#pragma once
// GameData: the player's profile, kept entry by entry in the preferences store (eng::Prefs).
// Nothing is held in memory: every call reads or writes its entry at once, so every value
// survives a restart and there is no load or save step. Flags are stored as 1/0 and read as
// true exactly when 1. A key never written reads as the new player's default.
//
//   tt::GameData::IncreaseLevel();                  // clears the fail count, level + 1
//   tt::GameData::IncreaseGem(-50, "SkipLevel");    // spends; reports one analytics event
//   if (tt::GameData::HasSaveGame()) restore(tt::GameData::GetGameData());
//
// Callers that spend check the balance first. The level index, fail count, start index, coins
// and booster counts are read and written within the bounds below, whatever the store holds
// (a damaged or hand-edited profile): a stored value outside is read as the nearest bound,
// with one warning per key and run, and a sum saturates at the bound. Analytics reports go
// through the hooks in Events() (filled by the analytics layer at start-up; unset hooks are
// skipped). Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace tt {

class GameData {
 public:
  // Preference keys of the profile.
  static constexpr const char* KEY_LEVEL = "level";
  static constexpr const char* keyLevelFailCount = "levelFailCount";
  static constexpr const char* KEY_START_INDEX = "startIndex";
  static constexpr const char* KEY_DIAMOND = "diamond";
  static constexpr const char* KEY_HINT = "hint";
  static constexpr const char* KEY_FREEZE = "freeze";
  static constexpr const char* KEY_MAGNET = "magnet";
  static constexpr const char* KEY_TIME_BOOSTER = "timeBooster";
  static constexpr const char* KEY_LEVEL_CHEST_REWARD = "LevelChestReward";
  static constexpr const char* KEY_CLAIM_LEVEL_CHEST_TIME = "ClaimLevelChestTime";
  static constexpr const char* KEY_STAR_CHEST_PROGRESS = "StarChestProgress";
  static constexpr const char* KEY_CLAIM_STAR_CHEST_TIME = "ClaimStarChestTime";
  static constexpr const char* KEY_USED_HINT = "usedHint";
  static constexpr const char* KEY_USED_FREEZE = "usedFreeze";
  static constexpr const char* KEY_SPEND_CREDITS = "spendCredits";
  static constexpr const char* KEY_DID_TRACK_SPEND_CREDITS = "DidTrackFacebookSpendCredits";
  static constexpr const char* KEY_SESSION = "session";
  static constexpr const char* KEY_SOUND = "sound";
  static constexpr const char* KEY_VIBRATE = "vibrate";
  static constexpr const char* KEY_IS_LOGIN_LB = "isLoginLB";
  static constexpr const char* KEY_GAME_DATA = "gameData";

  // Analytics names used by the profile's own reports.
  static constexpr const char* kCoinCurrency = "coin";
  static constexpr const char* kClaimLevelChestEvent = "ua_claim_level_chest_";  // + claim count
  static constexpr const char* kClaimStarChestEvent = "ua_claim_star_chest_";    // + claim count
  // Spent credits at which the one-time spent-credits event is sent.
  static constexpr int kSpendCreditsMilestone = 300;

  // Bounds of the profile's counters (inclusive, all from 0).
  static constexpr int kMaxLevelIndex = 99999;        // level numbers 1 to 100000
  static constexpr int kMaxLevelFailCount = 1000000;
  static constexpr int kMaxStartIndex = 1000000000;   // grows by under 300 a level
  static constexpr int kMaxAmount = 1000000000;       // coins, and each booster's stock

  struct Hooks {
    std::function<void(int amount, std::string_view currency)> EarnVirtualCurrency;
    std::function<void(int amount, std::string_view currency, std::string_view item)> SpendVirtualCurrency;
    std::function<void(int sessions)> LogSession;
    std::function<void(std::string_view eventName)> TrackEvent;
  };
  static Hooks& Events();

  static int GetCurrentLevel();
  static void IncreaseLevel();
  static int GetLevelFailCount();
  static void SetLevelFailCount(int value);
  static void IncreaseLevelFailCount();
  static void ResetLevelFailCount();
  static int GetCurrentStartIndex();
  static void IncreaseStartIndex(int amount);
  // The values IncreaseLevel and IncreaseStartIndex would store, for a caller that writes
  // them in one profile change with others.
  static int LevelAfter(int levelIndex);
  static int StartIndexAfter(int amount);

  static int GetGem();
  // amount < 0 reports a spend of -amount on spendOnItem; otherwise (0 too) an earn.
  static void IncreaseGem(int amount, std::string_view spendOnItem);

  static int GetHint();
  static void IncreaseHint(int amount);
  static int GetFreeze();
  static void IncreaseFreeze(int amount);
  static int GetMagnet();
  static void IncreaseMagnet(int amount);
  static int GetTimeBooster();
  static void IncreaseExtraTime(int amount);

  static int GetLevelChestRewardNext();
  static void OnClaimLevelChest();
  static int GetStarChestProgress();
  static void IncreaseStarChestProgress(int amount);  // capped at STAR_CHEST_REWARD_TIME
  static void ResetStarChestProgress();

  static void SaveUsedToUsedHint();
  static bool UsedToUseHint();
  static void SaveUsedTouseFreeze();
  static bool UsedToUseFreeze();

  static int GetSpendCredits();
  static void SetSpendCredits(int value);
  static void AddSpendCredits(int amount);
  static bool DidTrackFacebookSpendCredits();
  static void SetTrackFacebookSpendCredits();

  static int GetSessions();
  static void IncreaseSession();

  static bool GetIsSound();
  static void SetIsSound(bool isOn);
  static bool GetIsVibrate();
  static void SetIsViBrate(bool isOn);
  static bool IsLoginedLB();
  static void LoginLB();
  static void NotLoginLB();

  static bool HasSaveGame();
  static std::string GetGameData();
  static void SaveGame(std::string_view gameData);
  static void ClearSaveGame();
};

}  // namespace tt
