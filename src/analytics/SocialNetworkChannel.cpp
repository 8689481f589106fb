/*
 * Writes analytics events into an AnalyticsEventLog that Init creates in the save directory; while
 * log_ is null, the tracking calls do nothing. Ordinary events also need the enableTrack flag,
 * which all instances share, whereas app activations and LogAppEvent go out without it.
 */
#include "analytics/SocialNetworkChannel.h"

#include "engine/core/Log.h"
#include "engine/core/SaveDir.h"
#include "engine/core/StaticState.h"

namespace tt {
namespace {
using Json = nlohmann::ordered_json;
bool& EnableTrackFlag() {
  static bool flag = false;
  return flag;
}
const bool registered = eng::StaticState::Register([] { EnableTrackFlag() = false; });

Json TextParams(const EventParameters& parameters) {
  Json out = Json::object();
  for (const auto& [key, value] : parameters) out[key] = EventValueText(value);
  return out;
}
}  // namespace

bool& SocialNetworkChannel::enableTrack() {
  (void)registered;
  return EnableTrackFlag();
}

void SocialNetworkChannel::Init(const std::vector<std::string>& args) {
  // The order of the tests matters: args[0] is read only once args is known to hold something. A
  // missing save directory also keeps the channel off, as the log's path is built from it.
  if (args.empty() || args[0].empty() || eng::SaveDir::Current().empty()) {
    eng::Log::Info("social network: no app id set, channel off");
    return;
  }
  log_ = std::make_unique<AnalyticsEventLog>(eng::SaveDir::Current() / kLogFileName);
  // Works before initSuccess_ is set because ActivateApp tests log_ alone.
  ActivateApp();
  initSuccess_ = true;
}

void SocialNetworkChannel::ActivateApp() {
  if (log_) log_->Append(kActivateAppEvent, Json::object());
}

void SocialNetworkChannel::ApplicationOnPause(bool paused) {
  if (!paused && initSuccess_) ActivateApp();
}

void SocialNetworkChannel::TrackEvent(std::string_view eventName, EventParameters& parameters) {
  if (!enableTrack() || !log_) return;
  log_->Append(eventName, TextParams(parameters));
}

void SocialNetworkChannel::TrackEvent(std::string_view eventName) {
  EventParameters none;
  TrackEvent(eventName, none);
}

void SocialNetworkChannel::LogAppEvent(std::string_view eventName, double valueToSum,
                                       const EventParameters& parameters) {
  if (!log_) return;
  Json params = TextParams(parameters);
  // Set after the parameters are copied, so valueToSum wins over a parameter of the same name.
  params[kValueToSumParameter] = valueToSum;
  log_->Append(eventName, params);
}

}  // namespace tt
