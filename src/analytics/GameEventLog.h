#pragma once
// GameEventLog: one class-wide operation per gameplay moment worth reporting. Each builds the
// event's name and parameters and hands them to TrackingManager (ordinary events to the
// analytics service and the social network, limited ones to the attribution service); a few
// go straight to one service. It keeps the little state reporting needs: the time-up and
// continue counters, the daily play-time total, the session milestones.
//
//   tt::GameEventLog::TrackStartLevel(levelIndex);
//   tt::GameEventLog::TrackCompleteLevel(levelIndex);      // milestone events
//   tt::GameEventLog::InstallProfileHooks();               // once at start-up: GameData reports here
//
// Without a TrackingManager in the scene every operation still updates its counters and
// sends nothing. The new-day rule of the daily play-time report comes through DailyRule()
// (by default: a time stamp per key, a new UTC calendar day counts as due). Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace tt {

struct ImpressionData;

class GameEventLog {
 public:
  // Preference keys.
  static constexpr const char* kTimeUpCountKey = "TimeUpCount";
  static constexpr const char* kContinueCountKey = "ContinueCount";
  static constexpr const char* kSessionDurationKey = "SessionDuration";
  static constexpr const char* kSessionDurationFlagKey = "SessionDurationFlag";

  // The analytics service's standard events and parameters.
  static constexpr const char* kLevelStartEvent = "level_start";
  static constexpr const char* kLevelEndEvent = "level_end";
  static constexpr const char* kSpendVirtualCurrencyEvent = "spend_virtual_currency";
  static constexpr const char* kEarnVirtualCurrencyEvent = "earn_virtual_currency";
  static constexpr const char* kLevelParameter = "level_name";
  static constexpr const char* kSuccessParameter = "success";
  static constexpr const char* kCurrencyNameParameter = "virtual_currency_name";
  static constexpr const char* kValueParameter = "value";
  static constexpr const char* kItemNameParameter = "item_name";
  static constexpr const char* kCurrencyParameter = "currency";
  // The mediation service's name in revenue events (this build's own ad network).
  static constexpr const char* kMediationName = "local_ad_network";

  // Events other parts send themselves through TrackingManager.
  static constexpr const char* kStartTutorialEvent = "StartTutorial";
  static constexpr const char* kTimeUpEvent = "TimeUp";
  static constexpr const char* kUseHintEvent = "UseHint";
  static constexpr const char* kUseFreezeEvent = "UseFreeze";
  static constexpr const char* kCoinContinueEvent = "CoinContinue";
  static constexpr const char* kClaimStarChestEvent = "ClaimStarChest";
  static constexpr const char* kClaimLevelChestEvent = "ClaimLevelChest";
  static constexpr const char* kOutOfPackEvent = "OutOfPack";
  static constexpr const char* kCompleteLevelLimitedPrefix = "CompleteLevel_";
  static constexpr const char* kPressButtonEvent = "press_button";
  static constexpr const char* kPressButtonParameter = "button_name_";

  // The new-day rule of the daily play-time report, replaceable by the network-time helper.
  struct Daily {
    std::function<bool(std::string_view key)> MeetConditionToExecuteNextEvent;
    std::function<void(std::string_view key)> SaveTimeExecuteEvent;
  };
  static Daily& DailyRule();

  // The events other parts send themselves, by name (fan-out; limited: attribution only),
  // for callers that do not include TrackingManager.
  static void TrackEvent(std::string_view eventName);
  static void TrackEvent(std::string_view eventName, std::string_view key, std::string_view value);
  static void TrackLimitedEvent(std::string_view eventName);

  // Waits until every channel's event log is on disk (tests, tools); nothing without channels.
  static void Flush();

  // Fills GameData::Events() so the profile's coin, session and chest reports come here.
  static void InstallProfileHooks();

  static void TrackStartLevel(int level);
  static void TrackLevelStart(int level);
  static void TrackLevelEnd(int level, bool success);
  static void TrackClearLevel(int level);
  static void TrackCompleteLevel(int currentLevel);
  static void TrackLevelCompleteWithDuration(int objectCount, float remainTime);
  static void TrackMatchSpeed(float timeFinish, int numObjects, int level);
  static void TrackTimeUp();
  static void TrackContinue(bool useCoin);
  static void TrackGameOver();
  static void TrackRestartAtPause();
  static void TrackRestartAtFail();
  static void TrackNextLevel();
  static void TrackSkipLevel(bool useCoin);
  static void TrackFailTime(int failCount);
  static void TrackClaimStar();
  static void CheckInternetAndTrack();
  static void TrackSpendVirtualCurrency(std::string_view currencyName, int value, std::string_view itemName);
  static void TrackEarnVirtualCurrency(std::string_view currencyName, int value);
  static void LogSpendCreditsEvent(std::string_view reason, float totalValue);
  static void LogSession(int value);
  static void LogRate();
  static void LogCompleteTutorialEvent(int success);
  static void LogAchieveLevelEvent(std::string_view level);
  static void TrackSessionDuration(bool pause);
  static void ImpressionSuccessEvent(const ImpressionData* impressionData);
  // "press_button", straight to the analytics service (a named game button was released).
  static void TrackPressButton(std::string_view buttonName);

  // The "DUR_" checkpoint (minutes) for a daily total in seconds; 0 below the first.
  static int SessionDurationCheckpoint(float seconds);
};

}  // namespace tt
