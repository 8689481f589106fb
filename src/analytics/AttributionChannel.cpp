/*
 * Starts the channel within Init itself: it opens the log, derives the id, marks the channel
 * started and then takes the push token, directly or through a token event. Both TrackEvent
 * overloads end in one path that turns the values into text and appends a line.
 */
#include "analytics/AttributionChannel.h"

#include <chrono>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Strings.h"
#include "persistence/SaveGameManager.h"
#include "services/AppServicesMessaging.h"

namespace tt {

using Json = nlohmann::ordered_json;

void AttributionChannel::Init(const std::vector<std::string>& args) {
  if (args.size() < 2 || args[0].empty() || args[1].empty() || eng::SaveDir::Current().empty()) {
    eng::Log::Info("attribution service: dev key or app id not set, channel off");
    return;
  }
  log_ = std::make_unique<AnalyticsEventLog>(eng::SaveDir::Current() / kLogFileName);
  // The service's own id: stable per install, not the device identifier itself.
  udid_ = eng::Concat(std::hash<std::string>{}(SaveGameManager::GetUDID() + args[0]));
  initSuccess_ = true;
  eng::Log::Info("attribution service initialised");
  if (const auto& token = AppServicesMessaging::MessagingToken(); token && !token->empty()) {
    uninstallToken_ = *token;
    return;
  }
  // Reached only while no non-empty token is known. Each later token event overwrites the stored
  // one, and a channel destroyed in the meantime is skipped.
  std::weak_ptr<AttributionChannel> weak = weak_from_this();
  AppServicesMessaging::EventOnTokenReceived().push_back([weak](const TokenReceivedEventArgs& a) {
    if (auto self = weak.lock()) self->uninstallToken_ = a.Token;
  });
}

std::optional<std::string> AttributionChannel::UDID() const {
  if (!initSuccess_) return std::nullopt;
  return udid_;
}

void AttributionChannel::TrackEvent(std::string_view eventName, EventParameters& parameters) {
  // Comes before the log check, so the name reaches the engine log even while the channel is off.
  eng::Log::Warning(eventName);
  if (!log_) return;
  Json params = Json::object();
  for (const auto& [key, value] : parameters) params[key] = EventValueText(value);
  log_->Append(eventName, params);
}

void AttributionChannel::TrackEvent(std::string_view eventName) {
  EventParameters none;
  TrackEvent(eventName, none);
}

}  // namespace tt
