#include <gtest/gtest.h>

#include "engine/render/ResolutionGovernor.h"

namespace {

using eng::ResolutionGovernor;

ResolutionGovernor After(int frames, double seconds, ResolutionGovernor g = {}) {
  for (int i = 0; i < frames; ++i) g.AddFrame(seconds);
  return g;
}

// The level a governor is at, as an index into kLevels.
int LevelOf(const ResolutionGovernor& g) {
  for (size_t i = 0; i < ResolutionGovernor::kLevels.size(); ++i)
    if (ResolutionGovernor::kLevels[i].scale == g.scale() && ResolutionGovernor::kLevels[i].smoothEdges == g.smoothEdges())
      return static_cast<int>(i);
  return -1;
}

constexpr int kLowest = static_cast<int>(ResolutionGovernor::kLevels.size()) - 1;
constexpr int kWindow = ResolutionGovernor::kWindow;

// Slow frames step the scene down one level a window at a time, never below the floor of
// about half the pixels without the edge filter; fast frames bring it back; frames that just
// fill a 60 Hz display (vsync) or sit in between leave it alone.
TEST(ResolutionGovernor, StepsDownWhenSlowUpWhenFastAndHoldsInBetween) {
  EXPECT_EQ(ResolutionGovernor{}.scale(), 1.f);
  EXPECT_TRUE(ResolutionGovernor{}.smoothEdges());
  EXPECT_EQ(LevelOf(After(kWindow - 1, 0.1)), 0) << "one window of frames before a decision";
  EXPECT_EQ(LevelOf(After(kWindow, 0.1)), 1);
  EXPECT_EQ(LevelOf(After(2 * kWindow - 1, 0.1)), 1) << "a level is held a window";
  EXPECT_EQ(LevelOf(After(2 * kWindow, 0.1)), 2);
  EXPECT_EQ(LevelOf(After(kLowest * kWindow, 0.1)), kLowest);
  EXPECT_EQ(LevelOf(After(10 * kWindow, 0.1)), kLowest);
  // The edge filter goes only after the pixels have: last, at the smallest scale.
  const ResolutionGovernor floor = After(10 * kWindow, 0.1);
  EXPECT_NEAR(floor.scale() * floor.scale(), 0.49f, 0.005f);
  EXPECT_FALSE(floor.smoothEdges());
  EXPECT_EQ(LevelOf(After((kLowest - 1) * kWindow, 0.1)), kLowest - 1);
  EXPECT_EQ(ResolutionGovernor::kLevels[kLowest - 1].scale, floor.scale());
  EXPECT_TRUE(ResolutionGovernor::kLevels[kLowest - 1].smoothEdges);

  EXPECT_EQ(LevelOf(After(kWindow, 0.005, floor)), kLowest - 1);
  EXPECT_EQ(LevelOf(After(kLowest * kWindow, 0.005, floor)), 0);
  EXPECT_EQ(LevelOf(After(10 * kWindow, 0.013, floor)), kLowest) << "13 ms would not fit with more work";
  EXPECT_EQ(LevelOf(After(10 * kWindow, 1.0 / 60.0)), 0) << "a vsync-paced frame is not slow";
  EXPECT_EQ(LevelOf(After(10 * kWindow, 0.002)), 0) << "fast frames at full size stay there";

  // One long stall among fast frames is averaged out only if the mean stays in budget.
  ResolutionGovernor mixed;
  for (int i = 0; i < kWindow; ++i) mixed.AddFrame(i == 3 ? 0.05 : 0.01);
  EXPECT_EQ(LevelOf(mixed), 0);

  ResolutionGovernor reset = floor;
  reset.Reset();
  EXPECT_EQ(LevelOf(reset), 0);
}

}  // namespace
