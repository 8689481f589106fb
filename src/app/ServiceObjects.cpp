#include "app/ServiceObjects.h"

#include "ads/AdsLimiter.h"
#include "levels/RemoteConfigMgr.h"
#include "screens/SceneLoader.h"
#include "services/AppServicesAuth.h"
#include "services/AppServicesMessaging.h"
#include "services/CrashReporterInit.h"
#include "services/TimeServer.h"
#include "engine/core/GameObject.h"
#include "services/GamesServiceMgr.h"

namespace tt {

void ServiceObjects::Build(eng::Scene& scene) {
  if (scene.Find(kAppServicesObject, true)) return;
  // The crash reporter first, so it watches everything after it.
  auto& services = scene.CreateGameObject(kAppServicesObject);
  services.AddComponent<CrashReporterInit>();
  services.AddComponent<AppServicesAuth>();
  services.AddComponent<AppServicesMessaging>();
  // The ads pacing takes the two interstitial gaps as the remote values are read.
  RemoteConfigMgr::OnAdIntervalsRead = [](float adBreakTime, float adInterTime) {
    AdsLimiter::AdBreakTime() = adBreakTime;
    AdsLimiter::AdInterTime() = adInterTime;
  };
  scene.CreateGameObject(kRemoteConfigObject).AddComponent<RemoteConfigMgr>();
  // The network clock: it asks its servers only when the settings name one.
  scene.CreateGameObject("TimeServer").AddComponent<TimeServer>();
  scene.CreateGameObject("GamesServiceMgr").AddComponent<GamesServiceMgr>();
}

bool ServiceObjects::WaitForRemoteValues(eng::App& app, double seconds) {
  // Frames drain the main-thread queue that brings the fetch's answer. The wait runs on game
  // time, so a run repeats at any machine speed: a fetch still on its worker at the end is
  // waited for (bounded by its own time-out), as is the services' gate that starts it.
  for (double waited = 0.0; !RemoteConfigMgr::isFinish && waited < seconds; waited += eng::App::kFixedStep)
    app.Frame(eng::App::kFixedStep);
  for (int round = 0; !RemoteConfigMgr::isFinish && round < SceneLoader::kMaxWorkerRounds &&
                      SceneLoader::AwaitRemoteWorkers();
       ++round)
    app.Frame(eng::App::kFixedStep);
  return RemoteConfigMgr::isFinish;
}

}  // namespace tt
