#pragma once
// AttributionChannel: the channel onto the attribution service, which receives only the
// limited events (conversions: ad views and clicks, level milestones, rating). It starts
// only when both its dev key and its app id are set; otherwise it stays silent. Once
// started it has a device id of its own (UDID), which TrackingManager adds to every
// ordinary event, and it takes the push token for uninstall measurement, at once when the
// token is known, else when it arrives.
//
//   auto ch = std::make_shared<tt::AttributionChannel>();
//   ch->Init({devKey, appId});
//
// Every value is sent as text. Lines land in the save folder's "events_attribution.jsonl".
// Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "analytics/IAnalytic.h"
#include "platform/AnalyticsEventLog.h"

namespace tt {

class AttributionChannel final : public IAnalytic, public std::enable_shared_from_this<AttributionChannel> {
 public:
  static constexpr const char* kLogFileName = "events_attribution.jsonl";

  bool InitSuccess() const override { return initSuccess_; }
  void SetInitSuccess(bool value) override { initSuccess_ = value; }
  // args: dev key, app id.
  void Init(const std::vector<std::string>& args) override;
  void TrackEvent(std::string_view eventName, EventParameters& parameters) override;
  void TrackEvent(std::string_view eventName) override;
  void ApplicationOnPause(bool) override {}

  // The service's device id once started, else none.
  std::optional<std::string> UDID() const;
  const std::string& uninstallToken() const { return uninstallToken_; }
  AnalyticsEventLog* log() const { return log_.get(); }

 private:
  std::unique_ptr<AnalyticsEventLog> log_;
  std::string udid_;
  std::string uninstallToken_;
  bool initSuccess_ = false;
};

}  // namespace tt
