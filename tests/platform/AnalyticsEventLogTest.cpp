/*
 * Drives the event log against real files in the harness save folder, then reads them back as
 * separate JSON lines. Append and Flush come first, and the checks look at the files or the drop
 * counter after that. The first two tests also end the log's scope before they read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/AnalyticsEventLog.h"
#include "support/GameHarness.h"

namespace tt::test {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(AnalyticsEventLogTest, AwkwardTextStaysOneValidJsonLine) {
  GameHarness h;
  const fs::path file = h.saveDir() / "events.jsonl";
  // The space after \xfe ends the hex escape; without it the letters of "bad" would be read as
  // more hex digits. \xff and \xfe cannot occur in UTF-8, while \xc3\xa9 is one valid two-byte
  // character.
  const std::string awkward = std::string("say \"hi\"\\ \n\t\x01 end ") + "\xff\xfe bad utf-8 \xc3\xa9";
  {
    AnalyticsEventLog log(file);
    log.Append(awkward, Json{{"value", awkward}, {"n", 3}});
    log.Flush();
  }
  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 1u);
  const Json j = Json::parse(lines[0]);
  EXPECT_EQ(j["params"]["n"], 3);
  const std::string value = j["params"]["value"];
  // rfind with position 0 is a prefix test: it matches at the very start or not at all.
  EXPECT_EQ(value.rfind("say \"hi\"\\ \n\t\x01 end ", 0), 0u) << "quotes, backslash and controls survive";
  EXPECT_NE(value.find("\xef\xbf\xbd"), std::string::npos) << "bad bytes become U+FFFD";
  EXPECT_NE(value.find("\xc3\xa9"), std::string::npos) << "good UTF-8 is kept";
  EXPECT_EQ(j["name"], value);
  EXPECT_TRUE(j["time"].is_string());
}

TEST(AnalyticsEventLogTest, RotatesAtTheCapKeepingOneOlderFile) {
  GameHarness h;
  const fs::path file = h.saveDir() / "events.jsonl";
  const size_t cap = 2000;
  {
    AnalyticsEventLog log(file, cap);
    for (int i = 0; i < 200; ++i) {
      log.Append("E", Json{{"i", i}});
      // The last of these flushes is at i = 190, so events 191 to 199 wait for the Flush after the
      // loop.
      if (i % 10 == 0) log.Flush();  // several batches, as in play
    }
    log.Flush();
  }
  fs::path rotated = file;
  rotated += AnalyticsEventLog::kRotatedSuffix;
  ASSERT_TRUE(fs::exists(rotated));
  EXPECT_LE(fs::file_size(file), cap);
  EXPECT_LE(fs::file_size(rotated), cap);
  const auto last = Lines(file);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(Json::parse(last.back())["params"]["i"], 199) << "the newest event is never lost";
}

TEST(AnalyticsEventLogTest, UnwritableFolderDropsEventsWithoutStopping) {
  GameHarness h;
  AnalyticsEventLog log(h.saveDir() / "missing-folder" / "events.jsonl");
  log.Append("E", Json::object());
  log.Flush();
  EXPECT_EQ(log.dropped(), 1u);
}

}  // namespace
}  // namespace tt::test
