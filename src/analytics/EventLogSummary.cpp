#include "analytics/EventLogSummary.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "analytics/GameEventLog.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Strings.h"

namespace tt {

using Json = nlohmann::ordered_json;

namespace {

// A field of a line that is a string, else empty (a planted line may hold any type).
std::string StringField(const Json& j, const char* key) {
  if (!j.is_object()) return {};
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Text from the log as it goes to a terminal: control characters escaped, as Quoted does.
std::string Printable(std::string_view text) {
  const std::string quoted = eng::Quoted(text);
  return quoted.substr(1, quoted.size() - 2);
}

}  // namespace

EventLogSummary EventLogSummary::Parse(const std::string& text) {
  EventLogSummary s;
  s.ok = true;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const Json j = eng::BoundedJson::ParseOrDiscarded(line);
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
      ++s.unreadable;
      continue;
    }
    ++s.events;
    Step step{StringField(j, "time"), j["name"].get<std::string>(),
              j.contains("params") ? eng::BoundedJson::Dump(j["params"]).value_or("{}") : "{}"};
    ++s.counts[step.name];
    if (step.name == GameEventLog::kLevelStartEvent) {
      s.lastPlay.clear();
      s.lastPlayLevel = j.contains("params") ? StringField(j["params"], GameEventLog::kLevelParameter) : "";
    }
    if (!s.lastPlay.empty() || step.name == GameEventLog::kLevelStartEvent) s.lastPlay.push_back(std::move(step));
  }
  return s;
}

EventLogSummary EventLogSummary::Read(const std::filesystem::path& file) {
  // Opened without blocking, regular files only, size-capped: a FIFO, /dev/zero or a folder
  // is refused at once.
  std::string why;
  const auto text = eng::AtomicFile::Read(file, kMaxFileBytes, &why);
  if (!text) {
    EventLogSummary s;
    s.error = eng::Concat("event log cannot be read: ", why);
    return s;
  }
  return Parse(*text);
}

std::string EventLogSummary::Format() const {
  std::ostringstream out;
  out << events << " events";
  if (unreadable) out << ", " << unreadable << " unreadable lines skipped";
  out << "\n\nEvents by count:\n";
  std::vector<std::pair<std::string, size_t>> sorted(counts.begin(), counts.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  size_t width = 0;
  for (const auto& [name, n] : sorted) width = std::max(width, Printable(name).size());
  for (const auto& [name, n] : sorted)
    out << "  " << Printable(name) << std::string(width - Printable(name).size() + 2, ' ') << n << "\n";
  if (lastPlay.empty()) {
    out << "\nNo level start in this log.\n";
    return out.str();
  }
  out << "\nLast play (level " << (lastPlayLevel.empty() ? "?" : Printable(lastPlayLevel)) << "):\n";
  for (const Step& s : lastPlay)
    out << "  " << Printable(s.time) << "  " << Printable(s.name) << (s.params == "{}" ? "" : "  " + Printable(s.params))
        << "\n";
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
