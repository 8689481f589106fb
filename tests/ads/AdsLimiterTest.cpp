/*
 * Checks when interstitial ads may show, using two clocks that OnUpdate advances: the Normal one
 * runs all the time, the AdBreak one only between resume and pause. The Level type follows its own
 * rule, based on the number passed. The limiter's state is static, so the fixture resets it before
 * each test, and time moves only through the test's own calls.
 */
#include <gtest/gtest.h>

#include "ads/AdsLimiter.h"
#include "engine/core/StaticState.h"

namespace tt {
namespace {

class AdsLimiterTest : public ::testing::Test {
 protected:
  AdsLimiterTest() { eng::StaticState::ResetAll(); }
};

struct PacingCase {
  float played;        // seconds of frames
  bool adBreakRunning;
  bool normal, adBreak;
};

TEST_F(AdsLimiterTest, ClocksOpenAtTheirThresholds) {
  // Rows sit on both sides of each threshold: Normal opens at 30 s and AdBreak at 100 s. The last
  // row never resumes the AdBreak clock, so even 150 s opens only Normal.
  const PacingCase cases[] = {
      {29.9f, true, false, false}, {30.f, true, true, false}, {99.9f, true, true, false},
      {100.f, true, true, true},   {150.f, false, true, false},
  };
  for (const auto& c : cases) {
    eng::StaticState::ResetAll();
    if (c.adBreakRunning) AdsLimiter::ResumeAdBreakTimer();
    // Whole frames of 0.1 s, the last one partial, so the sum lands on the table's time.
    float left = c.played;
    // The tolerance keeps a rounding remainder from counting as one more frame.
    while (left > 1e-4f) {
      const float dt = left < 0.1f ? left : 0.1f;
      AdsLimiter::OnUpdate(dt);
      left -= dt;
    }
    AdsLimiter::TimerForNextInterTime() = c.played;  // float sums drift; pin the clocks
    // Pinned only when resumed; otherwise the last row would put 150 s on a stopped clock and hide
    // what it tests.
    if (c.adBreakRunning) AdsLimiter::TimerForNextAdBreak() = c.played;
    EXPECT_EQ(AdsLimiter::CanShowInter(AdsLimitType::Normal), c.normal) << c.played;
    EXPECT_EQ(AdsLimiter::CanShowInter(AdsLimitType::AdBreak), c.adBreak) << c.played;
  }
}

TEST_F(AdsLimiterTest, AdBreakClockRunsOnlyWhileResumed) {
  AdsLimiter::OnUpdate(50.f);
  EXPECT_EQ(AdsLimiter::TimerForNextAdBreak(), 0.f);
  EXPECT_EQ(AdsLimiter::TimerForNextInterTime(), 50.f);
  AdsLimiter::ResumeAdBreakTimer();
  AdsLimiter::OnUpdate(60.f);
  AdsLimiter::PauseAdBreakTimer();
  AdsLimiter::OnUpdate(60.f);
  // Only the middle 60 s counts here, while the Normal clock sums 50 + 60 + 60 = 170.
  EXPECT_EQ(AdsLimiter::TimerForNextAdBreak(), 60.f);
  EXPECT_EQ(AdsLimiter::TimerForNextInterTime(), 170.f);
}

TEST_F(AdsLimiterTest, ResetZeroesOnlyItsClock) {
  AdsLimiter::ResumeAdBreakTimer();
  AdsLimiter::OnUpdate(120.f);
  // Resetting Level must leave both clocks at 120 s, so Normal is still allowed afterwards.
  AdsLimiter::ResetLimitInter(AdsLimitType::Level);
  EXPECT_TRUE(AdsLimiter::CanShowInter(AdsLimitType::Normal));
  AdsLimiter::ResetLimitInter(AdsLimitType::Normal);
  EXPECT_FALSE(AdsLimiter::CanShowInter(AdsLimitType::Normal));
  EXPECT_TRUE(AdsLimiter::CanShowInter(AdsLimitType::AdBreak));
  AdsLimiter::ResetLimitInter(AdsLimitType::AdBreak);
  EXPECT_FALSE(AdsLimiter::CanShowInter(AdsLimitType::AdBreak));
  // From zero: the whole interval again.
  AdsLimiter::OnUpdate(29.5f);
  EXPECT_FALSE(AdsLimiter::CanShowInter(AdsLimitType::Normal));
  // Brings both clocks to 99.5 s, just short of the AdBreak threshold.
  AdsLimiter::OnUpdate(70.f);
  EXPECT_FALSE(AdsLimiter::CanShowInter(AdsLimitType::AdBreak));
}

TEST_F(AdsLimiterTest, LevelRule) {
  EXPECT_TRUE(AdsLimiter::CanShowInter(AdsLimitType::Level));
  EXPECT_FALSE(AdsLimiter::CanShowInter(AdsLimitType::Level, 1));
  EXPECT_TRUE(AdsLimiter::CanShowInter(AdsLimitType::Level, 2));
}

}  // namespace
}  // namespace tt
