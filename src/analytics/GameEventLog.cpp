/*
 * Turns game happenings into named analytics events and chooses their route. Fan passes an event
 * to TrackingManager's ordinary tracking, Limited to its limited tracking, and AnalyticsOnly goes
 * straight to the analytics service channel; with no TrackingManager all three do nothing.
 * Milestone counters and accumulated play time are kept in Prefs, while the session clock and the
 * replaceable daily rule sit in the LogState behind S(). Profile changes arrive through the
 * GameData hooks, which InstallProfileHooks must have set.
 */
#include "analytics/GameEventLog.h"

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "analytics/AnalyticsServiceChannel.h"
#include "analytics/SocialNetworkChannel.h"
#include "analytics/TrackingManager.h"
#include "common/SharedTypes.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "platform/ImpressionData.h"
#include "platform/NetworkReachability.h"
#include "services/TimeFromEventHelper.h"

namespace tt {
namespace {

using Clock = std::chrono::system_clock;

constexpr int kSessions[] = {5, 10, 20, 25, 30, 35, 40, 50, 60, 70, 80, 90, 100, 200, 500};
// Minutes, in ascending order: SessionDurationCheckpoint compares each entry with its neighbour.
constexpr int kSessionDurationCheckPoints[] = {20, 30, 35, 40, 45, 50, 55, 60};

// The daily rule of the network-time helper, over the device clock like every "now".
bool DefaultNewDay(std::string_view key) { return TimeFromEventHelper::MeetConditionToExecuteNextEvent(key); }

void DefaultStamp(std::string_view key) { TimeFromEventHelper::OnEventExecute(key); }

// Reset assigns a fresh state, which restarts the session clock, marks the next pause as the first
// again and puts the default daily rule back.
struct LogState {
  Clock::time_point sessionStartTime = Clock::now();
  bool isFirstTimeStartSession = true;
  GameEventLog::Daily daily{DefaultNewDay, DefaultStamp};
  void Reset() { *this = LogState(); }
};
// Built on first use, so sessionStartTime begins at the first call of S() and holds until a resume
// overwrites it.
LogState& S() {
  static LogState s;
  return s;
}
// Only the initialisation matters: it registers the reset. The value itself carries nothing.
const bool registered = eng::StaticState::Register([] { S().Reset(); });

bool In(int value, std::initializer_list<int> list) {
  for (int v : list)
    if (v == value) return true;
  return false;
}

void Fan(std::string_view name, EventParameters params = {}) {
  if (auto* tm = TrackingManager::I()) tm->TrackEvent(name, std::move(params));
}
void Limited(std::string_view name, EventParameters params = {}) {
  if (auto* tm = TrackingManager::I()) tm->TrackLimitedEvent(name, std::move(params));
}
void AnalyticsOnly(std::string_view name, EventParameters params = {}) {
  if (auto* tm = TrackingManager::I())
    if (auto* ch = tm->analyticsService()) ch->LogEvent(name, params);
}

std::string Text(int v) { return std::to_string(v); }

}  // namespace

// The reference is mutable, so a caller can replace either function of the rule.
// TrackSessionDuration tests both for empty before calling them.
GameEventLog::Daily& GameEventLog::DailyRule() {
  (void)registered;
  return S().daily;
}

void GameEventLog::InstallProfileHooks() {
  auto& h = GameData::Events();
  // The hook passes the amount first, the tracking method the currency first; the spend hook below
  // swaps them the same way.
  h.EarnVirtualCurrency = [](int amount, std::string_view currency) { TrackEarnVirtualCurrency(currency, amount); };
  h.SpendVirtualCurrency = [](int amount, std::string_view currency, std::string_view item) {
    TrackSpendVirtualCurrency(currency, amount, item);
  };
  h.LogSession = [](int sessions) { LogSession(sessions); };
  h.TrackEvent = [](std::string_view name) { Fan(name); };
}

void GameEventLog::TrackEvent(std::string_view eventName) { Fan(eventName); }
void GameEventLog::TrackEvent(std::string_view eventName, std::string_view key, std::string_view value) {
  Fan(eventName, {{std::string(key), std::string(value)}});
}
void GameEventLog::TrackLimitedEvent(std::string_view eventName) { Limited(eventName); }

void GameEventLog::Flush() {
  if (auto* tm = TrackingManager::I()) tm->Flush();
}

void GameEventLog::TrackStartLevel(int level) { Fan("START", {{"level", Text(level)}}); }
void GameEventLog::TrackLevelStart(int level) { Fan(kLevelStartEvent, {{kLevelParameter, Text(level)}}); }
void GameEventLog::TrackLevelEnd(int level, bool success) {
  // The success flag is boxed as a bool, and each channel converts it in its own way.
  Fan(kLevelEndEvent, {{kLevelParameter, Text(level)}, {kSuccessParameter, success}});
}
void GameEventLog::TrackClearLevel(int level) { Fan("Clear", {{"level", Text(level)}}); }

void GameEventLog::TrackCompleteLevel(int currentLevel) {
  if (currentLevel <= 20) Fan(eng::Concat("CompleteLevel", currentLevel));
  // Above level 20 only the listed levels send: 30 gives "CompleteLevel30", 31 gives nothing.
  if (In(currentLevel, {10, 15, 20, 30, 50, 70, 100, 150, 200, 300})) Fan(eng::Concat("CompleteLevel", currentLevel));
}

void GameEventLog::TrackLevelCompleteWithDuration(int objectCount, float remainTime) {
  // The object count becomes part of the event name and the time goes as text: 90 objects with
  // 42.5 left send "Level90ObjectsComplete" with Duration "42.5".
  Fan(eng::Concat("Level", objectCount, "ObjectsComplete"), {{"Duration", EventValueText(remainTime)}});
}

// Sends the average time per object, to one decimal. The level is zero-based and level 0 sends
// nothing. Levels 1 to 3 share one event and carry their number in the value: level 2 finished in
// 45 with 30 objects sends "level_3_1.5". Later levels send the bare speed under an event named by
// difficulty.
void GameEventLog::TrackMatchSpeed(float timeFinish, int numObjects, int level) {
  if (level == 0) return;
  char speed[32];
  // With no objects the speed is 0.0, which avoids a division by zero.
  std::snprintf(speed, sizeof speed, "%.1f", numObjects != 0 ? timeFinish / static_cast<float>(numObjects) : 0.f);
  if (level + 1 <= 4) {
    Fan("MATCH_SPEED_BEFORE_5", {{"speed", eng::Concat("level_", level + 1, "_", speed)}});
    return;
  }
  // Indexed by the difficulty's numeric value, so the order must match that enum.
  static constexpr const char* kNames[] = {"EASY", "MEDIUM", "HARD"};
  const auto difficulty = DifficultyOfLevelNumber(level + 1);
  Fan(eng::Concat("MATCH_SPEED_", kNames[static_cast<int>(difficulty)]), {{"speed", std::string(speed)}});
}

void GameEventLog::TrackTimeUp() {
  // The count is raised and stored before the test, so a stored 4 becomes 5 and sends "TimeUp_5",
  // while the next one sends nothing.
  const int count = eng::Prefs::GetInt(kTimeUpCountKey) + 1;
  eng::Prefs::SetInt(kTimeUpCountKey, count);
  if (In(count, {5, 10, 15, 20})) Fan(eng::Concat("TimeUp_", count));
}

void GameEventLog::TrackContinue(bool useCoin) {
  Fan("CONTINUE_GAME", {{"continue_type", std::string(useCoin ? "coin" : "video")}});
  const int count = eng::Prefs::GetInt(kContinueCountKey) + 1;
  eng::Prefs::SetInt(kContinueCountKey, count);
  // A milestone event goes out between the two events that every continue sends.
  if (In(count, {2, 4, 6, 8, 10})) Fan(eng::Concat("Continue_", count));
  Fan("CONTINUE");
}

void GameEventLog::TrackGameOver() { Fan("GAME_OVER"); }
void GameEventLog::TrackRestartAtPause() { Fan("PAUSE_RESTART"); }
void GameEventLog::TrackRestartAtFail() { Fan("FAIL_RESTART"); }
void GameEventLog::TrackNextLevel() { Fan("COMPLETE_NEXT"); }

void GameEventLog::TrackSkipLevel(bool useCoin) {
  Fan("SKIP_NORMAL_LEVEL");
  Fan(useCoin ? "SKIP_LEVEL_COIN" : "SKIP_LEVEL_VIDEO");
}

void GameEventLog::TrackFailTime(int failCount) {
  // A count of 0 or one above 15 sends nothing.
  if (failCount >= 1 && failCount <= 15) Fan("FAIL_X_TIMES", {{"fail_count", Text(failCount)}});
}

void GameEventLog::TrackClaimStar() { Fan("MULTI_NORMAL"); }

void GameEventLog::CheckInternetAndTrack() {
  Fan(NetworkReachability::IsReachable() ? "PlayWithInternet" : "PlayWithoutInternet");
}

void GameEventLog::TrackSpendVirtualCurrency(std::string_view currencyName, int value, std::string_view itemName) {
  Fan(kSpendVirtualCurrencyEvent, {{kCurrencyNameParameter, std::string(currencyName)},
                                   {kValueParameter, value},
                                   {kItemNameParameter, std::string(itemName)}});
}

void GameEventLog::TrackEarnVirtualCurrency(std::string_view currencyName, int value) {
  Fan(kEarnVirtualCurrencyEvent, {{kCurrencyNameParameter, std::string(currencyName)}, {kValueParameter, value}});
}

void GameEventLog::LogSpendCreditsEvent(std::string_view reason, float totalValue) {
  if (auto* tm = TrackingManager::I())
    if (auto* ch = tm->socialNetwork())
      ch->LogAppEvent("fb_mobile_spent_credits", totalValue, {{"reason", std::string(reason)}});
}

void GameEventLog::LogSession(int value) {
  // The match is exact and the table has no duplicates, so session 25 sends one event and session
  // 26 none.
  for (int s : kSessions)
    if (s == value) AnalyticsOnly(eng::Concat("user_play_SS", value));
}

void GameEventLog::LogRate() { Limited("Rated"); }
void GameEventLog::LogCompleteTutorialEvent(int) { Limited("CompletedTutorial"); }
void GameEventLog::LogAchieveLevelEvent(std::string_view level) {
  Limited("AchievedLevel", {{"level", std::string(level)}});
}

// Rounds a play time in seconds to the nearer checkpoint in minutes, with a midpoint going down.
// Up to and including 20 minutes gives 0, meaning nothing to report, and past 57.5 minutes gives
// 60. The loop runs on, so a later pair overrides an earlier one: 1980 s (33 min) first yields 30
// from the pair 20/30, then 35 from 30/35, whose midpoint is 1950 s.
int GameEventLog::SessionDurationCheckpoint(float seconds) {
  int checkpoint = 0;
  constexpr size_t n = std::size(kSessionDurationCheckPoints);
  for (size_t k = 0; k + 1 < n; ++k) {
    const int a = kSessionDurationCheckPoints[k], b = kSessionDurationCheckPoints[k + 1];
    if (seconds > static_cast<float>(a) * 60.f)
      checkpoint = seconds <= static_cast<float>(a + b) / 2.f * 60.f ? a : b;
  }
  return checkpoint;
}

// Adds up play time between a resume and the next pause, and reports the stored total when the
// daily rule allows. The report comes first, so the stretch that is just ending counts towards the
// next total.
void GameEventLog::TrackSessionDuration(bool pause) {
  LogState& s = S();
  if (s.daily.MeetConditionToExecuteNextEvent && s.daily.MeetConditionToExecuteNextEvent(kSessionDurationFlagKey)) {
    const int checkpoint = SessionDurationCheckpoint(eng::Prefs::GetFloat(kSessionDurationKey));
    if (checkpoint > 0) Fan(eng::Concat("DUR_", checkpoint));
    // The total is cleared and the rule stamped even when the checkpoint was 0 and no event went
    // out.
    eng::Prefs::SetFloat(kSessionDurationKey, 0.f);
    if (s.daily.SaveTimeExecuteEvent) s.daily.SaveTimeExecuteEvent(kSessionDurationFlagKey);
  }
  if (!pause) {
    s.sessionStartTime = Clock::now();
    return;
  }
  // The first pause only clears the flag and adds no time. After that, a resume followed by a
  // pause 300 s later adds 300 to the total.
  if (s.isFirstTimeStartSession) {
    s.isFirstTimeStartSession = false;
    return;
  }
  const float elapsed = std::chrono::duration<float>(Clock::now() - s.sessionStartTime).count();
  eng::Prefs::SetFloat(kSessionDurationKey, eng::Prefs::GetFloat(kSessionDurationKey) + elapsed);
}

// Reports one ad impression as two events under different parameter names. Null data is logged and
// sends nothing.
void GameEventLog::ImpressionSuccessEvent(const ImpressionData* data) {
  eng::Log::Info(data ? data->ToString() : "ImpressionData null");
  if (!data) return;
  // Missing fields go out as empty text or zero, so both events keep the same set of keys for
  // every impression.
  auto text = [](const std::optional<std::string>& v) { return v.value_or(""); };
  const double revenue = data->revenue.value_or(0.0);
  Fan("ad_revenue_sdk", {{"mediation_type", std::string(kMediationName)},
                         {"ad_unit", text(data->adUnit)},
                         {"ad_network", text(data->adNetwork)},
                         {"country", text(data->country)},
                         {"instance_name", text(data->instanceName)},
                         {"instance_id", text(data->instanceId)},
                         {"placement", text(data->placement)},
                         {"precision", text(data->precision)},
                         {"ab", text(data->ab)},
                         {"encrypted_cpm", text(data->encryptedCPM)},
                         {"segment_name", text(data->segmentName)},
                         {"lifetime_revenue", data->lifetimeRevenue.value_or(0.0)},
                         {"conversion_value", data->conversionValue.value_or(0)},
                         {"valuemicros", revenue},
                         {kValueParameter, revenue},
                         {kCurrencyParameter, std::string("USD")}});
  // Here ad_unit_name carries the instance name, and the ad unit goes under ad_format.
  Fan("ad_impression", {{"ad_platform", std::string(kMediationName)},
                        {"ad_source", text(data->adNetwork)},
                        {"ad_unit_name", text(data->instanceName)},
                        {"ad_format", text(data->adUnit)},
                        {kValueParameter, revenue},
                        {kCurrencyParameter, std::string("USD")}});
}

void GameEventLog::TrackPressButton(std::string_view buttonName) {
  AnalyticsOnly(kPressButtonEvent, {{kPressButtonParameter, std::string(buttonName)}});
}

}  // namespace tt
