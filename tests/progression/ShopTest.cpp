// Booster shop purchases (price check, one purchase per opening, the spent-credits
// milestone, a kill mid-purchase) and the coin shop's free-coin and video-coin timing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Strings.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "progression/BoosterPurchase.h"
#include "progression/CoinShop.h"
#include "progression/ProfileJournal.h"
#include "support/GameHarness.h"
#include "support/KilledChild.h"

namespace tt {
namespace {

using eng::Prefs;
using Result = BoosterPurchase::Result;

// Collects reports from four hooks in one list, each with its own prefix, so a test can check
// which reports were sent and also their order.
class BoosterShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Prefs::Open(h.saveDir()));
    GameData::Events().SpendVirtualCurrency = [this](int n, std::string_view, std::string_view item) {
      events.push_back(eng::Concat("spend ", n, " ", item));
    };
    auto& ev = BoosterPurchase::Events();
    ev.TrackEvent = [this](std::string_view e) { events.push_back(eng::Concat("all ", e)); };
    ev.TrackLimitedEvent = [this](std::string_view e) { events.push_back(eng::Concat("limited ", e)); };
    ev.TrackSpendCredits = [this](std::string_view reason, int n) { events.push_back(eng::Concat("credits ", reason, " ", n)); };
  }
  // Writes the balance straight to the store. This adds nothing to the event list, which lets
  // tests compare that list in full.
  static void SetCoins(int n) { Prefs::SetInt(GameData::KEY_DIAMOND, n); }

  test::GameHarness h;
  std::vector<std::string> events;
};

// 89 is one coin short of the price. A refused purchase must leave coins, boosters, spent credits
// and reports all as they were.
TEST_F(BoosterShopTest, ShortOfCoinsSpendsNothing) {
  SetCoins(89);
  BoosterPurchase shop(BoosterType::Magnet);
  EXPECT_EQ(shop.boosterPrice(), 90);
  EXPECT_EQ(shop.Buy(), Result::NotEnoughCoins);
  EXPECT_EQ(GameData::GetGem(), 89);
  EXPECT_EQ(GameData::GetMagnet(), 3);
  EXPECT_EQ(GameData::GetSpendCredits(), 0);
  EXPECT_TRUE(events.empty());
}

// The limit of one purchase belongs to the BoosterPurchase object, so both presses go to the same
// one. 500 - 90 leaves 410, and the second press changes nothing.
TEST_F(BoosterShopTest, TwoPressesBuyOnceAndReportIt) {
  SetCoins(500);
  BoosterPurchase shop(BoosterType::ExtraTime);
  EXPECT_EQ(shop.Buy(), Result::Bought);
  EXPECT_EQ(shop.Buy(), Result::AlreadyBought);
  EXPECT_EQ(GameData::GetGem(), 410);
  EXPECT_EQ(GameData::GetTimeBooster(), 6);
  EXPECT_EQ(GameData::GetSpendCredits(), 90);
  // No "credits" entry is expected, since 90 spent is still below the milestone of 300.
  EXPECT_EQ(events, (std::vector<std::string>{"spend 90 ShopExtraTime", "all BuyExtraTime", "limited BuyExtraTime"}));
  // A completed change removes its journal entry; one left behind would be there for the next
  // Recover() to act on.
  EXPECT_FALSE(Prefs::HasKey(ProfileJournal::kKey));
  // Exactly enough coins: the second press is still ignored, not sent to the coin shop.
  SetCoins(90);
  // A new object stands for a new opening of the shop, so it may buy again.
  BoosterPurchase again(BoosterType::Hint);
  EXPECT_EQ(again.Buy(), Result::Bought);
  // The balance is 0 by now, so AlreadyBought also shows that the check for an earlier purchase
  // comes before the price check.
  EXPECT_EQ(again.Buy(), Result::AlreadyBought);
  EXPECT_EQ(GameData::GetHint(), 8);
}

TEST_F(BoosterShopTest, SpentCreditsEventGoesOutOnceOnThePurchaseThatCrossesTheMilestone) {
  SetCoins(1000);
  GameData::SetSpendCredits(120);
  // Counts entries by prefix: rfind with position 0 can match only at the start of the text.
  auto creditEvents = [&] {
    int n = 0;
    for (const auto& e : events) n += e.rfind("credits ", 0) == 0 ? 1 : 0;
    return n;
  };
  BoosterPurchase(BoosterType::Hint).Buy();  // 210
  EXPECT_EQ(creditEvents(), 0);
  EXPECT_FALSE(GameData::DidTrackFacebookSpendCredits());
  // 210 + 90 reaches 300 exactly, and reaching the milestone is enough. The report carries this
  // purchase's 90, not the total.
  BoosterPurchase(BoosterType::Freeze).Buy();  // exactly 300
  EXPECT_EQ(creditEvents(), 1);
  EXPECT_NE(std::find(events.begin(), events.end(), "credits BuyFreeze 90"), events.end());
  EXPECT_TRUE(GameData::DidTrackFacebookSpendCredits());
  BoosterPurchase(BoosterType::Magnet).Buy();  // 390
  EXPECT_EQ(creditEvents(), 1);
  EXPECT_EQ(GameData::GetSpendCredits(), 390);
}

