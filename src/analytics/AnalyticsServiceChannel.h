#pragma once
// AnalyticsServiceChannel: the channel onto the analytics service, the main destination of
// every ordinary event. It starts through the app-services gate (AppServicesInstance): once
// the gate opens it sets the user id to the device identifier, logs the service's login
// event and counts as started. Events tracked before the gate has opened are dropped, not
// queued, as the service itself does.
//
//   auto ch = std::make_shared<tt::AnalyticsServiceChannel>(addressSource);
//   ch->Init({eng::Settings::GetString(eng::Settings::kAnalyticsKey)});   // "" = off
//
// Values keep their kind: text stays text, floating values become doubles, integers become
// 64-bit integers, anything else (a bool) becomes its text. When the device's public address
// is known, every tracked event also carries it as "ip". Events land in the save folder's
// "events_analytics.jsonl" (see AnalyticsEventLog). Main thread only.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/IAnalytic.h"
#include "platform/AnalyticsEventLog.h"

namespace tt {

class AnalyticsServiceChannel final : public IAnalytic, public std::enable_shared_from_this<AnalyticsServiceChannel> {
 public:
  static constexpr const char* kLogFileName = "events_analytics.jsonl";
  static constexpr const char* kLoginEvent = "login";
  static constexpr const char* kIpParameter = "ip";

  // addressSource answers the device's public address ("" while unknown); may be empty.
  explicit AnalyticsServiceChannel(std::function<std::string()> addressSource = {});

  bool InitSuccess() const override { return initSuccess_; }
  void SetInitSuccess(bool value) override { initSuccess_ = value; }
  void Init(const std::vector<std::string>& args) override;
  void TrackEvent(std::string_view eventName, EventParameters& parameters) override;
  void TrackEvent(std::string_view eventName) override;
  void ApplicationOnPause(bool) override {}

  // Logged straight with the service, without the added "ip" (the "analytics only" events:
  // session milestones, button presses). Dropped like any event before the gate opens.
  void LogEvent(std::string_view eventName, const EventParameters& parameters = {});
  static nlohmann::ordered_json ParseParameter(const EventValue& value);

  const std::string& userId() const { return userId_; }
  // The event log, or null while the channel is off.
  AnalyticsEventLog* log() const { return log_.get(); }

 private:
  void Track(std::string_view eventName, EventParameters& parameters);
  void Send(std::string_view eventName, const EventParameters& parameters);

  std::function<std::string()> addressSource_;
  std::unique_ptr<AnalyticsEventLog> log_;
  std::string mUDID;
  std::string userId_;
  bool initSuccess_ = false;
};

}  // namespace tt
