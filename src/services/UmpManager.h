#pragma once
// UmpManager: the consent step of the loader scene. When its component starts it asks the
// consent service whether consent is required here; where it is, it loads the form and
// shows it until the player has answered (dismissing it undecided brings it back). The
// loader polls WaitForConsent each frame and opens the game scene once it answers false; as
// the ads come up only in the game scene, no ad is requested before this has settled.
//
//   loaderObject.AddComponent<tt::UmpManager>();
//   while (tt::UmpManager::I()->KeepLoaderWaiting()) co_await eng::NextFrame();
//
// A consent service that never answers must not hold the loader for ever: when a request
// to it (the information update, a form load) has gone unanswered for the setting
// "consent_timeout" (seconds, unscaled) KeepLoaderWaiting gives up, though WaitForConsent
// still tells the truth. The time-out bounds only the service: a form on screen, or one
// held back, waits for the player however long that takes. A loaded form is held back while
// the FormHold hook says so (the loader's one-time notice is up), so the two never show at
// once. A failed request or form load is logged and ends the step. The form's return does
// not count as a return to the app: the OnFormRequired hook (set by the ads layer) clears the
// app-return flag. Main thread only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "platform/ConsentService.h"

namespace tt {

class UmpManager : public eng::Component {
 public:
  // The instance of the loader scene, set when the component is created.
  static UmpManager* I();
  // Runs when a form must be shown (the ads layer clears SessionFlag here).
  static std::function<void()>& OnFormRequired();
  // While it answers true a loaded form waits to be shown (the loader fills it).
  static std::function<bool()>& FormHold();
  static void ResetConsent();

  bool WaitForConsent() const;
  bool TimedOut() const;
  bool KeepLoaderWaiting() const { return WaitForConsent() && !TimedOut(); }
  void CheckAndLoadConsentFormForiOS();

  bool consentInfoUpdated() const { return _consentInfoUpdated; }
  bool popupLoaded() const { return _popupLoaded; }
  bool needShowPopup() const { return _needShowPopup; }
  bool formHeld() const { return _formHeld; }
  int formsShown() const { return formsShown_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnConsentInfoUpdated(const std::string& error);
  void CheckAndLoadConsentForm();
  void LoadConsentForm();
  void OnLoadConsentForm(bool loaded, const std::string& error);
  void OnShowForm(const std::string& error);
  void ShowForm();
  eng::Routine C_ShowWhenReleased();

  bool _consentInfoUpdated = false;
  bool _popupLoaded = false;
  bool _needShowPopup = false;
  bool _consentForm = false;  // a form is loaded
  bool _formLoading = false;  // a form load is on its way
  bool _formHeld = false;     // loaded and required, waiting for FormHold to let it show
  int formsShown_ = 0;
  float askedAt_ = -1.f;      // unscaled time of the request the service has not answered yet
};

}  // namespace tt
