/*
 * Filters diagnostic lines and hands them to an installed sink or stderr. All settings sit in one
 * state object behind a mutex, so writers on several threads see consistent settings and their
 * lines do not mix.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "engine/core/StaticState.h"

namespace eng {
namespace {

struct LogState {
  bool enabled = true;
  LogLevel minLevel = LogLevel::Info;
  Log::Sink sink;
  std::mutex mutex;  // worker threads may log too
  // Resets field by field because a mutex cannot be assigned, so the state cannot be replaced as a
  // whole.
  void Reset() {
    std::lock_guard lock(mutex);
    enabled = true;
    minLevel = LogLevel::Info;
    sink = nullptr;
  }
};

LogState& S() {
  static LogState s;
  return s;
}

const bool registered = StaticState::Register([] { S().Reset(); });

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view line) {
  (void)registered;
  auto& s = S();
  // Held while the sink runs, so a sink must not call back into Log: the mutex is not recursive.
  std::lock_guard lock(s.mutex);
  if (!s.enabled || level < s.minLevel) return;
  if (s.sink) {
    s.sink(level, line);
    return;
  }
  // A string_view need not end in a null character, so the length is passed explicitly.
  std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(line.size()), line.data());
}

void Log::SetEnabled(bool enabled) {
  std::lock_guard lock(S().mutex);
  S().enabled = enabled;
}
bool Log::enabled() {
  std::lock_guard lock(S().mutex);
  return S().enabled;
}
void Log::SetSink(Sink sink) {
  std::lock_guard lock(S().mutex);
  S().sink = std::move(sink);
}
void Log::SetMinLevel(LogLevel level) {
  std::lock_guard lock(S().mutex);
  S().minLevel = level;
}
void Log::Reset() { S().Reset(); }

}  // namespace eng
