/*
 * Checks how TrackingManager passes events to its analytics and attribution channels and when ad
 * counts trigger milestone events. Most tests call Build, send events through tm and read the
 * channel logs back, with the login event filtered out by Names where only the order of the test's
 * own events matters. View and click counts live in Prefs, so some tests set a count directly
 * instead of repeating calls.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>

#include "analytics/AnalyticsFixture.h"

namespace tt::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Without keys there is no log object, no attribution id and no log file, and TrackEvent can still
// be called.
TEST_F(AnalyticsFixture, ChannelsStayOffWithoutKeys) {
  Build(false);
  tm->TrackEvent("START", "level", "3");
  EXPECT_EQ(tm->analyticsService()->log(), nullptr);
  EXPECT_EQ(tm->attribution()->log(), nullptr);
  EXPECT_FALSE(tm->AppsflyerID());
  EXPECT_FALSE(std::filesystem::exists(h.saveDir() / AnalyticsServiceChannel::kLogFileName));
}

TEST_F(AnalyticsFixture, OrdinaryEventCarriesIdsAndKeepsNumberKinds) {
  // Replaces the address lookup with a fixed answer, so the logged value is known.
  TrackingManager::AddressSource() = [] { return std::string("203.0.113.7"); };
  Build();
  ASSERT_TRUE(tm->AppsflyerID());
  // One value of each kind: integers and floats stay JSON numbers, a bool becomes text. 1.5 is
  // exact in binary, so it can be compared directly.
  tm->TrackEvent("PLAY", {{"count", 4}, {"flag", true}, {"speed", 1.5f}, {"name", std::string("x")}});
  const auto events = Analytics();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, AnalyticsServiceChannel::kLoginEvent);
  const auto& p = events[1].params;
  EXPECT_TRUE(p["count"].is_number_integer());
  EXPECT_EQ(p["count"], 4);
  EXPECT_EQ(p["flag"], "true");
  EXPECT_EQ(p["speed"], 1.5);
  EXPECT_EQ(p["ip"], "203.0.113.7");
  EXPECT_EQ(p[TrackingManager::kAppsflyerIdParameter], *tm->AppsflyerID());
  EXPECT_THAT(Names(Attribution()), IsEmpty()) << "ordinary events never reach attribution";
}

// TrackLimitedEvent goes to attribution alone. An event sent with TrackEvent goes to both channels
// if its name is in the limited list. Attribution writes numbers as text, so 2 becomes "2".
TEST_F(AnalyticsFixture, LimitedEventsOnlyReachAttributionAsText) {
  Build();
  tm->TrackLimitedEvent("Rated", {{"n", 2}});
  TrackingManager::SetLimitedEventList({{"BuyHint", true}});
  tm->TrackEvent("BuyHint");
  EXPECT_THAT(Names(Analytics()), ElementsAre("BuyHint"));
  const auto limited = Attribution();
  ASSERT_EQ(limited.size(), 2u);
  EXPECT_EQ(limited[0].name, "Rated");
  EXPECT_EQ(limited[0].params["n"], "2");
  EXPECT_EQ(limited[1].name, "BuyHint");
}

TEST_F(AnalyticsFixture, EventsBeforeTheGateOpensAreDropped) {
  eng::Settings::SetString(eng::Settings::kAnalyticsKey, "k");
  // Made by hand, because Build would open the gate before the first event could be sent.
  tm = &h.scene().CreateGameObject("TrackingManager").AddComponent<TrackingManager>();
  tm->TrackEvent("EARLY");
  OpenGate();
  tm->TrackEvent("LATE");
  EXPECT_THAT(Names(Analytics()), ElementsAre("LATE"));
}

TEST_F(AnalyticsFixture, ShowInterFailOnlyWhenSwitchedOn) {
  Build();
  tm->TrackShowInterFail("CanShowInter_false");
  // Switches off this one event; the second reason must therefore be absent from the log.
  tm->shoudTrackInterShowFail = false;
  tm->TrackShowInterFail("Adapter");
  const auto events = Analytics();
  ASSERT_EQ(Names(events), std::vector<std::string>{TrackingManager::kShowInterFailEvent});
  EXPECT_EQ(events.back().params["reason"], "CanShowInter_false");
}

// Both channels are measured before the fifth view, so only what that single call adds is
// compared.
TEST_F(AnalyticsFixture, FifthInterstitialSendsEveryViewMilestone) {
  Build();
  for (int i = 0; i < 4; ++i) tm->TrackAdsShow(AdsType::Interstitial);
  tm->TrackAdsShow(AdsType::Banner);  // banners do not count
  h.Step(0.f);
  const size_t before = Names(Analytics()).size();
  const size_t limitedBefore = Names(Attribution()).size();
  tm->TrackAdsShow(AdsType::Interstitial);
  auto names = Names(Analytics());
  names.erase(names.begin(), names.begin() + static_cast<long>(before));
  // The total milestone is named ad_view_5 here but ad_views_5 on attribution; the two spellings
  // are easily confused.
  EXPECT_THAT(names, ElementsAre("ADS_INTERSTITIAL_SHOW", "ad_view_5", "ad_views_inters_5"));
  auto limited = Attribution();
  limited.erase(limited.begin(), limited.begin() + static_cast<long>(limitedBefore));
  ASSERT_EQ(limited.size(), 3u);
  EXPECT_EQ(limited[0].name, "af_ad_view");
  EXPECT_EQ(limited[0].params["af_adrev_ad_type"], "Interstitial");
  EXPECT_EQ(limited[1].name, "ad_views_5");
  EXPECT_EQ(limited[2].name, "ad_views_inters_5");
}

// The first click of any kind sends ad_clicks_1 ahead of the click event. The second reaches no
// milestone and sends the click event alone.
TEST_F(AnalyticsFixture, ClickMilestones) {
  Build();
  tm->TrackAdsClick(AdsType::RewardedVideo);
  tm->TrackAdsClick(AdsType::RewardedVideo);
  EXPECT_THAT(Names(Analytics()), ElementsAre("ad_clicks_1", "ADS_REWARD_CLICK", "ADS_REWARD_CLICK"));
  // Puts the interstitial count on a milestone. A banner click does not raise it, but the check
  // still runs and finds 3.
  eng::Prefs::SetInt(TrackingManager::interAdClick, 3);
  tm->TrackAdsClick(AdsType::Banner);
  auto names = Names(Analytics());
  EXPECT_EQ(names.back(), "Interstitial_Click_3") << "a banner click repeats a standing milestone";
  EXPECT_EQ(Attribution().back().params["af_adrev_ad_type"], "Banner");
}

// Analytics names the ad kind in the event and adds the placement; attribution carries the kind as
// a parameter.
TEST_F(AnalyticsFixture, CompletionCarriesThePlacement) {
  Build();
  tm->TrackAdsComplete(AdsType::RewardedVideo, "MoreTime");
  const auto events = Analytics();
  EXPECT_EQ(events.back().name, "ADS_REWARD_COMPLETE");
  EXPECT_EQ(events.back().params["location"], "MoreTime");
  EXPECT_EQ(Attribution().back().params["ad_type"], "RewardedVideo");
}


// Every milestone list, walked count by count.
std::vector<int> Suffixes(const std::vector<std::string>& names, const std::string& prefix) {
  // Keeps only names whose prefix is followed by a digit, so std::stoi has a number to read. The
  // size test guards the index, and the cast is needed because std::isdigit is undefined for
  // negative char values.
  std::vector<int> out;
  for (const auto& n : names)
    if (n.rfind(prefix, 0) == 0 && n.size() > prefix.size() && std::isdigit(static_cast<unsigned char>(n[prefix.size()])))
      out.push_back(std::stoi(n.substr(prefix.size())));
  return out;
}

TEST_F(AnalyticsFixture, ViewMilestoneTables) {
  Build();
  // 45 views pass the end of both lists: the reward list stops at 40, the total list at 35.
  for (int r = 0; r < 45; ++r) tm->TrackAdsShow(AdsType::RewardedVideo);
  auto names = Names(Analytics());
  EXPECT_THAT(Suffixes(names, "ad_views_reward_"), ElementsAre(5, 10, 15, 20, 25, 30, 35, 40));
  EXPECT_THAT(Suffixes(names, "ad_view_"), ElementsAre(5, 10, 15, 20, 25, 30, 35));
  eng::Prefs::SetInt(TrackingManager::rewardAdView, 0);
  // 40 views go beyond the last interstitial milestone, 35. Both channels must show the same list.
  for (int i = 0; i < 40; ++i) tm->TrackAdsShow(AdsType::Interstitial);
  names = Names(Analytics());
  EXPECT_THAT(Suffixes(names, "ad_views_inters_"), ElementsAre(5, 10, 15, 20, 25, 30, 35));
  EXPECT_THAT(Suffixes(Names(Attribution()), "ad_views_inters_"), ElementsAre(5, 10, 15, 20, 25, 30, 35));
}

// The lists differ: total clicks have entries at 1, 8 and 25 that the per-kind lists lack, while
// those begin at 3.
TEST_F(AnalyticsFixture, ClickMilestoneTables) {
  Build();
  for (int i = 0; i < 32; ++i) tm->TrackAdsClick(AdsType::Interstitial);
  auto names = Names(Analytics());
  EXPECT_THAT(Suffixes(names, "ad_clicks_"), ElementsAre(1, 5, 8, 10, 15, 20, 25, 30));
  EXPECT_THAT(Suffixes(names, "Interstitial_Click_"), ElementsAre(3, 5, 10, 15, 20, 30));
  // The plain click event is sent for each click, milestone or not.
  EXPECT_EQ(std::count(names.begin(), names.end(), "ADS_INTERSTITIAL_CLICK"), 32);
  for (int i = 0; i < 32; ++i) tm->TrackAdsClick(AdsType::RewardedVideo);
  EXPECT_THAT(Suffixes(Names(Analytics()), "Reward_Click_"), ElementsAre(3, 5, 10, 15, 20, 30));
  // The rewarded count is kept apart from the 32 interstitial clicks before it.
  EXPECT_EQ(eng::Prefs::GetInt(TrackingManager::rewardAdClick), 32);
}

}  // namespace
}  // namespace tt::test
