// --events FILE reads a log a person points it at, or one planted in the save folder: only a
// bounded regular file, any line of any shape, printed without raw control characters.
#include "analytics/EventLogSummary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/GameHarness.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

TEST(EventLogSummaryFiles, OnlyBoundedRegularFilesAreRead) {
  test::GameHarness h;
  const fs::path fifo = h.saveDir() / "fifo.jsonl";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = h.saveDir() / "big.jsonl";
  fs::resize_file((std::ofstream(big), big), EventLogSummary::kMaxFileBytes + 1);
  for (const fs::path& file : {fs::path("/dev/zero"), fifo, big, h.saveDir(), h.saveDir() / "absent"}) {
    SCOPED_TRACE(file.string());
    const auto s = EventLogSummary::Read(file);  // returns at once: no read of /dev/zero, no wait on the FIFO
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error.find('\n'), std::string::npos);
    EXPECT_NE(s.error.find(file.string()), std::string::npos) << s.error;
  }
}

TEST(EventLogSummaryFiles, LinesOfAnyShapeAreCountedNotCrashedOn) {
  const std::string deep = std::string(300000, '[') + std::string(300000, ']');
  const auto s = EventLogSummary::Parse(
      "{\"name\":\"level_start\",\"time\":5,\"params\":[1]}\n"          // wrong types for time and params
      "{\"name\":\"A\",\"params\":{\"x\":" + deep + "}}\n" +            // too deep to read
      deep + "\n"
      "{\"name\":\"B\\u001b[2J\",\"time\":\"t\\n\",\"params\":{\"k\":\"\\u0007\"}}\n");
  EXPECT_EQ(s.events, 2u);
  EXPECT_EQ(s.unreadable, 2u);
  EXPECT_EQ(s.lastPlayLevel, "");
  const std::string text = s.Format();
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
  EXPECT_NE(text.find("B\\x1b[2J"), std::string::npos) << text;
}

}  // namespace
}  // namespace tt
