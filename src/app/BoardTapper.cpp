#include "app/BoardTapper.h"

#include <algorithm>
#include <map>
#include <vector>

#include "board/BoxManager.h"
#include "board/DragableObject.h"
#include "board/GameLogicController.h"
#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputSurface.h"
#include "engine/ui/RectTransform.h"

namespace tt {
namespace {

bool UnderUi(const eng::Canvas* canvas, glm::vec2 screen) {
  if (!canvas) return false;
  eng::RectTransform* hit = canvas->Raycast(canvas->ScreenToCanvas(screen));
  return hit && !hit->gameObject().GetComponent<eng::InputSurface>();
}

}  // namespace

BoardTapper::Choice BoardTapper::Choose(eng::Camera* cam, const eng::Canvas* canvas) {
  Choice out;
  GameLogicController* board = GameLogicController::I();
  if (!board || !cam) return out;
  std::map<int, int> inTray, exposedOfKind;
  if (BoxManager* box = BoxManager::I())
    for (const DragableObject* obj : box->Blocks())
      if (!obj->WillDestroy()) ++inTray[obj->Index()];
  std::vector<Choice> candidates;
  candidates.reserve(board->DragableObjects().size());
  const glm::vec2 screen = glm::vec2(eng::Input::ScreenSize());
  const uint32_t mask = eng::LayerMask::Of(Constant::DRAGABLE_LAYER_INDEX);
  auto count = [](const std::map<int, int>& m, int kind) {
    const auto it = m.find(kind);
    return it == m.end() ? 0 : it->second;
  };
  for (DragableObject* obj : board->DragableObjects()) {
    if (!obj->gameObject().activeInHierarchy()) continue;
    const glm::vec3 s = cam->WorldToScreenPoint(obj->transform().position());
    if (s.z <= 0.f || s.x < kScreenMargin || s.y < kScreenMargin || s.x > screen.x - kScreenMargin ||
        s.y > screen.y - kScreenMargin)
      continue;
    if (UnderUi(canvas, {s.x, s.y})) continue;
    eng::RaycastHit hit;
    const bool exposed =
        eng::Physics::Raycast(cam->ScreenPointToRay({s.x, s.y}), hit, GameLogicController::kRayLength, mask) &&
        hit.collider && &hit.collider->gameObject() == &obj->gameObject();
    if (exposed) ++exposedOfKind[obj->Index()];
    candidates.push_back({obj, {s.x, s.y}, exposed, count(inTray, obj->Index())});
  }
  int bestScore = -1;
  for (const Choice& c : candidates) {
    const int score =
        (c.exposed ? 1000 : 0) + c.inTray * 100 + std::min(c.inTray + count(exposedOfKind, c.object->Index()), 3) * 10;
    if (score > bestScore) {
      bestScore = score;
      out = c;
    }
  }
  return out;
}

}  // namespace tt
