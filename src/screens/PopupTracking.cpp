/*
 * Gives popups one place to report analytics from. Named events are forwarded straight to
 * GameEventLog, while free-form ones go to the TrackingManager and are dropped silently when there
 * is none.
 */
#include "screens/PopupTracking.h"

#include "analytics/GameEventLog.h"
#include "analytics/TrackingManager.h"

namespace tt {

void PopupTracking::Event(std::string_view name) {
  if (TrackingManager* tm = TrackingManager::I()) tm->TrackEvent(name);
}
void PopupTracking::TimeUp() { GameEventLog::TrackTimeUp(); }
void PopupTracking::Continue(bool useCoin) { GameEventLog::TrackContinue(useCoin); }
void PopupTracking::GameOver() { GameEventLog::TrackGameOver(); }
void PopupTracking::SpendCredits(std::string_view source, int value) {
  // The log takes a float, which holds whole numbers exactly up to 16,777,216.
  GameEventLog::LogSpendCreditsEvent(source, static_cast<float>(value));
}
void PopupTracking::FailTime(int failCount) { GameEventLog::TrackFailTime(failCount); }
void PopupTracking::LevelEnd(int levelNumber, bool success) { GameEventLog::TrackLevelEnd(levelNumber, success); }
void PopupTracking::RestartAtFail() { GameEventLog::TrackRestartAtFail(); }
void PopupTracking::SkipLevel(bool useCoin) { GameEventLog::TrackSkipLevel(useCoin); }

}  // namespace tt
