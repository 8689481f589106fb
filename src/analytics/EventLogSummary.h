#pragma once
// EventLogSummary: reads one analytics event log (the JSON lines a channel writes) and
// tells a person what is in it: how many times each event was sent, and the funnel of the
// last level played — every event from the last level start to the end of the log.
//
//   trinket-tray --events ~/.local/share/trinket-tray/events_analytics.jsonl
//   auto s = tt::EventLogSummary::Read(path);   if (s.ok) std::fputs(s.Format().c_str(), stdout);
//
// A line that is not a JSON object with a "name" (or nests past the JSON bound) is counted as
// unreadable and skipped. It reads the file given, not its rotated predecessor, and only a
// regular file of at most kMaxFileBytes (a FIFO, a device or a folder is refused at once).
// Text from the log is printed with its control characters escaped.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tt {

class EventLogSummary {
 public:
  // Sixteen times a channel's rotation cap: logs joined by hand still fit.
  static constexpr size_t kMaxFileBytes = 16u << 20;

  struct Step {
    std::string time, name, params;  // params as compact JSON
  };

  bool ok = false;
  std::string error;  // when !ok: one line
  size_t events = 0, unreadable = 0;
  std::map<std::string, size_t> counts;
  std::vector<Step> lastPlay;  // from the last level start on; empty when none
  std::string lastPlayLevel;

  static EventLogSummary Read(const std::filesystem::path& file);
  static EventLogSummary Parse(const std::string& text);
  std::string Format() const;
  // Prints the summary of `file` to stdout; an unreadable file is one line on stderr and
  // exit code 2.
  static int Print(const std::filesystem::path& file);
};

}  // namespace tt
