#pragma once
// RemoteConfigMgr: the game's tuning values from remote configuration. Once the app-services
// gate is open it registers the built-in defaults with the remote-values service, fetches
// once, activates, reads every key into the class-wide fields below, validates the three
// structured keys, derives the parsed fields (UpdatePara) and sets isFinish. Consumers read
// the fields directly at any time; before the read completes they hold the initial values
// below. There is no change notification.
//
//   go.AddComponent<tt::RemoteConfigMgr>();            // starts its work when created
//   if (tt::RemoteConfigMgr::isFinish) ... tt::RemoteConfigMgr::coinToContinue ...
//
// A failed fetch logs "Load Config Failed." and the values come from what the service holds
// as active (defaults, or values cached by an earlier run). A structured value that does not
// match its pattern is logged and the field keeps its previous value. Every number read is
// bounded to what a designer could mean (the k* ranges below, docs/levels.md): a number
// outside, or a plain value that is no number of its type (text, past 64 bits, not finite),
// is logged the same way (a structured value as "is incorrect format", a plain one as "is
// outside") and the field keeps its previous value. A part of "OptionLevelFail" or
// "RepeatObject" that matches its pattern but does not fit 32 bits reads as 0; the repeat
// count has no bound of its own. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace tt {

class RemoteConfigMgr : public eng::Component {
 public:
  // Remote keys.
  static constexpr const char* TIME_BETWEEN_2_INTERS_GAMEPLAY = "TimeBetween2IntersGameplay";
  static constexpr const char* TIME_BETWEEN_2_INTERS_GENERAL = "TimeBetween2IntersGeneral";
  static constexpr const char* COIN_TO_CONTINUE = "CoinToContinue";
  static constexpr const char* CONTINUE_WITH_TWO_OPTION = "ContinueWithTwoOption";
  static constexpr const char* ENABLE_COLLECTION = "EnableCollection";
  static constexpr const char* OPTION_LEVEL_FAIL = "OptionLevelFail";
  static constexpr const char* OPTION_LIMIT_VIDEO_CONTINUE = "OptionLimitVideoContinue";
  static constexpr const char* REPEAT_OBJECT = "RepeatObject";
  static constexpr const char* CUSTOM_LEVEL = "CustomLevel";
  static constexpr const char* SUPPORT_RESTART_TIME_UP = "SupportRestartTimeUp";

  // Patterns a fetched structured value must match whole (checked by the matchers below,
  // which accept exactly these languages in linear time).
  static constexpr const char* regexPatternOptionLevelFail = "^(0*[1-9][0-9]*)[|][0-9]{1,10}[|][0-9]{1,10}$";
  static constexpr const char* regexPatternRepeatObject = "^\\d+[,]\\d+$";
  static constexpr const char* regexPatternSupportRestartTimeUp = "^\\d+[,]\\d+([\\|]\\d+[,]\\d+)*$";

  // Inclusive ranges of the numbers read (all from 0, minLevelFailCount from 1).
  static constexpr int64_t kMaxAdInterval = 86400;  // seconds, both interstitial gaps
  static constexpr int64_t kMaxCoinToContinue = 1000000;
  static constexpr int kMaxMinLevelFailCount = 1000;
  static constexpr int kMaxBonusTime = 3600;        // seconds per step
  static constexpr int kMaxEnableSkip = 3;
  static constexpr int kMaxRestartValue = 1000;     // both numbers of a restart-support pair

  static constexpr const char* kLoadFailed = "Load Config Failed.";
  static constexpr const char* kLoadCompleted = "Load Config Completed.";

  // Published values (initial values hold until the first read completes).
  static inline bool continueWithTwoOption = true;
  static inline int coinToContinue = 100;
  static inline bool enableCollection = false;
  static inline std::string optionLevelFail = "1|0|0";
  static inline int minLevelFailCount = 5;
  static inline int bonusTime = 0;
  static inline int enableSkip = 0;
  static inline int optionLimitVideoContinue = 0;
  static inline std::string repeatObject = "0,1";
  static inline bool enableRepeatObject = false;
  static inline int loopObjectInLevel = 1;
  static inline std::string customLevel;
  static inline std::string SupportRestartTimeUp = "20,4|15,2|10,1";
  static inline bool isFinish = false;
  // The two interstitial gaps in seconds (ads pacing: active play between two ad breaks,
  // any two full-screen ads). Registered as defaults with their current values and published
  // through OnAdIntervalsRead after the read (ServiceObjects::Build points it at the ads pacing).
  static inline float adBreakTime = 100.f;
  static inline float adInterTime = 30.f;
  static inline std::function<void(float adBreakTime, float adInterTime)> OnAdIntervalsRead;

  static bool MatchesOptionLevelFail(std::string_view value);
  static bool MatchesRepeatObject(std::string_view value);
  static bool MatchesSupportRestartTimeUp(std::string_view value);
  // Whether every number of a value that matches its pattern lies in its range.
  static bool OptionLevelFailInRange(std::string_view value);
  static bool SupportRestartTimeUpInRange(std::string_view value);

  // Registers the defaults and starts the fetch (what the component does once the gate opens).
  static void FetchAndRead();
  // Reads every key from the service into the fields, then UpdatePara and isFinish.
  static void ReadValues();
  // Re-derives the parsed fields from the strings and re-initialises level-fail support.
  static void UpdatePara();
  // Back to the initial values (StaticState reset).
  static void ResetStatics();

 protected:
  void OnEnable() override;

 private:
  bool started_ = false;
};

}  // namespace tt
