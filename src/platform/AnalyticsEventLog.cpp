/*
 * Queues formatted event lines in memory and lets one background thread append them to a file in
 * batches. Append formats the line outside the lock and pushes it; Run swaps the whole queue out
 * and hands it to WriteBatch, which rotates the file when needed. The queue and the counters share
 * mutex_, while wake_ tells the writer about work or a stop and idle_ tells Flush that a batch is
 * settled.
 */
#include "platform/AnalyticsEventLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Strings.h"

namespace fs = std::filesystem;

namespace tt {
namespace {

using Json = nlohmann::ordered_json;

std::string UtcNow() {
  using namespace std::chrono;
  // Seconds and milliseconds come from one clock sample, so they cannot disagree at a second
  // boundary: 1700000000125 ms gives ".125".
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buf;
}

}  // namespace

// writer_ is declared last in the class, so the mutex, the condition variables and the queue exist
// before Run starts using them.
AnalyticsEventLog::AnalyticsEventLog(fs::path file, size_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes), writer_([this] { Run(); }) {}

AnalyticsEventLog::~AnalyticsEventLog() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

std::string AnalyticsEventLog::FormatLine(std::string_view name, const Json& params) {
  Json line;
  line["time"] = UtcNow();
  line["name"] = std::string(name);
  line["params"] = params.is_object() ? params : Json::object();
  // replace: a value that is not UTF-8 is written with U+FFFD instead of throwing.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AnalyticsEventLog::Append(std::string_view name, const Json& params) {
  std::string line = FormatLine(name, params);
  {
    std::lock_guard lock(mutex_);
    ++appended_;
    if (queue_.size() >= kMaxQueuedLines) {
      // A refused line counts as both appended and dropped, so Flush does not wait for it.
      ++dropped_;
      return;
    }
    queue_.push_back(std::move(line));
  }
  wake_.notify_one();
}

void AnalyticsEventLog::Flush() {
  std::unique_lock lock(mutex_);
  const size_t target = appended_;
  idle_.wait(lock, [&] { return written_ + dropped_ >= target; });
}

size_t AnalyticsEventLog::appended() const {
  std::lock_guard lock(mutex_);
  return appended_;
}

size_t AnalyticsEventLog::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void AnalyticsEventLog::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    // A stop ends the loop only once the queue is empty, so lines queued before destruction still
    // reach WriteBatch.
    if (queue_.empty() && stop_) return;
    std::vector<std::string> batch;
    batch.swap(queue_);
    // WriteBatch locks mutex_ itself, so holding it here would deadlock; Append can fill the
    // emptied queue meanwhile.
    lock.unlock();
    WriteBatch(batch);
    lock.lock();
    idle_.notify_all();
  }
}

void AnalyticsEventLog::WriteBatch(const std::vector<std::string>& lines) {
  size_t bytes = 0;
  for (const auto& l : lines) bytes += l.size() + 1;
  std::error_code ec;
  const auto size = fs::exists(file_, ec) ? fs::file_size(file_, ec) : 0;
  // With a cap of 1048576, a file of 1048000 bytes and a batch of 600 make 1048600, so the file is
  // renamed first. An empty or absent file is never rotated, so a batch larger than the cap is
  // still written whole.
  if (!ec && size > 0 && size + bytes > maxBytes_) {
    fs::path rotated = file_;
    rotated += kRotatedSuffix;
    fs::rename(file_, rotated, ec);
  }
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  for (const auto& l : lines) out << l << '\n';
  out.flush();
  const bool ok = static_cast<bool>(out);
  std::lock_guard lock(mutex_);
  if (ok) {
    written_ += lines.size();
    return;
  }
  // The whole batch counts as lost, even if part of it reached the file.
  dropped_ += lines.size();
  if (!warned_) {
    warned_ = true;
    // The log is not ours to call from this thread: the warning goes out on the main thread.
    eng::MainThread::Post([line = eng::Concat("analytics log ", file_.string(), " cannot be written; events dropped")] {
      eng::Log::Warning(line);
    });
  }
}

}  // namespace tt
