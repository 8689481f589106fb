#pragma once
// ServiceObjects: the scene objects of the remote services that the game scene carries from
// its start: the remote-values manager (RemoteConfigMgr, over the RemoteConfigService
// stand-in) and the app-services start-up components (dependency gate users: sign-in, push
// messaging, crash reporter). Their components start their own work when they are created,
// so building them early is what brings the services up.
//
//   eng::Scene scene;
//   tt::ServiceObjects::Build(scene);                    // once, when the game scene is assembled
//   tt::ServiceObjects::WaitForRemoteValues(app);        // sandbox: before its level starts
//
// Build is idempotent per scene: a scene that already holds the objects keeps them, so the
// start-up code and a scene builder may both call it. WaitForRemoteValues is the sandbox's
// stand-in for the loader's wait: it runs frames until the remote values have been read or
// 4 s of game time have passed, so its level plays on them (the level table is read once,
// at the first level start). The game itself waits in its loader (SceneLoader).
#include "engine/core/App.h"
#include "engine/core/Scene.h"

namespace tt {

class ServiceObjects {
 public:
  static constexpr const char* kAppServicesObject = "AppServices";
  static constexpr const char* kRemoteConfigObject = "RemoteConfig";
  static constexpr double kRemoteValuesWaitSeconds = 4.0;

  static void Build(eng::Scene& scene);
  // True when the values were read within the wait.
  static bool WaitForRemoteValues(eng::App& app, double seconds = kRemoteValuesWaitSeconds);
};

}  // namespace tt
