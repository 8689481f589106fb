#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

TEST(CommandLine, ParsesKnownOptions) {
  auto r = CommandLine::Parse({"--headless", "--frames", "120", "--seed=9", "--save-dir", "/tmp/x", "--settings", "s.json"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 9u);
  EXPECT_EQ(r.options.saveDir, "/tmp/x");
  EXPECT_EQ(r.options.settingsFile, "s.json");
}

TEST(CommandLine, RejectsWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus' (see --help)"},
      {{"--frames"}, "option --frames needs a value N"},
      {{"--frames", "-3"}, "bad value '-3' for --frames"},
      {{"--frames", "12x"}, "bad value '12x' for --frames"},
      {{"--seed", "abc"}, "bad value 'abc' for --seed"},
      {{"--headless=1"}, "option --headless takes no value"},
  };
  for (const auto& c : cases) {
    auto r = CommandLine::Parse(c.args);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, FrameTimeOptions) {
  auto r = CommandLine::Parse({"--fps", "--frame-log", "frames.txt"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.showFps);
  EXPECT_EQ(r.options.frameLog, "frames.txt");
  EXPECT_FALSE(CommandLine::Parse({}).options.showFps);
  EXPECT_EQ(CommandLine::Parse({"--frame-log"}).error, "option --frame-log needs a value FILE");
}

}  // namespace
}  // namespace tt
