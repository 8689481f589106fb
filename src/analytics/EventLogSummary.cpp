/*
 * Turns a log of JSON lines into a readable report: Read loads the whole file, Parse counts events
 * and collects the last play, Format lays out the text. Print chains these steps and maps the
 * outcome to an exit code. Parse goes through the lines once, in file order.
 */
#include "analytics/EventLogSummary.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "analytics/GameEventLog.h"
#include "engine/core/Strings.h"

namespace tt {

using Json = nlohmann::ordered_json;

EventLogSummary EventLogSummary::Parse(const std::string& text) {
  EventLogSummary s;
  s.ok = true;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // With exceptions turned off, a malformed line yields a discarded value, which is not an
    // object and so lands in the unreadable count.
    Json j = Json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
      ++s.unreadable;
      continue;
    }
    ++s.events;
    Step step{j.value("time", ""), j["name"].get<std::string>(),
              j.contains("params") ? j["params"].dump(-1, ' ', false, Json::error_handler_t::replace) : "{}"};
    ++s.counts[step.name];
    if (step.name == GameEventLog::kLevelStartEvent) {
      s.lastPlay.clear();
      s.lastPlayLevel = j.contains("params") ? j["params"].value(GameEventLog::kLevelParameter, "") : "";
    }
    // Steps are kept only after a level start. For the events A, start, B, start, C the list ends
    // as start, C, while all five are counted. The move comes last because step.name is read
    // above.
    if (!s.lastPlay.empty() || step.name == GameEventLog::kLevelStartEvent) s.lastPlay.push_back(std::move(step));
  }
  return s;
}

EventLogSummary EventLogSummary::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    EventLogSummary s;
    s.error = eng::Concat("event log ", file.string(), " cannot be read");
    return s;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

std::string EventLogSummary::Format() const {
  std::ostringstream out;
  out << events << " events";
  if (unreadable) out << ", " << unreadable << " unreadable lines skipped";
  out << "\n\nEvents by count:\n";
  std::vector<std::pair<std::string, size_t>> sorted(counts.begin(), counts.end());
  // The map delivers names in alphabetical order, and the stable sort keeps that order among equal
  // counts.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  size_t width = 0;
  for (const auto& [name, n] : sorted) width = std::max(width, name.size());
  // Counts line up two columns after the longest name: with a width of 11, "START" is followed by
  // 8 spaces.
  for (const auto& [name, n] : sorted) out << "  " << name << std::string(width - name.size() + 2, ' ') << n << "\n";
  if (lastPlay.empty()) {
    out << "\nNo level start in this log.\n";
    return out.str();
  }
  out << "\nLast play (level " << (lastPlayLevel.empty() ? "?" : lastPlayLevel) << "):\n";
  for (const Step& s : lastPlay) out << "  " << s.time << "  " << s.name << (s.params == "{}" ? "" : "  " + s.params) << "\n";
  return out.str();
}

int EventLogSummary::Print(const std::filesystem::path& file) {
  const EventLogSummary s = Read(file);
  if (!s.ok) {
    std::fprintf(stderr, "trinket-tray: %s\n", s.error.c_str());
    return 2;  // a bad option value, as the command line treats them
  }
  std::fputs(s.Format().c_str(), stdout);
  return 0;
}

}  // namespace tt
