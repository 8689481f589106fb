/*
 * Handles the buttons of the tracking-permission screen and passes their results to three
 * replaceable hooks: event tracking, loading the next scene and reading the authorisation status.
 * Unset tracking and loading hooks are skipped silently, and the one-time flags live in Prefs.
 */
#include "services/ATTController.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace tt {
namespace {
struct AttHooks {
  std::function<void(std::string_view, std::string_view, std::string_view)> track;
  std::function<void()> loadNext;
  std::function<int()> status = [] { return 0; };
  // Assigning a fresh object empties the first two hooks and also restores the default status
  // function.
  void Reset() { *this = AttHooks(); }
};
AttHooks& H() {
  static AttHooks h;
  return h;
}
const bool registered = eng::StaticState::Register([] { H().Reset(); });

void Send(std::string_view name, std::string_view key = {}, std::string_view value = {}) {
  if (H().track) H().track(name, key, value);
}
void LoadScene2() {
  if (H().loadNext) H().loadNext();
}
}  // namespace

// Returns the hook by reference, so callers install a handler by assigning to the result.
std::function<void(std::string_view, std::string_view, std::string_view)>& ATTController::TrackEvent() {
  (void)registered;
  return H().track;
}
std::function<void()>& ATTController::LoadNextScene() { return H().loadNext; }
std::function<int()>& ATTController::TrackingAuthorizationStatus() { return H().status; }

void ATTController::SaveShowNativeATT() { eng::Prefs::SetInt(kShowATTKey, 1); }
bool ATTController::UsedToShowATTNative() const { return eng::Prefs::GetInt(kShowATTKey) == 1; }

void ATTController::OnAllowclicked() {
  if (auto* p = PopupAskingShowNative.get()) p->SetActive(false);
  SaveShowNativeATT();
  // The button may be destroyed during the 0.3 second delay, so the callback holds it weakly.
  eng::WeakRef<eng::Button> background = Background;
  eng::Tweens::DelayedCall(kBackgroundDelay, [background] {
    if (auto* b = background.get()) b->interactable = true;
  }, true);
}

void ATTController::OnBackgroundClicked() { LoadScene2(); }
void ATTController::OnAskAppNotToTrackClicked() { LoadScene2(); }

void ATTController::OnNotNowClicked() {
  Send(kNotNowEvent);
  LoadScene2();
}

void ATTController::CheckAndTrackEventReaskATT() {
  if (eng::Prefs::GetInt(ClickedATTSettingKey) != 1) return;
  // Cleared before reporting, so each trip to the settings is reported once.
  eng::Prefs::SetInt(ClickedATTSettingKey, 0);
  // Status 3 sends "true"; any other value, including 0 from an empty hook, sends "false".
  const int status = H().status ? H().status() : 0;
  Send(kReaskEvent, "allow", status == kAuthorized ? "true" : "false");
}

}  // namespace tt
