/*
 * Runs the magnet as a timed sequence: DoMagnetThing picks the objects and takes them off the
 * board list, Arrive hangs them on the poles, and Leave returns them to their pools and ends the
 * spawning state. The list _taken carries the objects between these steps, so it must stay valid
 * until Leave empties it.
 */
#include "board/MagnetManager.h"

#include <algorithm>

#include "audio/Sfx.h"
#include "board/DragableObject.h"
#include "board/GPoolManager.h"
#include "board/GameLogicController.h"
#include "board/LevelController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/tween/Tweens.h"

namespace tt {

// Works in two passes: first the kinds, in the order met, then up to three objects of each. The
// result is therefore grouped by kind: indices 2, 7, 2, 7, 2, 2 give 2, 2, 2, 7, 7.
std::vector<DragableObject*> MagnetManager::Choose(const std::vector<DragableObject*>& board) {
  GPoolManager* pools = GPoolManager::I();
  std::vector<int> kinds;
  for (DragableObject* obj : board) {
    if (static_cast<int>(kinds.size()) >= kMaxKinds) break;
    if (pools && !pools->GetPrefab(&obj->gameObject())) continue;  // not a pooled copy
    if (std::find(kinds.begin(), kinds.end(), obj->Index()) == kinds.end()) kinds.push_back(obj->Index());
  }
  std::vector<DragableObject*> taken;
  for (int kind : kinds) {
    int n = 0;
    for (DragableObject* obj : board) {
      if (obj->Index() != kind) continue;
      taken.push_back(obj);
      if (++n == 3) break;
    }
  }
  return taken;
}

void MagnetManager::SetActive(bool active) {
  if (Magnet) Magnet->SetActive(active);
}

void MagnetManager::DoMagnetThing(float delay) {
  GameLogicController* board = GameLogicController::I();
  if (!board) return;
  _taken = Choose(board->DragableObjects());
  eng::Log::Info(eng::Concat("magnet takes ", _taken.size(), " objects"));
  // Off the board list at once, so the pair count at the end of the spawn excludes them.
  std::erase_if(board->DragableObjects(), [this](DragableObject* o) {
    return std::find(_taken.begin(), _taken.end(), o) != _taken.end();
  });
  _running = true;
  // The tween callbacks hold a weak reference, so one that fires after this manager is gone does
  // nothing.
  auto self = eng::WeakRef<MagnetManager>(this);
  if (Magnet) {
    SetActive(true);
    eng::Transform& t = Magnet->transform();
    glm::vec3 p = t.position();
    p.x = kStartX;
    t.SetPosition(p);
    p.x = 0.f;
    // With delay 0 the magnet arrives at 0.5 s, starts out at 1 s and is gone at 1.5 s, when Leave
    // runs.
    eng::Tweens::Move(t, p, kMoveTime).SetDelay(delay).SetEase(eng::Ease::OutBack).OnComplete([self] {
      if (MagnetManager* m = self.get()) m->Arrive();
    });
    glm::vec3 out = p;
    out.x = kEndX;
    eng::Tweens::Move(t, out, kMoveTime).SetDelay(delay + kLeaveAt).SetEase(eng::Ease::InBack).OnComplete([self] {
      if (MagnetManager* m = self.get()) m->Leave();
    });
  } else {
    // No magnet object in the scene: the same timeline without the picture.
    eng::Tweens::DelayedCall(delay + kMoveTime, [self] {
      if (MagnetManager* m = self.get()) m->Arrive();
    });
    eng::Tweens::DelayedCall(delay + kLeaveAt + kMoveTime, [self] {
      if (MagnetManager* m = self.get()) m->Leave();
    });
  }
}

void MagnetManager::Arrive() {
  Sfx::Play(kSound, 1.f);
  for (size_t i = 0; i < _taken.size(); ++i) {
    // Even positions go to the right pole and odd ones to the left, so a triple is split between
    // both.
    eng::Transform* pole = (i % 2 == 0) ? RightMagnet : LeftMagnet;
    DragableObject* obj = _taken[i];
    if (pole) obj->transform().SetParent(pole, true);
    obj->OnUseForMagnet();
  }
}

void MagnetManager::Leave() {
  GPoolManager* pools = GPoolManager::I();
  for (DragableObject* obj : _taken) {
    // Tweens still running on the object must end before it goes back to the pool, or they would
    // keep moving a despawned copy.
    eng::Tweens::Kill(obj->transform());
    obj->transform().SetParent(nullptr, true);
    if (pools) pools->Despawn(&obj->gameObject());
  }
  _taken.clear();
  _running = false;
  // The spawning state ends before the cleared-board check below, so a win found there no longer
  // counts as spawning.
  if (LevelController* lc = LevelController::I()) lc->SetIsSpawning(false);
  SetActive(false);
  // Every triple went to the magnet: nothing is left to match, so the level is won here.
  if (GameLogicController* board = GameLogicController::I()) board->CheckClearedBoard();
}

}  // namespace tt
