#include "platform/AnalyticsEventLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Strings.h"
#include "engine/core/Workers.h"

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

AnalyticsEventLog::AnalyticsEventLog(fs::path file, size_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {
  // With no threads, Append writes each line itself.
  if (eng::Workers::ThreadsAvailable()) writer_ = std::thread([this] { Run(); });
}

AnalyticsEventLog::~AnalyticsEventLog() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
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
      ++dropped_;
      return;
    }
    if (writer_.joinable()) queue_.push_back(std::move(line));
  }
  if (!writer_.joinable()) return WriteBatch({std::move(line)});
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

void AnalyticsEventLog::Warn(std::string line) {
  // The log is not ours to call from this thread: the warning goes out on the main thread.
  eng::MainThread::Post([line = std::move(line)] { eng::Log::Warning(line); });
}

// Whatever is not a plain file at `file` (a link, a FIFO, a folder) is moved aside, never
// written through or waited on. False when it is there and cannot be moved.
bool AnalyticsEventLog::ClearTheWay(const fs::path& file) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(file, ec);
  if (ec || st.type() == fs::file_type::not_found || st.type() == fs::file_type::regular) return true;
  std::string error;
  const fs::path aside = eng::AtomicFile::MoveAside(file, &error);
  if (aside.empty()) return false;
  Warn(eng::Concat("analytics log: ", eng::Quoted(file.string()), " is not a regular file, moved aside to ",
                   eng::Quoted(aside.string())));
  return true;
}

bool AnalyticsEventLog::Append(const std::string& bytes, std::string* error) {
  fs::path rotated = file_;
  rotated += kRotatedSuffix;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!ClearTheWay(file_)) {
      *error = "not a regular file and cannot be moved aside";
      return false;
    }
    const int fd = eng::AtomicFile::OpenForWriting(file_, /*append=*/true, /*followLinks=*/false, error);
    if (fd < 0) return false;
    struct stat st {};
    const auto size = ::fstat(fd, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
    if (attempt == 0 && size > 0 && size + bytes.size() > maxBytes_) {
      // Full: the file becomes "<file>.1" (replacing an older one) and a new file starts. A
      // folder or the like at that name is moved aside first; a rotation that still fails
      // drops the batch rather than letting the log pass its cap.
      ::close(fd);
      std::error_code ec;
      if (!ClearTheWay(rotated) || (fs::rename(file_, rotated, ec), ec)) {
        *error = eng::Concat("cannot rotate to ", eng::Quoted(rotated.string()), ec ? ": " + ec.message() : "");
        return false;
      }
      continue;
    }
    size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        *error = eng::Concat("cannot write: ", std::strerror(n < 0 ? errno : EIO));
        ::close(fd);
        return false;
      }
      written += static_cast<size_t>(n);
    }
    ::close(fd);
    return true;
  }
  *error = "cannot rotate";
  return false;
}

void AnalyticsEventLog::WriteBatch(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes.append(l).push_back('\n');
  std::string error;
  const bool ok = Append(bytes, &error);
  std::lock_guard lock(mutex_);
  if (ok) {
    written_ += lines.size();
    return;
  }
  dropped_ += lines.size();
  if (!warned_) {
    warned_ = true;
    Warn(eng::Concat("analytics log ", eng::Quoted(file_.string()), " cannot be written (", error, "); events dropped"));
  }
}

}  // namespace tt
