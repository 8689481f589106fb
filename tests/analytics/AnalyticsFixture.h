/*
 * Runs TrackingManager against the harness save directory and turns the JSON lines its channels
 * write into LoggedEvent values. Keys must be set before the component is added, and the gate must
 * be open before a test sends events, since earlier ones are dropped; Build does both in that
 * order.
 */
#pragma once
// AnalyticsFixture: a scene with a TrackingManager whose three channels are on (keys set),
// the app-services gate opened, and helpers that read back what each channel logged.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsServiceChannel.h"
#include "analytics/AttributionChannel.h"
#include "analytics/SocialNetworkChannel.h"
#include "analytics/TrackingManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Settings.h"
#include "engine/storage/Prefs.h"
#include "platform/AppServices.h"
#include "support/GameHarness.h"

namespace tt::test {

// One log line in parsed form; params keeps the order in which the parameters were written.
struct LoggedEvent {
  std::string name;
  nlohmann::ordered_json params;
};

class AnalyticsFixture : public ::testing::Test {
 protected:
  AnalyticsFixture() {
    // Both point at the harness directory, so counters and logs start apart from real saves.
    eng::SaveDir::Set(h.saveDir());
    eng::Prefs::Open(h.saveDir());
  }
  ~AnalyticsFixture() override { eng::Prefs::Close(); }

  // Passing false leaves the key settings untouched, for tests of channels that are off.
  void Build(bool keys = true) {
    if (keys) {
      eng::Settings::SetString(eng::Settings::kAnalyticsKey, "test-analytics");
      eng::Settings::SetString(eng::Settings::kSocialAppId, "test-social");
      eng::Settings::SetString(eng::Settings::kAttributionKey, "test-dev-key");
      eng::Settings::SetString(eng::Settings::kAttributionAppId, "test-app");
    }
    tm = &h.scene().CreateGameObject("TrackingManager").AddComponent<TrackingManager>();
    OpenGate();
  }
  // The app-services gate answers from a worker, then on the main thread.
  void OpenGate() {
    AppServices::JoinWorkers();
    h.StepFrames(2);
  }

  std::vector<LoggedEvent> Read(AnalyticsEventLog* log) {
    std::vector<LoggedEvent> out;
    // A channel that is off has no log and reads as an empty list.
    if (!log) return out;
    log->Flush();
    std::ifstream in(log->file());
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::ordered_json::parse(line);
      out.push_back({j["name"], j["params"]});
    }
    return out;
  }
  std::vector<LoggedEvent> Analytics() { return Read(tm->analyticsService()->log()); }
  std::vector<LoggedEvent> Attribution() { return Read(tm->attribution()->log()); }
  // Leaves out the login event, so positions here differ from those in the raw list.
  static std::vector<std::string> Names(const std::vector<LoggedEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.name != AnalyticsServiceChannel::kLoginEvent) out.push_back(e.name);
    return out;
  }

  GameHarness h;
  TrackingManager* tm = nullptr;
};

}  // namespace tt::test
