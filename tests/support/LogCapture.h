#pragma once
// LogCapture: collects every log line written while it lives (and turns output on).
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace tt::test {

class LogCapture {
 public:
  struct Line {
    eng::LogLevel level;
    std::string text;
  };
  LogCapture() {
    eng::Log::SetEnabled(true);
    eng::Log::SetSink([this](eng::LogLevel l, std::string_view t) { lines.push_back({l, std::string(t)}); });
  }
  ~LogCapture() { eng::Log::SetSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // How many lines at the level contain the text.
  size_t Count(eng::LogLevel level, const std::string& text) const {
    size_t n = 0;
    for (const auto& l : lines) n += (l.level == level && l.text.find(text) != std::string::npos) ? 1 : 0;
    return n;
  }
  size_t Count(eng::LogLevel level) const {
    size_t n = 0;
    for (const auto& l : lines) n += l.level == level ? 1 : 0;
    return n;
  }

  std::vector<Line> lines;
};

}  // namespace tt::test
