#include "app/ServiceObjects.h"

#include "engine/core/GameObject.h"
#include "services/GamesServiceMgr.h"

namespace tt {

void ServiceObjects::Build(eng::Scene& scene) {
  scene.CreateGameObject("GamesServiceMgr").AddComponent<GamesServiceMgr>();
}

}  // namespace tt
