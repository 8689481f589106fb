/*
 * Checks which events GameEventLog sends for each game action, on which channel and with which
 * parameters. Most tests call an operation, then compare Sent(), which returns only the names
 * added since the previous call, so one test can walk through several steps. Milestone counters
 * are kept between calls, so the order of calls within a test matters. Parameters are read from
 * the full event list, usually counted from its end.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <map>

#include "analytics/AnalyticsFixture.h"
#include "analytics/EventLogSummary.h"
#include "analytics/GameEventLog.h"
#include "persistence/GameData.h"
#include "platform/ImpressionData.h"
#include "platform/NetworkReachability.h"

namespace tt::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every test starts with the channels on and the gate open, as SetUp calls Build with its default.
class GameEventLogTest : public AnalyticsFixture {
 protected:
  void SetUp() override { Build(); }
  // Names logged at the analytics service since the last call.
  std::vector<std::string> Sent() {
    auto all = Names(Analytics());
    // Keeps the start of the copy inside the list if the log has become shorter since the last
    // call.
    if (seen_ > all.size()) seen_ = all.size();
    std::vector<std::string> fresh(all.begin() + static_cast<long>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }
  // A position in the filtered name list, without login events, so it must not be used as an index
  // into Analytics().
  size_t seen_ = 0;
};

// Two tables use the same name: one covers each low level, the other selected milestones. Level 10
// is in both and is sent twice, 3 only in the first, 30 only in the second, 21 in neither.
TEST_F(GameEventLogTest, CompleteLevelMilestones) {
  GameEventLog::TrackCompleteLevel(10);
  EXPECT_THAT(Sent(), ElementsAre("CompleteLevel10", "CompleteLevel10"));
  GameEventLog::TrackCompleteLevel(21);
  EXPECT_THAT(Sent(), IsEmpty());
  GameEventLog::TrackCompleteLevel(30);
  EXPECT_THAT(Sent(), ElementsAre("CompleteLevel30"));
  GameEventLog::TrackCompleteLevel(3);
  EXPECT_THAT(Sent(), ElementsAre("CompleteLevel3"));
}

// The event goes out only when the count equals a milestone, so the sixth time-up sends nothing.
TEST_F(GameEventLogTest, TimeUpMilestoneAtTheFifthOnly) {
  for (int i = 0; i < 4; ++i) GameEventLog::TrackTimeUp();
  EXPECT_THAT(Sent(), IsEmpty());
  GameEventLog::TrackTimeUp();
  EXPECT_THAT(Sent(), ElementsAre("TimeUp_5"));
  GameEventLog::TrackTimeUp();
  EXPECT_THAT(Sent(), IsEmpty());
}

// The type and the plain count are sent each time; the milestone comes between them, here at the
// second continue.
TEST_F(GameEventLogTest, ContinueSendsTypeMilestoneAndCount) {
  GameEventLog::TrackContinue(true);
  EXPECT_THAT(Sent(), ElementsAre("CONTINUE_GAME", "CONTINUE"));
  GameEventLog::TrackContinue(false);
  EXPECT_THAT(Sent(), ElementsAre("CONTINUE_GAME", "Continue_2", "CONTINUE"));
  // The second call sent three events, so the third from the end is its CONTINUE_GAME, and false
  // stands for a video.
  EXPECT_EQ(Analytics()[Analytics().size() - 3].params["continue_type"], "video");
}

TEST_F(GameEventLogTest, MatchSpeedByLevel) {
  struct Case {
    int level;
    const char* name;
    const char* speed;
  };
  // Each speed is 15 / 10 = 1.5. Levels 2 and 3 carry the level in the text, counted from one, so
  // level 2 becomes "level_3_1.5"; later levels put their difficulty in the event name instead.
  const Case cases[] = {{2, "MATCH_SPEED_BEFORE_5", "level_3_1.5"},
                        {3, "MATCH_SPEED_BEFORE_5", "level_4_1.5"},
                        {4, "MATCH_SPEED_EASY", "1.5"},
                        {5, "MATCH_SPEED_MEDIUM", "1.5"},
                        {9, "MATCH_SPEED_HARD", "1.5"}};
  for (const auto& c : cases) {
    GameEventLog::TrackMatchSpeed(15.f, 10, c.level);
    EXPECT_THAT(Sent(), ElementsAre(c.name)) << c.level;
    EXPECT_EQ(Analytics().back().params["speed"], c.speed) << c.level;
  }
  GameEventLog::TrackMatchSpeed(15.f, 10, 0);
  EXPECT_THAT(Sent(), IsEmpty()) << "the tutorial is not reported";
}

// Both ends are tested from outside, 0 and 16, and 15 shows that the upper limit is included.
TEST_F(GameEventLogTest, FailCountsOutsideOneToFifteenAreNotReported) {
  GameEventLog::TrackFailTime(0);
  GameEventLog::TrackFailTime(16);
  EXPECT_THAT(Sent(), IsEmpty());
  GameEventLog::TrackFailTime(15);
  EXPECT_THAT(Sent(), ElementsAre("FAIL_X_TIMES"));
  EXPECT_EQ(Analytics().back().params["fail_count"], "15");
}

TEST_F(GameEventLogTest, SessionDurationCheckpoints) {
  // Exactly 20 minutes still gives 0. Above that the value goes to the nearest ten, with the tie
  // at 25 going down: 24 and 25 give 20, 26 gives 30. The result stops at 60, even for 120
  // minutes.
  const std::pair<float, int> cases[] = {{19, 0}, {20, 0}, {24, 20}, {25, 20}, {26, 30}, {120, 60}, {52.5f, 50}};
  for (auto [minutes, checkpoint] : cases)
    EXPECT_EQ(GameEventLog::SessionDurationCheckpoint(minutes * 60.f), checkpoint) << minutes;
}

TEST_F(GameEventLogTest, DailyReportOnceAndFirstSpanUncounted) {
  bool newDay = false;
  // Replaces the clock-based rule, so the test decides when a new day begins.
  GameEventLog::DailyRule().MeetConditionToExecuteNextEvent = [&](std::string_view) { return newDay; };
  GameEventLog::TrackSessionDuration(false);
  GameEventLog::TrackSessionDuration(true);  // the first focus loss of the run adds nothing
  EXPECT_EQ(eng::Prefs::GetFloat(GameEventLog::kSessionDurationKey), 0.f);
  GameEventLog::TrackSessionDuration(false);
  GameEventLog::TrackSessionDuration(true);
  // Hardly any real time passes between the two calls, so only the sign can be checked.
  EXPECT_GE(eng::Prefs::GetFloat(GameEventLog::kSessionDurationKey), 0.f);
  // Stands in for a day of play: 24 minutes, kept in seconds, give checkpoint 20 and thus DUR_20.
  // Reporting also sets the total back to 0.
  eng::Prefs::SetFloat(GameEventLog::kSessionDurationKey, 24 * 60.f);
  newDay = true;
  GameEventLog::TrackSessionDuration(false);
  EXPECT_THAT(Sent(), ElementsAre("DUR_20"));
  EXPECT_EQ(eng::Prefs::GetFloat(GameEventLog::kSessionDurationKey), 0.f);
}

// The rule is due when nothing is stored for the key, not due right after saving, and due again
// once the saved time lies a day back.
TEST_F(GameEventLogTest, DefaultDailyRuleIsDueOncePerDay) {
  auto& rule = GameEventLog::DailyRule();
  EXPECT_TRUE(rule.MeetConditionToExecuteNextEvent("K"));
  rule.SaveTimeExecuteEvent("K");
  EXPECT_FALSE(rule.MeetConditionToExecuteNextEvent("K"));
  // The time sits in the low 62 bits of the stored number. The mask removes the upper bits before
  // the subtraction, and bit 62 is set again before the text is written back.
  const int64_t yesterday = (std::stoll(eng::Prefs::GetString("K")) & ((int64_t{1} << 62) - 1)) - 864000000000LL;
  eng::Prefs::SetString("K", std::to_string(yesterday | (int64_t{1} << 62)));
  EXPECT_TRUE(rule.MeetConditionToExecuteNextEvent("K"));
}

TEST_F(GameEventLogTest, ImpressionWithoutCountrySendsEmptyText) {
  ImpressionData d;
  d.adUnit = "interstitial";
  d.revenue = 0.004;
  GameEventLog::ImpressionSuccessEvent(&d);
  // A null impression is ignored: the two events below both come from the first call.
  GameEventLog::ImpressionSuccessEvent(nullptr);
  EXPECT_THAT(Sent(), ElementsAre("ad_revenue_sdk", "ad_impression"));
  const auto events = Analytics();
  const auto& revenue = events[events.size() - 2].params;
  EXPECT_EQ(revenue["country"], "");
  EXPECT_EQ(revenue["valuemicros"], 0.004);
  EXPECT_EQ(revenue["currency"], "USD");
  EXPECT_EQ(revenue["conversion_value"], 0);
  EXPECT_EQ(events.back().params["ad_format"], "interstitial");
}

TEST_F(GameEventLogTest, ChannelsOfTheDirectAndLimitedOperations) {
  // 5 is a session milestone and 6 is not, so the pair yields a single event.
  GameEventLog::LogSession(5);
  GameEventLog::LogSession(6);
  GameEventLog::LogRate();
  GameEventLog::LogAchieveLevelEvent("10");
  GameEventLog::TrackPressButton("Play");
  const auto events = Analytics();
  EXPECT_THAT(Sent(), ElementsAre("user_play_SS5", "press_button"));
  // Index 1, because the raw list begins with the login event.
  EXPECT_FALSE(events[1].params.contains(TrackingManager::kAppsflyerIdParameter)) << "sent with no added parameters";
  // Rating and level achievement go to attribution alone; neither name appears in the analytics
  // list above.
  const auto limited = Attribution();
  ASSERT_EQ(limited.size(), 2u);
  EXPECT_EQ(limited[0].name, "Rated");
  EXPECT_EQ(limited[1].params["level"], "10");
  GameEventLog::LogSpendCreditsEvent("TimeUp", 300.f);
  const auto social = Read(tm->socialNetwork()->log());
  EXPECT_EQ(social.back().name, "fb_mobile_spent_credits");
  EXPECT_EQ(social.back().params["reason"], "TimeUp");
}

TEST_F(GameEventLogTest, ProfileHooksReportCoinsAndSessions) {
  // From here on GameData changes report themselves; the test makes no direct tracking call.
  GameEventLog::InstallProfileHooks();
  GameData::IncreaseGem(50, "");
  // The sign chooses between the earn and the spend event, and the amount is sent without it: -20
  // is reported as 20.
  GameData::IncreaseGem(-20, "SkipLevel");
  for (int i = 0; i < 5; ++i) GameData::IncreaseSession();
  EXPECT_THAT(Sent(), ElementsAre(GameEventLog::kEarnVirtualCurrencyEvent, GameEventLog::kSpendVirtualCurrencyEvent,
                                  "user_play_SS5"));
  const auto spend = Analytics()[Analytics().size() - 2].params;
  EXPECT_EQ(spend[GameEventLog::kValueParameter], 20);
  EXPECT_EQ(spend[GameEventLog::kItemNameParameter], "SkipLevel");
}

TEST_F(GameEventLogTest, InternetAndLevelEvents) {
  GameEventLog::TrackLevelStart(4);
  GameEventLog::CheckInternetAndTrack();
  NetworkReachability::SetOverride(Reachability::NotReachable);
  GameEventLog::CheckInternetAndTrack();
  GameEventLog::TrackLevelEnd(4, true);
  EXPECT_THAT(Sent(), ElementsAre("level_start", "PlayWithInternet", "PlayWithoutInternet", "level_end"));
  // Booleans are logged as text, hence the string comparison.
  EXPECT_EQ(Analytics().back().params[GameEventLog::kSuccessParameter], "true");
}

// The last play runs from the latest level_start to the end of the log: here level 2's start and
// the two events after it. The level comes from that start, so the 1 passed to the later calls
// does not change it.
TEST_F(GameEventLogTest, SummaryCountsEventsAndShowsTheLastPlay) {
  GameEventLog::TrackLevelStart(1);
  GameEventLog::TrackLevelEnd(1, false);
  GameEventLog::TrackLevelStart(2);
  GameEventLog::TrackStartLevel(1);
  GameEventLog::TrackClearLevel(1);
  tm->Flush();
  auto s = EventLogSummary::Read(tm->analyticsService()->log()->file());
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.counts["level_start"], 2u);
  EXPECT_EQ(s.lastPlayLevel, "2");
  ASSERT_EQ(s.lastPlay.size(), 3u);
  EXPECT_EQ(s.lastPlay[2].name, "Clear");
  EXPECT_NE(s.Format().find("Last play (level 2)"), std::string::npos);
  // A line that is not JSON is counted and skipped, and reading goes on.
  EXPECT_EQ(EventLogSummary::Parse("not json\n{\"name\":\"A\"}\n").unreadable, 1u);
  EXPECT_FALSE(EventLogSummary::Read(h.saveDir() / "missing.jsonl").ok);
}


TEST_F(GameEventLogTest, MilestoneTables) {
  for (int level = 0; level <= 310; ++level) GameEventLog::TrackCompleteLevel(level);
  std::map<std::string, int> counts;
  for (const auto& n : Sent()) ++counts[n];
  std::map<std::string, int> expected;
  // Levels 10, 15 and 20 are raised again by the next loop and so end at 2, the others at 1.
  // Comparing whole maps also catches events that should not be there.
  for (int level = 0; level <= 20; ++level) ++expected["CompleteLevel" + std::to_string(level)];
  for (int level : {10, 15, 20, 30, 50, 70, 100, 150, 200, 300}) ++expected["CompleteLevel" + std::to_string(level)];
  EXPECT_EQ(counts, expected);

  // Goes past the last milestone, 20, to show that 25 sends nothing.
  for (int i = 0; i < 25; ++i) GameEventLog::TrackTimeUp();
  EXPECT_THAT(Sent(), ElementsAre("TimeUp_5", "TimeUp_10", "TimeUp_15", "TimeUp_20"));
  for (int i = 0; i < 12; ++i) GameEventLog::TrackContinue(true);
  std::vector<std::string> milestones;
  // The prefix is case-sensitive, so the CONTINUE and CONTINUE_GAME events do not match.
  for (const auto& n : Sent())
    if (n.rfind("Continue_", 0) == 0) milestones.push_back(n);
  EXPECT_THAT(milestones, ElementsAre("Continue_2", "Continue_4", "Continue_6", "Continue_8", "Continue_10"));
  // Walks every count up to 600, so the exact comparison covers the gaps between milestones as
  // well.
  for (int s = 0; s <= 600; ++s) GameEventLog::LogSession(s);
  std::vector<std::string> sessions;
  for (int s : {5, 10, 20, 25, 30, 35, 40, 50, 60, 70, 80, 90, 100, 200, 500})
    sessions.push_back("user_play_SS" + std::to_string(s));
  EXPECT_EQ(Sent(), sessions);
}

// A skip sends the general event first, then one for the way it was paid: true is coins, false is
// video.
TEST_F(GameEventLogTest, SkipAndShortDailyTotals) {
  GameEventLog::TrackSkipLevel(true);
  GameEventLog::TrackSkipLevel(false);
  EXPECT_THAT(Sent(), ElementsAre("SKIP_NORMAL_LEVEL", "SKIP_LEVEL_COIN", "SKIP_NORMAL_LEVEL", "SKIP_LEVEL_VIDEO"));
  GameEventLog::DailyRule().MeetConditionToExecuteNextEvent = [](std::string_view) { return true; };
  eng::Prefs::SetFloat(GameEventLog::kSessionDurationKey, 19 * 60.f);
  GameEventLog::TrackSessionDuration(false);
  EXPECT_THAT(Sent(), IsEmpty()) << "under 20 minutes there is no checkpoint";
  // 6 / 4 = 1.5, and level 1 is written as level 2.
  GameEventLog::TrackMatchSpeed(6.f, 4, 1);
  EXPECT_EQ(Analytics().back().params["speed"], "level_2_1.5");
}

}  // namespace
}  // namespace tt::test
