#include "engine/window/FrameStats.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace eng {
namespace {

// Frames of 5 ms work every 1/50 s: the log holds one "number ms" line per frame, and the
// overlay shows the mean work time and the presented rate once a quarter second has passed.
TEST(FrameStats, LogsEveryFrameAndAveragesTheOverlay) {
  const auto file = std::filesystem::temp_directory_path() / "frame_stats_test.txt";
  FrameStats stats;
  std::string error;
  ASSERT_TRUE(stats.OpenLog(file.string(), &error)) << error;
  for (int i = 0; i < 20; ++i) {
    const double start = i * 0.02;
    stats.BeginFrame(start);
    stats.EndFrame(start + 0.005);
  }
  EXPECT_EQ(stats.frames(), 20u);
  EXPECT_NEAR(stats.lastMs(), 5.0, 1e-6);
  EXPECT_TRUE(stats.TakeOverlayChanged());
  EXPECT_FALSE(stats.TakeOverlayChanged());
  EXPECT_EQ(stats.overlayText(), "5.0 ms  50 fps");
  stats.CloseLog();
  std::ifstream in(file);
  std::string line, last;
  int lines = 0;
  while (std::getline(in, line)) {
    if (lines == 0) {
      EXPECT_EQ(line, "1 5.000");
    }
    last = line;
    ++lines;
  }
  EXPECT_EQ(lines, 20);
  EXPECT_EQ(last, "20 5.000");
  std::filesystem::remove(file);
  EXPECT_FALSE(stats.OpenLog((file.parent_path() / "no-such-dir" / "x.txt").string(), &error));
  EXPECT_NE(error.find("cannot write the frame log"), std::string::npos);
}

}  // namespace
}  // namespace eng
