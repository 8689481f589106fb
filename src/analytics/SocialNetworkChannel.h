#pragma once
// SocialNetworkChannel: the channel onto the social network's SDK. Its ordinary event
// tracking is switched off (enableTrack stays false; the game does not set it), so in
// practice it reports app activations — at start and on every return to the foreground —
// and the one spent-credits event that the game logs with it directly.
//
//   auto ch = std::make_shared<tt::SocialNetworkChannel>();
//   ch->Init({eng::Settings::GetString(eng::Settings::kSocialAppId)});   // "" = off
//
// Lines land in the save folder's "events_social.jsonl". Main thread only.
#include <memory>

#include "analytics/IAnalytic.h"
#include "platform/AnalyticsEventLog.h"

namespace tt {

class SocialNetworkChannel final : public IAnalytic {
 public:
  static constexpr const char* kLogFileName = "events_social.jsonl";
  static constexpr const char* kActivateAppEvent = "fb_mobile_activate_app";
  static constexpr const char* kValueToSumParameter = "_valueToSum";
  // Ordinary events go out only while this is set; nothing in the game sets it.
  static bool& enableTrack();

  bool InitSuccess() const override { return initSuccess_; }
  void SetInitSuccess(bool value) override { initSuccess_ = value; }
  void Init(const std::vector<std::string>& args) override;
  void TrackEvent(std::string_view eventName, EventParameters& parameters) override;
  void TrackEvent(std::string_view eventName) override;
  void ApplicationOnPause(bool paused) override;

  // Logs an event straight with the SDK, with a value to sum (spent credits).
  void LogAppEvent(std::string_view eventName, double valueToSum, const EventParameters& parameters);

  AnalyticsEventLog* log() const { return log_.get(); }

 private:
  void ActivateApp();
  std::unique_ptr<AnalyticsEventLog> log_;
  bool initSuccess_ = false;
};

}  // namespace tt
