#include "app/ServiceObjects.h"

#include "services/TimeServer.h"

namespace tt {

void ServiceObjects::Build(eng::Scene& scene) {
  // The network clock: it asks its servers only when the settings name one.
  scene.CreateGameObject("TimeServer").AddComponent<TimeServer>();
}

}  // namespace tt
