/*
 * Connects the platform's push events to listener lists and asks for the notification permission
 * where the OS level needs it. Start waits at the app-services gate, which calls Init; from then
 * on the platform calls the two static handlers. Token, listeners and the OS text hook live in one
 * static state rather than in the component, so they outlast it until a reset.
 */
#include "services/AppServicesMessaging.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/device/DeviceInfo.h"
#include "services/AppServicesInstance.h"

namespace tt {
namespace {

struct MessagingState {
  std::optional<std::string> token;
  std::vector<std::function<void(const TokenReceivedEventArgs&)>> onToken;
  std::vector<std::function<void(const AppServices::Message&)>> onMessage;
  std::function<std::string()> osText;
  void Reset() { *this = MessagingState{}; }
};
MessagingState& S() {
  static MessagingState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

const std::optional<std::string>& AppServicesMessaging::MessagingToken() { return S().token; }
// Returns the live list, so callers subscribe by appending to it; empty functions in it are
// skipped on dispatch.
std::vector<std::function<void(const TokenReceivedEventArgs&)>>& AppServicesMessaging::EventOnTokenReceived() {
  return S().onToken;
}
std::vector<std::function<void(const AppServices::Message&)>>& AppServicesMessaging::EventOnMessageReceived() {
  return S().onMessage;
}
std::function<std::string()>& AppServicesMessaging::OperatingSystemText() { return S().osText; }

// Takes at most three characters after the first dash and trims blanks: "API-33 / x" gives "33 "
// and then 33. The number must fill what is left, so "API-33(x" gives "33(" and nullopt. A dash at
// the very end leaves no digits and also gives nullopt.
std::optional<int> AppServicesMessaging::ApiLevelOf(std::string_view osText) {
  const size_t dash = osText.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  std::string_view digits = osText.substr(dash + 1, 3);
  while (!digits.empty() && IsBlank(digits.front())) digits.remove_prefix(1);
  while (!digits.empty() && IsBlank(digits.back())) digits.remove_suffix(1);
  int level = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return level;
}

void AppServicesMessaging::Start() {
  (void)registered;
  // The gate may keep the callback longer than this component lives, so it holds a weak reference
  // and does nothing once the component is gone.
  eng::WeakRef<AppServicesMessaging> self(this);
  AppServicesInstance::ChecAndTryInit([self] {
    if (auto* m = self.get()) m->Init();
  });
}

void AppServicesMessaging::Init() {
  AppServices::SubscribeMessaging(&AppServicesMessaging::OnTokenReceived, &AppServicesMessaging::OnMessageReceived);
  for (auto& cb : eventAfterRequestNotification)
    if (cb) cb();
  const std::string os = S().osText ? S().osText() : eng::DeviceInfo::operatingSystem();
  const auto level = ApiLevelOf(os);
  // Without a readable level there is nothing to compare, so the permission step is left out; the
  // subscriptions above stay in place.
  if (!level) return;
  eng::Log::Info(eng::Concat("Android SDK:", *level));
  if (*level >= kNotificationPermissionApiLevel && !AppServices::HasUserPermission(AppServices::kPostNotifications))
    AppServices::RequestUserPermission(AppServices::kPostNotifications);
}

void AppServicesMessaging::OnTokenReceived(const std::string& token) {
  eng::Log::Info("Received Registration Token");
  // Stored before the listeners run, so one that reads MessagingToken() already sees the new
  // token.
  S().token = token;
  const TokenReceivedEventArgs args{token};
  auto listeners = S().onToken;  // a listener may subscribe another
  for (auto& cb : listeners)
    if (cb) cb(args);
}

void AppServicesMessaging::OnMessageReceived(const AppServices::Message& message) {
  eng::Log::Info(eng::Concat("Received a new message from: ", message.from));
  // Copied for the same reason as the token listeners: appending during the loop could reallocate
  // the list being walked.
  auto listeners = S().onMessage;
  for (auto& cb : listeners)
    if (cb) cb(message);
}

}  // namespace tt
