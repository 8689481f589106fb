/*
 * Connects the ad and analytics hooks and builds the scene objects they serve. The hooks go in
 * first, which works because the reporting ones look up TrackingManager when they fire, not when
 * they are installed. InstallHooks assigns plain callback slots, so running it in the loader scene
 * and again through Build leaves the same hooks in place.
 */
#include "ads/AdsObjects.h"

#include "ads/AdNetworkAdapter.h"
#include "ads/AdsManager.h"
#include "ads/BusyOverlay.h"
#include "ads/MainThreadDispatcher.h"
#include "ads/SessionFlag.h"
#include "analytics/GameEventLog.h"
#include "analytics/AnalyticsServiceChannel.h"
#include "analytics/TrackingManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/Graphic.h"  // CustomBaseButton keeps weak references to graphics
#include "persistence/SaveGameManager.h"
#include "services/ATTController.h"
#include "services/UmpManager.h"
#include "widgets/CustomBaseButton.h"

namespace tt {
namespace {

template <class T>
T& Ensure(eng::Scene& scene, const char* name) {
  // A component already in the scene is returned as it stands, so a repeated Build does not add a
  // second manager; only a newly made object is marked here to outlive scene loads.
  if (T* existing = scene.FindObjectOfType<T>(true)) return *existing;
  auto& go = scene.CreateGameObject(name);
  go.SetDontDestroyOnLoad(true);
  return go.AddComponent<T>();
}

}  // namespace

void AdsObjects::InstallHooks() {
  GameEventLog::InstallProfileHooks();
  AdNetworkAdapter::OnTrackRealTimeRevenue() = [](const ImpressionData& d) { GameEventLog::ImpressionSuccessEvent(&d); };
  // The consent form's return is no return to the app.
  UmpManager::OnFormRequired() = [] { SessionFlag::Enable() = false; };
  ATTController::TrackEvent() = [](std::string_view name, std::string_view key, std::string_view value) {
    auto* tm = TrackingManager::I();
    if (!tm) return;
    // An empty key means an event without parameters, not a parameter with an empty name.
    if (key.empty()) tm->TrackEvent(name);
    else tm->TrackEvent(name, key, value);
  };
  // Named game buttons report their release straight to the analytics service, once it is up.
  auto& buttons = CustomBaseButton::Events();
  buttons.IsReady = [] {
    auto* tm = TrackingManager::I();
    return tm && tm->analyticsService() && tm->analyticsService()->InitSuccess();
  };
  buttons.LogEvent = [](std::string_view, std::string_view, std::string_view buttonName) {
    GameEventLog::TrackPressButton(buttonName);
  };
}

void AdsObjects::Build(eng::Scene& scene) {
  InstallHooks();
  Ensure<TrackingManager>(scene, "TrackingManager");
  Ensure<MainThreadDispatcher>(scene, "MainThreadDispatcher");
  BusyOverlay::Create(scene);
  auto& ads = Ensure<AdsManager>(scene, "AdsManager");
  ads.Config.Android.AppId = eng::Settings::GetString(eng::Settings::kAdAppKey);
  // Both platforms share the one app key setting.
  ads.Config.iOS.AppId = ads.Config.Android.AppId;
  ads.DefaultBannerPosition = BannerPosition::Bottom;
}

}  // namespace tt
