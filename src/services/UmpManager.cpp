#include "services/UmpManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/core/StaticState.h"

namespace tt {
namespace {
struct UmpState {
  eng::WeakRef<UmpManager> instance;
  std::function<void()> onFormRequired;
  std::function<bool()> formHold;
  void Reset() { *this = UmpState(); }
};
UmpState& S() {
  static UmpState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

const char* StatusName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "?";
}
}  // namespace

UmpManager* UmpManager::I() {
  (void)registered;
  return S().instance.get();
}
std::function<void()>& UmpManager::OnFormRequired() { return S().onFormRequired; }
std::function<bool()>& UmpManager::FormHold() { return S().formHold; }
void UmpManager::ResetConsent() { ConsentService::Reset(); }

void UmpManager::Awake() { S().instance = this; }

void UmpManager::OnDestroy() {
  // Only the current holder clears the pointer, so a newer instance that has already taken it over
  // stays registered.
  if (S().instance.Is(this)) S().instance.reset();
}

void UmpManager::Start() {
  askedAt_ = eng::Time::unscaledTime();
  eng::Log::Info("consent: requesting consent information (not under the age of consent)");
  eng::WeakRef<UmpManager> weak(this);
  ConsentService::RequestConsentInfoUpdate([weak](const std::string& error) {
    if (auto* self = weak.get()) self->OnConsentInfoUpdated(error);
  });
  eng::Log::Info("consent: ad events on the main thread");
}

bool UmpManager::WaitForConsent() const {
  // The first form load counts as waiting too: without it the loader would go on in the gap
  // between "a form exists" and the form on screen, and ads could start before consent.
  return !_popupLoaded || (_formLoading && !_needShowPopup) || _formHeld ||
         (_needShowPopup && ConsentService::Status() != ConsentStatus::Obtained);
}

bool UmpManager::TimedOut() const {
  // Only a request the service has not answered runs the clock; a form on screen or held
  // back is the player's to answer.
  const bool waitingOnService = !_consentInfoUpdated || _formLoading;
  if (askedAt_ < 0.f || !waitingOnService) return false;
  return eng::Time::unscaledTime() - askedAt_ >= eng::Settings::GetNumber(eng::Settings::kConsentTimeout);
}

void UmpManager::CheckAndLoadConsentFormForiOS() {
  eng::WeakRef<UmpManager> weak(this);
  // The weak reference is a parameter, not a capture: parameters are copied into the coroutine's
  // frame, while captures would die with the temporary lambda at the first suspension. The wait
  // also ends if the component is destroyed.
  StartRoutine([](eng::WeakRef<UmpManager> w) -> eng::Routine {
    co_await eng::WaitUntil([w] { return !w.get() || w.get()->_consentInfoUpdated; });
    if (auto* self = w.get()) self->CheckAndLoadConsentForm();
  }(weak));
}

void UmpManager::OnConsentInfoUpdated(const std::string& error) {
  _consentInfoUpdated = true;
  if (!error.empty()) {
    // With no form loading and none needed, this alone makes WaitForConsent false, so a failed
    // request lets the loader go on.
    _popupLoaded = true;
    eng::Log::Warning("consent: " + error);
    return;
  }
  CheckAndLoadConsentForm();
}

void UmpManager::CheckAndLoadConsentForm() {
  const bool available = ConsentService::IsConsentFormAvailable();
  eng::Log::Info(std::string("consent: form available ") + (available ? "true" : "false"));
  _popupLoaded = true;
  if (available) LoadConsentForm();
}

void UmpManager::LoadConsentForm() {
  _formLoading = true;
  askedAt_ = eng::Time::unscaledTime();
  eng::WeakRef<UmpManager> weak(this);
  ConsentService::LoadForm([weak](bool loaded, const std::string& error) {
    if (auto* self = weak.get()) self->OnLoadConsentForm(loaded, error);
  });
}

void UmpManager::OnLoadConsentForm(bool loaded, const std::string& error) {
  _formLoading = false;
  if (!loaded) {
    eng::Log::Warning("consent: " + error);
    return;
  }
  _consentForm = true;
  const ConsentStatus status = ConsentService::Status();
  eng::Log::Info(std::string("consent: status ") + StatusName(status));
  if (status != ConsentStatus::Required) return;
  if (auto& hold = FormHold(); hold && hold()) {
    _formHeld = true;
    StartRoutine(C_ShowWhenReleased());
    return;
  }
  ShowForm();
}

eng::Routine UmpManager::C_ShowWhenReleased() {
  co_await eng::WaitUntil([] {
    auto& hold = FormHold();
    return !hold || !hold();
  });
  _formHeld = false;
  ShowForm();
}

void UmpManager::ShowForm() {
  if (auto& hook = OnFormRequired()) hook();
  _needShowPopup = true;
  ++formsShown_;
  eng::WeakRef<UmpManager> weak(this);
  ConsentService::ShowForm([weak](const std::string& e) {
    if (auto* self = weak.get()) self->OnShowForm(e);
  });
}

void UmpManager::OnShowForm(const std::string& error) {
  if (!error.empty()) {
    eng::Log::Warning("consent: " + error);
    return;
  }
  // The new load reads the status again: still Required shows the form once more, anything else
  // stops there.
  LoadConsentForm();
}

}  // namespace tt
