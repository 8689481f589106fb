#include "ads/AdsObjects.h"

#include "ads/AdNetworkAdapter.h"
#include "ads/AdsManager.h"
#include "ads/BusyOverlay.h"
#include "ads/MainThreadDispatcher.h"
#include "ads/SessionFlag.h"
#include "ads/SplashAdCallback.h"
#include "analytics/GameEventLog.h"
#include "analytics/TrackingManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "persistence/SaveGameManager.h"
#include "services/ATTController.h"
#include "services/UmpManager.h"

namespace tt {
namespace {

template <class T>
T& Ensure(eng::Scene& scene, const char* name) {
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
    if (key.empty()) tm->TrackEvent(name);
    else tm->TrackEvent(name, key, value);
  };
}

void AdsObjects::Build(eng::Scene& scene) {
  InstallHooks();
  Ensure<TrackingManager>(scene, "TrackingManager");
  Ensure<MainThreadDispatcher>(scene, "MainThreadDispatcher");
  BusyOverlay::Create(scene);
  Ensure<SplashAdCallback>(scene, "SplashAdCallback");
  auto& ads = Ensure<AdsManager>(scene, "AdsManager");
  ads.Config.Android.AppId = eng::Settings::GetString(eng::Settings::kAdAppKey);
  ads.Config.iOS.AppId = ads.Config.Android.AppId;
  ads.DefaultBannerPosition = BannerPosition::Bottom;
}

}  // namespace tt

namespace tt {

void AdsObjects::BringUp(eng::Scene& scene) {
  Build(scene);
  AdsManager::I()->RegisterSaveData();
  SaveGameManager::I().Load(true, false);
}

}  // namespace tt
