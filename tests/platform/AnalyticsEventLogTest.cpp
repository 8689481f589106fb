/*
 * Tests that the event log keeps one JSON object per line in a plain file, holds to its byte cap
 * by rotating, and drops events instead of failing its caller. Each test appends events, flushes,
 * and then reads the file back or asks for the dropped count. Warnings are looked for after a
 * drain of the main-thread queue.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/MainThread.h"
#include "platform/AnalyticsEventLog.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt::test {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Reads in binary, so a stray carriage return would stay visible. A missing file gives an empty
// list.
std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(AnalyticsEventLogTest, AwkwardTextStaysOneValidJsonLine) {
  GameHarness h;
  const fs::path file = h.saveDir() / "events.jsonl";
  // The spaces after \x01 and \xfe matter: a hex escape takes in every hex digit that follows, and
  // the e of end and the b of bad are such digits.
  const std::string awkward = std::string("say \"hi\"\\ \n\t\x01 end ") + "\xff\xfe bad utf-8 \xc3\xa9";
  {
    AnalyticsEventLog log(file);
    // The same text is name and value, so both must come out cleaned alike.
    log.Append(awkward, Json{{"value", awkward}, {"n", 3}});
    log.Flush();
  }
  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 1u);
  const Json j = Json::parse(lines[0]);
  EXPECT_EQ(j["params"]["n"], 3);
  const std::string value = j["params"]["value"];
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
    // An event line is at least 40 bytes with its time, name and params, so 200 of them take at
    // least 8,000 and the cap of 2,000 forces more than one rotation. The last flush in the loop
    // is at i = 190; the one after it writes 191 to 199.
    for (int i = 0; i < 200; ++i) {
      log.Append("E", Json{{"i", i}});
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
  LogCapture lines;
  // The parent folder does not exist, so the file cannot be opened.
  AnalyticsEventLog log(h.saveDir() / "missing-folder" / "events.jsonl");
  log.Append("E", Json::object());
  log.Flush();
  log.Append("E", Json::object());
  log.Flush();
  EXPECT_EQ(log.dropped(), 2u);
  eng::MainThread::Drain();
  EXPECT_EQ(lines.Count(eng::LogLevel::Warning, "cannot be written"), 1u) << "one warning, not one per batch";
}

// The log is a file of the save folder like any other. A FIFO at its name kept the writer
// (and so the exit) waiting for ever, a link made it append to the link's target outside the
// folder, and a folder at "<file>.1" made rotation fail unseen, the log growing past its cap.
// Each is moved aside and the log goes on in a plain file, within its cap.
TEST(AnalyticsEventLogTest, PlantedEntriesAreMovedAsideNeverWrittenThroughOrWaitedOn) {
  GameHarness h;
  const fs::path file = h.saveDir() / "events.jsonl";
  const fs::path rotated = fs::path(file.string() + AnalyticsEventLog::kRotatedSuffix);
  const fs::path outside = h.saveDir() / "outside.txt";
  const size_t cap = 2000;
  struct Case {
    const char* name;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"a link", [&] { fs::create_symlink(outside, file); }},
      {"a folder", [&] { fs::create_directory(file); }},
      {"a folder at the rotated name", [&] { fs::create_directories(rotated / "inside"); }},
      {"a link at the rotated name", [&] { fs::create_symlink(outside, rotated); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the logs and moved-aside entries of the case before, so that exactly one .corrupt-
    // name is counted below.
    for (const auto& e : fs::directory_iterator(h.saveDir())) fs::remove_all(e.path());
    std::ofstream(outside) << "keep\n";
    c.plant();
    LogCapture lines;
    {
      AnalyticsEventLog log(file, cap);
      // 100 lines of at least 40 bytes pass the cap of 2,000, so a rotation happens in each case
      // and the rotated name has to be usable too.
      for (int i = 0; i < 100; ++i) {
        log.Append("E", Json{{"i", i}});
        if (i % 10 == 0) log.Flush();
      }
      log.Flush();
      EXPECT_EQ(log.dropped(), 0u);
    }  // the writer is joined: the FIFO cannot hold it
    // symlink_status looks at the entry itself; plain status would follow a link and report its
    // target.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_LE(fs::file_size(file), cap);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(rotated)));
    EXPECT_LE(fs::file_size(rotated), cap);
    EXPECT_EQ(Json::parse(Lines(file).back())["params"]["i"], 99);
    EXPECT_EQ(Lines(outside), std::vector<std::string>{"keep"});
    int aside = 0;
    for (const auto& e : fs::directory_iterator(h.saveDir())) aside += e.path().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(aside, 1);
    eng::MainThread::Drain();
    EXPECT_EQ(lines.Count(eng::LogLevel::Warning, "moved aside"), 1u);
  }
}

}  // namespace
}  // namespace tt::test
