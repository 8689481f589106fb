#pragma once
// ATTController: the handlers of the app-tracking authorisation screen. This platform has no
// such operating-system prompt, so Init and AskATT do nothing; what remains are the screen's
// buttons, the one-time "ShowATT" flag and the two events ("NotNowATTClicked",
// "ShowReaskATT"), sent through the TrackEvent hook (set by the analytics layer).
//
//   tt::ATTController::Init();                         // the loader, first thing
//   controller.OnNotNowClicked();                      // a button of the screen
//   tt::ATTController::CheckAndTrackEventReaskATT();   // after a trip to the settings
//
// "Load scene 2" goes through the LoadNextScene hook (set by the loader). Main thread only.
#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Singleton.h"

namespace eng {
class GameObject;
class Button;
}

namespace tt {

class ATTController : public eng::MonoSingleton<ATTController> {
 public:
  static constexpr const char* ClickedATTSettingKey = "ClickedATTSettingKey";
  static constexpr const char* ShowAskingATTDailyKey = "ShowAskingATTDailyKey";
  static constexpr const char* kShowATTKey = "ShowATT";
  static constexpr const char* kNotNowEvent = "NotNowATTClicked";
  static constexpr const char* kReaskEvent = "ShowReaskATT";
  static constexpr int kAuthorized = 3;
  static constexpr float kBackgroundDelay = 0.3f;  // unscaled

  eng::WeakRef<eng::GameObject> AskingShowNativePart, NotAskingShowNativePart, PopupAskingShowNative;
  eng::WeakRef<eng::Button> Background;

  static std::function<void(std::string_view name, std::string_view key, std::string_view value)>& TrackEvent();
  static std::function<void()>& LoadNextScene();
  // The platform's tracking authorisation status (no prompt here: not determined, 0).
  static std::function<int()>& TrackingAuthorizationStatus();

  static void Init() {}
  void AskATT() {}
  void SaveShowNativeATT();
  bool UsedToShowATTNative() const;
  void OnAllowclicked();
  void OnBackgroundClicked();
  void OnAskAppNotToTrackClicked();
  void OnNotNowClicked();
  void OnGoToSettingClicked() {}
  static void CheckAndTrackEventReaskATT();
};

}  // namespace tt
