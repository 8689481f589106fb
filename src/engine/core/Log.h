#pragma once
// Log: the game's one diagnostic sink. Lines go to stderr by default; a test or tool can
// install its own sink to capture them, and the game switches output off when its scene
// starts (log lines are diagnostics only, nothing depends on them being shown).
//
//   eng::Log::Warning("template skipped: " + file);
//   eng::Log::SetEnabled(false);
#include <functional>
#include <string_view>

namespace eng {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, std::string_view line);

  // Output on or off; lines written while off are dropped, not queued.
  static void SetEnabled(bool enabled);
  static bool enabled();
  // Replaces the sink (an empty sink restores stderr). Lines below minLevel are dropped.
  static void SetSink(Sink sink);
  static void SetMinLevel(LogLevel level);

  // Back to stderr, enabled, all levels.
  static void Reset();
};

const char* ToString(LogLevel level);

}  // namespace eng
