/*
 * Turns event parameters into JSON and appends them to a log that exists only once Init has found
 * a non-empty key and a save folder. TrackEvent passes through Track, which adds the address, and
 * then Send; LogEvent enters at Send directly. The login line and the started flag wait for the
 * app-services callback.
 */
#include "analytics/AnalyticsServiceChannel.h"

#include "engine/core/Log.h"
#include "engine/core/SaveDir.h"
#include "persistence/SaveGameManager.h"
#include "services/AppServicesInstance.h"

namespace tt {

using Json = nlohmann::ordered_json;

AnalyticsServiceChannel::AnalyticsServiceChannel(std::function<std::string()> addressSource)
    : addressSource_(std::move(addressSource)) {}

void AnalyticsServiceChannel::Init(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty() || eng::SaveDir::Current().empty()) {
    eng::Log::Info("analytics service: no key set, channel off");
    return;
  }
  mUDID = SaveGameManager::GetUDID();
  log_ = std::make_unique<AnalyticsEventLog>(eng::SaveDir::Current() / kLogFileName);
  // The weak reference lets the channel be destroyed while the callback is pending. Init must run
  // on an object already owned by a shared_ptr: otherwise this reference is empty and the login is
  // never logged.
  std::weak_ptr<AnalyticsServiceChannel> weak = weak_from_this();
  AppServicesInstance::ChecAndTryInit([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->userId_ = self->mUDID;
    self->log_->Append(kLoginEvent, Json::object());
    self->initSuccess_ = true;
  });
}

// Widening a float keeps its exact value, so 0.1f becomes the double 0.10000000149011612.
Json AnalyticsServiceChannel::ParseParameter(const EventValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* f = std::get_if<float>(&value)) return static_cast<double>(*f);
  if (auto* d = std::get_if<double>(&value)) return *d;
  if (auto* i = std::get_if<int>(&value)) return static_cast<int64_t>(*i);
  if (auto* l = std::get_if<int64_t>(&value)) return *l;
  return EventValueText(value);
}

void AnalyticsServiceChannel::Send(std::string_view eventName, const EventParameters& parameters) {
  // A null log_ is how a channel that is off shows itself.
  if (!log_ || !AppServicesInstance::HasInstance()) return;
  Json params = Json::object();
  for (const auto& [key, value] : parameters) params[key] = ParseParameter(value);
  log_->Append(eventName, params);
}

void AnalyticsServiceChannel::Track(std::string_view eventName, EventParameters& parameters) {
  if (!log_ || !AppServicesInstance::HasInstance()) return;
  // The address is written into the caller's own map and replaces an "ip" entry already there.
  if (addressSource_)
    if (std::string ip = addressSource_(); !ip.empty()) parameters[kIpParameter] = std::move(ip);
  Send(eventName, parameters);
}

void AnalyticsServiceChannel::TrackEvent(std::string_view eventName, EventParameters& parameters) {
  Track(eventName, parameters);
}

void AnalyticsServiceChannel::TrackEvent(std::string_view eventName) {
  if (!initSuccess_) return;
  EventParameters none;
  Track(eventName, none);
}

void AnalyticsServiceChannel::LogEvent(std::string_view eventName, const EventParameters& parameters) {
  Send(eventName, parameters);
}

}  // namespace tt
