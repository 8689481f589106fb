#pragma once
// ServiceObjects: the scene objects of the remote services that the game scene carries from
// its start: the remote-values manager and the app-services start-up components (dependency
// gate users: sign-in, push messaging, crash reporter). Their components start their own work
// when they are created, so building them early is what brings the services up.
//
//   eng::Scene scene;
//   tt::ServiceObjects::Build(scene);   // once, when the game scene is assembled
#include "engine/core/Scene.h"

namespace tt {

class ServiceObjects {
 public:
  static void Build(eng::Scene& scene);
};

}  // namespace tt
