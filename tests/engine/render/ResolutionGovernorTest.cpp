#include <gtest/gtest.h>

#include "engine/render/ResolutionGovernor.h"

namespace {

using eng::ResolutionGovernor;

ResolutionGovernor After(int frames, double seconds, ResolutionGovernor g = {}) {
  for (int i = 0; i < frames; ++i) g.AddFrame(seconds);
  return g;
}

constexpr float kFloor = ResolutionGovernor::kLevels.back();
constexpr int kWindow = ResolutionGovernor::kWindow;

// Slow frames step the scene down one level a window at a time, never below the floor of
// about half the pixels; fast frames bring it back; frames that just fill a 60 Hz display
// (vsync) or sit in between leave it alone.
TEST(ResolutionGovernor, StepsDownWhenSlowUpWhenFastAndHoldsInBetween) {
  EXPECT_EQ(ResolutionGovernor{}.scale(), 1.f);
  EXPECT_EQ(After(kWindow - 1, 0.1).scale(), 1.f) << "one window of frames before a decision";
  EXPECT_EQ(After(kWindow, 0.1).scale(), ResolutionGovernor::kLevels[1]);
  EXPECT_EQ(After(2 * kWindow - 1, 0.1).scale(), ResolutionGovernor::kLevels[1]) << "a level is held a window";
  EXPECT_EQ(After(2 * kWindow, 0.1).scale(), ResolutionGovernor::kLevels[2]);
  EXPECT_EQ(After(3 * kWindow, 0.1).scale(), kFloor);
  EXPECT_EQ(After(10 * kWindow, 0.1).scale(), kFloor);
  EXPECT_NEAR(kFloor * kFloor, 0.49f, 0.005f);

  const ResolutionGovernor low = After(3 * kWindow, 0.1);
  EXPECT_EQ(After(kWindow, 0.005, low).scale(), ResolutionGovernor::kLevels[2]);
  EXPECT_EQ(After(3 * kWindow, 0.005, low).scale(), 1.f);
  EXPECT_EQ(After(10 * kWindow, 0.013, low).scale(), kFloor) << "13 ms would not fit with more pixels";
  EXPECT_EQ(After(10 * kWindow, 1.0 / 60.0).scale(), 1.f) << "a vsync-paced frame is not slow";
  EXPECT_EQ(After(10 * kWindow, 0.002).scale(), 1.f) << "fast frames at full size stay there";

  // One long stall among fast frames is averaged out only if the mean stays in budget.
  ResolutionGovernor mixed;
  for (int i = 0; i < kWindow; ++i) mixed.AddFrame(i == 3 ? 0.05 : 0.01);
  EXPECT_EQ(mixed.scale(), 1.f);

  ResolutionGovernor reset = low;
  reset.Reset();
  EXPECT_EQ(reset.scale(), 1.f);
}

}  // namespace
