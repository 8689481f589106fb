#include "app/ServiceObjects.h"

#include <chrono>
#include <thread>

#include "levels/RemoteConfigMgr.h"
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
  scene.CreateGameObject(kRemoteConfigObject).AddComponent<RemoteConfigMgr>();
  // The network clock: it asks its servers only when the settings name one.
  scene.CreateGameObject("TimeServer").AddComponent<TimeServer>();
  scene.CreateGameObject("GamesServiceMgr").AddComponent<GamesServiceMgr>();
}

bool ServiceObjects::WaitForRemoteValues(eng::App& app, double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  // The fetch and the dependency check answer from worker threads through the main-thread
  // queue, which only frames drain; a short sleep keeps the wait from spinning a core.
  while (!RemoteConfigMgr::isFinish && Clock::now() < until) {
    app.Frame(eng::App::kFixedStep);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return RemoteConfigMgr::isFinish;
}

}  // namespace tt
