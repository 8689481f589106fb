/*
 * Plays a consent flow with simulated delays and an in-game dialog. A successful info update makes
 * the form available where consent is required, loading it permits one showing, and ShowForm
 * builds the dialog and keeps the caller's callback. Buttons, Answer and Dismiss all end in
 * CloseDialog, which stores the answer, if there is one, and then runs that callback. Progress
 * through these steps lives in ConsentState for the run, while the answer itself is kept in the
 * preferences.
 */
#include "platform/ConsentService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/StaticState.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "platform/StandInUi.h"

namespace tt {
namespace {

constexpr int kDialogSortingOrder = 1100;

struct ConsentState {
  std::optional<bool> requiredOverride;
  bool failRequest = false, failLoad = false;
  bool infoUpdated = false, formLoaded = false;
  std::function<void(const std::string&)> onDismiss;
  eng::WeakRef<eng::GameObject> dialog;
  // Drops a waiting onDismiss without calling it and forgets the dialog without destroying it.
  // Stored answers are not touched.
  void Reset() { *this = ConsentState(); }
};
ConsentState& S() {
  static ConsentState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

float Delay() { return static_cast<float>(eng::Settings::GetNumber(eng::Settings::kConsentFormDelay)); }

bool Required() {
  // An override holding false still counts as set, so it wins over a setting that says true.
  return S().requiredOverride ? *S().requiredOverride : eng::Settings::GetBool(eng::Settings::kConsentRequired);
}

void Later(std::function<void()> fn) { eng::Tweens::DelayedCall(Delay(), std::move(fn), true); }

// `accepted` has three cases: true and false record an answer, while nullopt leaves the
// preferences alone, so an earlier answer survives closing the form.
void CloseDialog(std::optional<bool> accepted) {
  if (auto* d = S().dialog.get()) d->scene().Destroy(*d);
  S().dialog.reset();
  // One load covers one showing; the form must be loaded again before the next ShowForm.
  S().formLoaded = false;
  if (accepted) {
    // Declining is an answer too: the status becomes Obtained either way, and only the second key
    // tells the two apart.
    eng::Prefs::SetInt(ConsentService::kStatusKey, static_cast<int>(ConsentStatus::Obtained));
    eng::Prefs::SetInt(ConsentService::kAcceptedKey, *accepted ? 1 : 0);
  }
  // The callback is taken out of the state before it runs, so it may show another form and
  // register a new callback without this call wiping it.
  if (auto done = std::exchange(S().onDismiss, nullptr)) done("");
}

void BuildDialog(eng::Scene& scene) {
  auto& root = StandInUi::Root(scene, ConsentService::kDialogName, kDialogSortingOrder);
  // Keeps the dialog, and with it the pending callback, through a scene change.
  root.gameObject().SetDontDestroyOnLoad(true);
  StandInUi::Panel(root, {0.f, 0.f, 0.f, 0.65f});
  auto& panel = StandInUi::Rect(scene, "Panel", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 1080});
  StandInUi::Panel(panel, {0.99f, 0.98f, 0.96f, 1.f}, 56, 8, StandInUi::kAccent);
  StandInUi::Label(scene, panel.transform(), "Your privacy", 72, StandInUi::kInk, {0, 400}, {820, 110});
  auto& body = StandInUi::Label(scene, panel.transform(),
                                "We and our partners use data from this device to show ads and measure how the "
                                "game is played. You can change your mind at any time in Settings.",
                                42, StandInUi::kInk, {0, 110}, {800, 420});
  body.wrap = true;
  body.shadowColor = {0, 0, 0, 0};
  auto& accept = StandInUi::Button(scene, "Accept", panel.transform(), {0.5f, 0.f}, {0, 300}, {640, 130},
                                   StandInUi::kAccent, "Consent");
  accept.onClick.AddListener([] { CloseDialog(true); });
  auto& decline = StandInUi::Button(scene, "Decline", panel.transform(), {0.5f, 0.f}, {0, 140}, {640, 120},
                                    {0.55f, 0.55f, 0.6f, 1.f}, "Do not consent");
  decline.onClick.AddListener([] { CloseDialog(false); });
  auto& close = StandInUi::Button(scene, "Close", panel.transform(), {1.f, 1.f}, {-70, -70}, {100, 100},
                                  {0.4f, 0.4f, 0.45f, 1.f}, "X");
  close.onClick.AddListener([] { CloseDialog(std::nullopt); });
  S().dialog = &root.gameObject();
}

}  // namespace

ConsentStatus ConsentService::Status() {
  (void)registered;
  // A stored answer comes first, so it counts before any info update in this run and even where
  // consent is not required.
  if (eng::Prefs::GetInt(kStatusKey) == static_cast<int>(ConsentStatus::Obtained)) return ConsentStatus::Obtained;
  if (!S().infoUpdated) return ConsentStatus::Unknown;
  return Required() ? ConsentStatus::Required : ConsentStatus::NotRequired;
}

bool ConsentService::Accepted() { return eng::Prefs::GetInt(kAcceptedKey) == 1; }

void ConsentService::RequestConsentInfoUpdate(std::function<void(const std::string&)> done) {
  Later([done = std::move(done)] {
    // The failure flag is read when the delay ends, so a change made during the wait still
    // applies. A failed request leaves infoUpdated as it was. `done` must not be empty here, as it
    // is called unchecked.
    if (S().failRequest) {
      done("consent information request failed: no answer from the consent service");
      return;
    }
    S().infoUpdated = true;
    done("");
  });
}

// Ignores a stored answer, so this stays true after the player has answered; Status tells whether
// asking is still needed.
bool ConsentService::IsConsentFormAvailable() { return S().infoUpdated && Required(); }

void ConsentService::LoadForm(std::function<void(bool, const std::string&)> done) {
  Later([done = std::move(done)] {
    if (S().failLoad) {
      done(false, "consent form could not be loaded");
      return;
    }
    S().formLoaded = true;
    done(true, "");
  });
}

void ConsentService::ShowForm(std::function<void(const std::string&)> done) {
  eng::Scene* scene = eng::Scene::Active();
  // No loaded form, no active scene and a dialog already open all give the same error at once, and
  // the open dialog keeps its own callback.
  if (!S().formLoaded || !scene || S().dialog) {
    done("consent form is not loaded");
    return;
  }
  S().onDismiss = std::move(done);
  BuildDialog(*scene);
}

bool ConsentService::formShowing() { return static_cast<bool>(S().dialog); }

bool ConsentService::PrivacyOptionsRequired() { return Required(); }

void ConsentService::ShowPrivacyOptionsForm(std::function<void(const std::string&)> done) {
  if (S().dialog) {
    done("consent form is already showing");
    return;
  }
  // Needs no earlier info update. If another dialog opens during the load delay, ShowForm refuses
  // and `done` receives its error.
  LoadForm([done = std::move(done)](bool loaded, const std::string& error) {
    if (!loaded) {
      done(error);
      return;
    }
    ShowForm(done);
  });
}

void ConsentService::Reset() {
  // Forgets only the stored answer. The info update, a loaded form and the test hooks remain, so
  // after an update Status goes back to Required or NotRequired, not Unknown.
  eng::Prefs::DeleteKey(kStatusKey);
  eng::Prefs::DeleteKey(kAcceptedKey);
}

void ConsentService::SetRequiredForTest(std::optional<bool> required) { S().requiredOverride = required; }
void ConsentService::SetFailRequestForTest(bool fail) { S().failRequest = fail; }
void ConsentService::SetFailLoadForTest(bool fail) { S().failLoad = fail; }

bool ConsentService::Answer(bool accept) {
  if (!S().dialog) return false;
  // Takes the same path as the buttons, so the answer is stored and the callback has run by the
  // time this returns.
  CloseDialog(accept);
  return true;
}

bool ConsentService::Dismiss() {
  if (!S().dialog) return false;
  CloseDialog(std::nullopt);
  return true;
}

}  // namespace tt