// Purchases in a child killed at random moments: afterwards the coins paid, the boosters
// received and the spent credits always describe the same whole number of purchases.
TEST_F(BoosterShopTest, KilledMidPurchaseNeverPaysWithoutBoostersOrTheReverse) {
  // Enough for 11,111 purchases at 90 over the ten rounds, because the child buys without pause
  // until it is killed.
  SetCoins(1'000'000);
  // The child opens its own connection; an open one must not cross fork().
  Prefs::Close();
  std::mt19937 rng(7);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(test::KilledMidway(rng, 300, 20000, [&] {
      if (!Prefs::Open(h.saveDir())) _exit(3);
      // Settles whatever the previous round's kill left in the journal before new purchases build
      // on those balances.
      ProfileJournal::Recover();
      // Each pass uses a fresh object, as one object sells only once. _exit leaves without running
      // the exit handlers inherited from the test process.
      for (;;)
        if (BoosterPurchase(BoosterType::Freeze).Buy() != Result::Bought) _exit(4);
    }));
    ASSERT_TRUE(Prefs::Open(h.saveDir()));
    ProfileJournal::Recover();
    // The division rounds down, so the next check fails if the credits are not a whole number of
    // purchases. For 270 spent, bought is 3, the coins must be 999,730 and Freeze 14.
    const int bought = GameData::GetSpendCredits() / 90;
    EXPECT_EQ(GameData::GetSpendCredits(), 90 * bought);
    EXPECT_EQ(GameData::GetGem(), 1'000'000 - 90 * bought);
    EXPECT_EQ(GameData::GetFreeze(), 5 + 3 * bought);
    Prefs::Close();
  }
}

// A clock the test moves by hand; stamps are whole seconds since the Unix epoch (UTC).
class ManualClock : public EventClock {
 public:
  double now = 1'799'971'200.0 + 3600.0;  // 01:00 UTC (the base is a midnight)

  // The cast cuts off the fraction, so a stamp can lie up to a second before now.
  std::string StampNow() override { return eng::Concat(static_cast<long long>(now)); }
  // Ready when the event never happened, when the full hours have passed, or when no time at all
  // has passed since the stamp.
  bool MeetConditionToExecuteNextEvent(std::string_view key, int hours) override {
    if (!Prefs::HasKey(key)) return true;
    const double elapsed = TimeFromEvent(key);
    return elapsed == 0.0 || elapsed / 3600.0 >= hours;
  }
  // Compares UTC day numbers, not elapsed hours: a stamp at 23:59 is already a day old two minutes
  // later.
  bool IsNewDay(std::string_view key) override {
    return !Prefs::HasKey(key) || Day(now) > Day(Stamp(key));
  }
  double TimeFromEvent(std::string_view key) override { return Prefs::HasKey(key) ? now - Stamp(key) : 0.0; }
  // Runs to the last second of the stamp's day, 23:59:59, and turns negative once that day is
  // over.
  double TimeToNewDay(std::string_view key) override {
    return Prefs::HasKey(key) ? (Day(Stamp(key)) + 1) * 86400.0 - 1.0 - now : 0.0;
  }

 private:
  // std::stod throws on text without a number, so callers check HasKey first.
  static double Stamp(std::string_view key) { return std::stod(Prefs::GetString(key)); }
  static double Day(double t) { return std::floor(t / 86400.0); }
};

class CoinShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Prefs::Open(h.saveDir()));
    GameData::Events().EarnVirtualCurrency = [this](int n, std::string_view) { earned += n; };
  }
  test::GameHarness h;
  int earned = 0;
  ManualClock clock;
  // Declared after the clock it is built from. It follows later changes to clock.now, and it is
  // constructed before SetUp opens Prefs.
  CoinShop shop{clock};
};

