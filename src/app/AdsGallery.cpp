/*
 * Brings ad and consent screens up through AdsManager and ConsentService, passing time by calling
 * the caller's step function. The ad stages wait for an available ad and then show it, while the
 * consent stage starts its request first and then waits for the form. Clear belongs after each
 * stage, since it also lifts the consent override.
 */
#include "app/AdsGallery.h"

#include <string>

#include "ads/AdsManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/ui/Canvas.h"
#include "platform/ConsentService.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalAdOverlay.h"

namespace tt {
namespace {

constexpr float kPoll = 0.5f;

bool WaitFor(const AdsGallery::Step& step, const std::function<bool()>& ready) {
  // Tests ready before stepping, so a condition already met costs no time. At 0.5 s a poll, the 40
  // s limit allows 80 steps, and the final call below catches a condition met by the last one.
  for (float t = 0.f; t < AdsGallery::kWaitSeconds && !ready(); t += kPoll) step(kPoll);
  return ready();
}

bool Press(const std::string& path) {
  eng::Scene* scene = eng::Scene::Active();
  return scene && scene->Service<eng::Canvas>().Press(path);
}

LocalAdOverlay* Overlay() {
  LocalAdNetwork* net = LocalAdNetwork::Find();
  return net ? net->showingOverlay() : nullptr;
}

}  // namespace

bool AdsGallery::StageInterstitial(const Step& step) {
  if (!WaitFor(step, [] { return AdsManager::I() && AdsManager::I()->IsInterstitialAvailabie(); })) return false;
  AdsManager::I()->ShowInterstitial01([](bool) {}, kPlacement);
  // Until the close button shows, as the player sees it after the wait.
  step(static_cast<float>(eng::Settings::GetNumber(eng::Settings::kAdInterstitialSeconds)) + kPoll);
  return Overlay() && Overlay()->closeShown();
}

bool AdsGallery::StageRewarded(const Step& step) {
  if (!WaitFor(step, [] { return AdsManager::I() && AdsManager::I()->IsRewardAvailable(); })) return false;
  AdsManager::I()->ShowRewardVideo([](bool) {}, kPlacement);
  step(2.f);  // the countdown under way
  return Overlay() != nullptr;
}

bool AdsGallery::StageConsentDialog(const Step& step) {
  // Set before the request, and left in force until Clear passes nullopt, even when this stage
  // returns false.
  ConsentService::SetRequiredForTest(true);
  // Each callback starts the next step only on success. An error or an unloaded form ends the
  // chain without a report, and the caller learns of it from the wait below running out.
  ConsentService::RequestConsentInfoUpdate([](const std::string& error) {
    if (!error.empty()) return;
    ConsentService::LoadForm([](bool loaded, const std::string&) {
      if (loaded) ConsentService::ShowForm([](const std::string&) {});
    });
  });
  const bool shown = WaitFor(step, [] { return ConsentService::formShowing(); });
  step(kPoll);  // the dialog's first frames
  return shown;
}

// Can be called with nothing on screen: the ad and dialog parts are skipped, while the override
// reset and the one-second step still run.
void AdsGallery::Clear(const Step& step) {
  if (LocalAdNetwork* net = LocalAdNetwork::Find()) net->CloseShowingAd();
  if (ConsentService::formShowing()) Press(std::string(ConsentService::kDialogName) + "/Panel/Close");
  ConsentService::SetRequiredForTest(std::nullopt);
  step(1.f);
}

}  // namespace tt
