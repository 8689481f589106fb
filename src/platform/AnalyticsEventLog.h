#pragma once
// AnalyticsEventLog: what an analytics SDK is to the game on this desktop build — an
// append-only event log, one JSON object per line, in the save folder. Each channel (the
// analytics service, the social network, the attribution service) owns one log file.
//
//   tt::AnalyticsEventLog log(eng::SaveDir::Current() / "events_analytics.jsonl");
//   log.Append("START", {{"level", "3"}});           // main thread; returns at once
//   log.Flush();                                     // tests and tools: wait for the disk
//
// A line reads {"time":"2026-12-24T21:30:00.125Z","name":"START","params":{"level":"3"}}.
// Names and values go through the JSON writer, so quotes, control characters and bytes
// that are not UTF-8 (replaced by U+FFFD) can never break a line. Appending only queues the
// line; a writer thread owned by the log writes queued lines in batches, so the frame never
// waits for the disk. When the file would pass maxBytes it is renamed to "<file>.1"
// (replacing an older one) and a new file starts: at most twice the cap is kept. The log is
// a file of the save folder like any other: opened without blocking and never through a
// link; a link, FIFO or folder at the log's name or at "<file>.1" is moved aside
// ("<name>.corrupt-<stamp>", with a warning) and the log goes on in a plain file. A write or
// rotation that fails (full disk, folder gone) drops that batch with one warning, and a
// writer that falls kMaxQueuedLines behind drops new lines: memory and disk stay bounded,
// play goes on.
// The destructor writes what is queued and joins the writer.
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace tt {

class AnalyticsEventLog {
 public:
  static constexpr size_t kDefaultMaxBytes = 1 << 20;
  static constexpr const char* kRotatedSuffix = ".1";
  // Lines waiting for the writer; beyond this (a disk that stalls) new lines are dropped.
  static constexpr size_t kMaxQueuedLines = 8192;

  explicit AnalyticsEventLog(std::filesystem::path file, size_t maxBytes = kDefaultMaxBytes);
  ~AnalyticsEventLog();
  AnalyticsEventLog(const AnalyticsEventLog&) = delete;
  AnalyticsEventLog& operator=(const AnalyticsEventLog&) = delete;

  // params must be a JSON object (or null for none). Any thread.
  void Append(std::string_view name, const nlohmann::ordered_json& params);
  // Blocks until every line appended before the call is written (or dropped on error).
  void Flush();

  const std::filesystem::path& file() const { return file_; }
  size_t maxBytes() const { return maxBytes_; }
  // Lines appended / lines lost to write errors, since construction.
  size_t appended() const;
  size_t dropped() const;

  // One log line (without the newline); the time is UTC wall-clock time of the call.
  static std::string FormatLine(std::string_view name, const nlohmann::ordered_json& params);

 private:
  void Run();
  void WriteBatch(const std::vector<std::string>& lines);
  bool Append(const std::string& bytes, std::string* error);
  bool ClearTheWay(const std::filesystem::path& file);
  static void Warn(std::string line);

  std::filesystem::path file_;
  size_t maxBytes_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::vector<std::string> queue_;
  size_t appended_ = 0, written_ = 0, dropped_ = 0;
  bool stop_ = false;
  bool warned_ = false;
  std::thread writer_;
};

}  // namespace tt
