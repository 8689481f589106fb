#pragma once
// AppServicesMessaging: push messages. Once the app-services gate opens it subscribes to the
// platform's token and message events, runs its configured after-set-up callbacks, and on
// an OS whose API level is 33 or more asks for the notification permission (once, unless
// already granted). The latest push token is kept for the run and re-announced to listeners
// (the attribution channel), so a token that arrives late still reaches them.
//
//   auto& m = go.AddComponent<tt::AppServicesMessaging>();
//   m.eventAfterRequestNotification.push_back([] { ... });
//   tt::AppServicesMessaging::EventOnTokenReceived().push_back([](const TokenReceivedEventArgs& a) { ... });
//   if (auto t = tt::AppServicesMessaging::MessagingToken()) use(*t);
//
// The OS text is eng::DeviceInfo::operatingSystem() unless OperatingSystemText is set (tests);
// a text without a "-NN" level after its first dash asks for no permission. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "platform/AppServices.h"

namespace tt {

struct TokenReceivedEventArgs {
  std::string Token;
};

class AppServicesMessaging : public eng::Component {
 public:
  static constexpr int kNotificationPermissionApiLevel = 33;

  // Runs once the messaging events are set up; configured on the scene object.
  std::vector<std::function<void()>> eventAfterRequestNotification;

  static const std::optional<std::string>& MessagingToken();
  static std::vector<std::function<void(const TokenReceivedEventArgs&)>>& EventOnTokenReceived();
  static std::vector<std::function<void(const AppServices::Message&)>>& EventOnMessageReceived();
  // Hook: the operating-system description text ("Android OS 13 / API-33 ..."); unset: the device's.
  static std::function<std::string()>& OperatingSystemText();
  // The API level in an OS text: the three characters after its first "-", read whole as an
  // integer (blanks around allowed); nullopt when there is none.
  static std::optional<int> ApiLevelOf(std::string_view osText);

  void Init();

 protected:
  void Start() override;

 private:
  static void OnTokenReceived(const std::string& token);
  static void OnMessageReceived(const AppServices::Message& message);
};

}  // namespace tt
