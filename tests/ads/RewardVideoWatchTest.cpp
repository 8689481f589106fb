// The wait for a rewarded video that may never answer: only time the game spends back from
// the ad counts, and it starts over with every ad pause and every new video.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/RewardVideoWatch.h"
#include "support/GameHarness.h"

namespace tt {
namespace {

TEST(RewardVideoWatchTest, GoneOnlyAfterTheGraceBackFromTheAd) {
  test::GameHarness h;
  RewardVideoWatch watch;
  watch.Start();
  AdsManager::PauseGameAtBackground();
  EXPECT_FALSE(watch.Gone(10.f)) << "the video is still up";
  AdsManager::ResumeGame();
  EXPECT_FALSE(watch.Gone(RewardVideoWatch::kGrace * 0.8f)) << "back, but a late reward still has its moment";
  AdsManager::PauseGameAtBackground();  // another ad pause starts the count over
  EXPECT_FALSE(watch.Gone(1.f));
  AdsManager::ResumeGame();
  EXPECT_FALSE(watch.Gone(RewardVideoWatch::kGrace * 0.5f));
  EXPECT_TRUE(watch.Gone(RewardVideoWatch::kGrace * 0.5f)) << "exactly the grace is enough";
  watch.Start();  // a new video: its own count
  EXPECT_FALSE(watch.Gone(RewardVideoWatch::kGrace * 0.8f));
}

}  // namespace
}  // namespace tt
