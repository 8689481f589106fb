#pragma once
// PopupTracking: what the popups around a level report to analytics, in one place. The
// popups reach the level controller, whose event bus has a value type of the same name as
// the analytics parameters' one, so the two headers do not meet in one source: the popups
// call these, and only this unit includes the analytics layer.
//
//   PopupTracking::Continue(true);            // a coin continue
//   PopupTracking::Event("startWithMagnet");  // a plain named event
//
// Every call is skipped while the analytics objects are absent (tests, tools).
#include <string_view>

namespace tt {

class PopupTracking {
 public:
  static void Event(std::string_view name);
  static void TimeUp();
  static void Continue(bool useCoin);
  static void GameOver();
  static void SpendCredits(std::string_view source, int value);
  static void FailTime(int failCount);
  static void LevelEnd(int levelNumber, bool success);
  static void RestartAtFail();
  static void SkipLevel(bool useCoin);
};

}  // namespace tt
