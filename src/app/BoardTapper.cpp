/*
 * Turns the live board into a list of tappable toys and lets a player model pick one of them.
 * Choose calls Visible, hands the model a reduced copy of the list in the same order, and uses the
 * index it returns to find the toy again. Board, tray and camera are read afresh on each call, so
 * a Choice describes only the moment it was made.
 */
#include "app/BoardTapper.h"

#include <map>
#include <vector>

#include "app/PlayerModel.h"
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

// The board's own input surface also answers the raycast, so a hit on it counts as open board.
// Without a canvas nothing is covered.
bool UnderUi(const eng::Canvas* canvas, glm::vec2 screen) {
  if (!canvas) return false;
  eng::RectTransform* hit = canvas->Raycast(canvas->ScreenToCanvas(screen));
  return hit && !hit->gameObject().GetComponent<eng::InputSurface>();
}

}  // namespace

std::vector<BoardTapper::Choice> BoardTapper::Visible(eng::Camera* cam, const eng::Canvas* canvas) {
  std::vector<Choice> candidates;
  GameLogicController* board = GameLogicController::I();
  if (!board || !cam) return candidates;
  // Blocks already due for destruction are left out: two live blocks of kind 4 plus one leaving
  // give inTray[4] = 2.
  std::map<int, int> inTray;
  if (BoxManager* box = BoxManager::I())
    for (const DragableObject* obj : box->Blocks())
      if (!obj->WillDestroy()) ++inTray[obj->Index()];
  candidates.reserve(board->DragableObjects().size());
  const glm::vec2 screen = glm::vec2(eng::Input::ScreenSize());
  const uint32_t mask = eng::LayerMask::Of(Constant::DRAGABLE_LAYER_INDEX);
  for (DragableObject* obj : board->DragableObjects()) {
    if (!obj->gameObject().activeInHierarchy()) continue;
    // A point behind the camera can still project inside the screen, hence the depth test before
    // the margins.
    const glm::vec3 s = cam->WorldToScreenPoint(obj->transform().position());
    if (s.z <= 0.f || s.x < kScreenMargin || s.y < kScreenMargin || s.x > screen.x - kScreenMargin ||
        s.y > screen.y - kScreenMargin)
      continue;
    if (UnderUi(canvas, {s.x, s.y})) continue;
    eng::RaycastHit hit;
    // A toy whose centre is covered by another stays in the list, only with exposed false.
    const bool exposed =
        eng::Physics::Raycast(cam->ScreenPointToRay({s.x, s.y}), hit, GameLogicController::kRayLength, mask) &&
        hit.collider && &hit.collider->gameObject() == &obj->gameObject();
    const auto it = inTray.find(obj->Index());
    candidates.push_back({obj, {s.x, s.y}, exposed, it == inTray.end() ? 0 : it->second});
  }
  return candidates;
}

BoardTapper::Choice BoardTapper::Choose(eng::Camera* cam, const eng::Canvas* canvas, PlayerModel* model,
                                        int trayCount) {
  const std::vector<Choice> candidates = Visible(cam, canvas);
  std::vector<PlayerModel::Candidate> seen;
  seen.reserve(candidates.size());
  for (const Choice& c : candidates) seen.push_back({c.object->Index(), c.exposed, c.inTray});
  PlayerModel careful;
  const int i = (model ? *model : careful).Pick(seen, trayCount);
  // Indexes match because seen was filled from candidates in order; a negative pick gives a Choice
  // with a null object.
  return i < 0 ? Choice{} : candidates[static_cast<size_t>(i)];
}

}  // namespace tt