TEST_F(CoinShopTest, FreeCoinsEverySixHoursWithACountdown) {
  EXPECT_EQ(shop.FreeCoinButton().text, "GET");
  ASSERT_TRUE(shop.ClaimFreeCoin());
  EXPECT_EQ(GameData::GetGem(), 10);
  // Moves off the stamp first, since the clock counts zero elapsed time as ready. 21599.5 seconds
  // remain, and the countdown drops the fraction.
  clock.now += 0.5;
  EXPECT_FALSE(shop.FreeCoinButton().interactable);
  EXPECT_EQ(shop.FreeCoinButton().text, "05:59:59");
  EXPECT_FALSE(shop.ClaimFreeCoin());
  clock.now += 6 * 3600 - 61.5;  // 5:58:59 after the claim
  EXPECT_EQ(shop.FreeCoinButton().text, "00:01:01");
  // Exactly six hours after the claim, which already counts as due.
  clock.now += 61;
  EXPECT_TRUE(shop.FreeCoinButton().interactable);
  EXPECT_EQ(shop.FreeCoinButton().text, "GET");
  EXPECT_TRUE(shop.ClaimFreeCoin());
  EXPECT_EQ(GameData::GetGem(), 20);
  EXPECT_EQ(earned, 20);
  EXPECT_EQ(CoinShop::Countdown(3600), "01:00:00");
  EXPECT_EQ(CoinShop::Countdown(6 * 3600 - 0.2), "05:59:59");
  EXPECT_EQ(CoinShop::Countdown(-3), "00:00:00");
}

// Free-coin claims six hours apart in a child killed at random moments: the last stamp
// names how many claims were made, and the coins always match it exactly.
TEST_F(CoinShopTest, KilledMidClaimKeepsCoinsAndStampTogether) {
  Prefs::Close();
  const double base = clock.now;
  // One second over the limit, so each claim is due. It is a whole number, so stamps lose no
  // fraction and the claims can be counted back from the last one.
  constexpr double kStep = 6 * 3600 + 1;
  std::mt19937 rng(11);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(test::KilledMidway(rng, 300, 20000, [&] {
      if (!Prefs::Open(h.saveDir())) _exit(3);
      ProfileJournal::Recover();
      ManualClock c;
      // Carries on from the last saved claim. Without one, last is a step before base, so the
      // first claim falls on base itself.
      const double last = Prefs::HasKey(CoinShop::kFreeCoinKey) ? std::stod(Prefs::GetString(CoinShop::kFreeCoinKey)) : base - kStep;
      c.now = last + kStep;
      CoinShop s(c);
      for (;; c.now += kStep)
        if (!s.ClaimFreeCoin()) _exit(4);
    }));
    ASSERT_TRUE(Prefs::Open(h.saveDir()));
    ProfileJournal::Recover();
    // The first claim is at base, hence the + 1: a stamp two steps after base means 3 claims and
    // 30 coins.
    const int claims = Prefs::HasKey(CoinShop::kFreeCoinKey)
                           ? static_cast<int>(std::lround((std::stod(Prefs::GetString(CoinShop::kFreeCoinKey)) - base) / kStep)) + 1
                           : 0;
    EXPECT_EQ(GameData::GetGem(), 10 * claims);
    Prefs::Close();
  }
}

TEST_F(CoinShopTest, TenCoinVideosADayThenACountdownToTomorrow) {
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(shop.VideoCoinButton(true).interactable) << i;
    EXPECT_EQ(shop.VideoCoinButton(true).videosLeft, 10 - i);
    ASSERT_TRUE(shop.OnVideoCoinReward());
  }
  EXPECT_EQ(GameData::GetGem(), 100);
  EXPECT_EQ(earned, 100);
  EXPECT_FALSE(shop.OnVideoCoinReward());
  const auto spent = shop.VideoCoinButton(true);
  EXPECT_FALSE(spent.interactable);
  EXPECT_FALSE(spent.showCount);
  EXPECT_EQ(spent.text, "22:59:59");  // the last video at 01:00 UTC
  EXPECT_FALSE(shop.VideoCoinButton(false).interactable);

  // A restart keeps the limit; the next UTC day lifts it.
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(h.saveDir()));
  shop.OnEnter();
  EXPECT_EQ(shop.VideoCoinsLeft(), 0);
  // 01:00 plus 23 hours is exactly midnight, so the limit lifts although a full 24 hours have not
  // passed.
  clock.now += 23 * 3600;
  EXPECT_EQ(shop.VideoCoinButton(true).videosLeft, 10);  // the open shop notices the new day too
  EXPECT_EQ(shop.VideoCoinsLeft(), 10);
  EXPECT_FALSE(shop.VideoCoinButton(false).interactable);  // no video loaded
  EXPECT_TRUE(shop.VideoCoinButton(true).interactable);
}

}  // namespace
}  // namespace tt
