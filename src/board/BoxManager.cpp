/*
 * Keeps the tray's objects in one sorted list and drives each change to it through delayed calls
 * and tweens. Add inserts, sorts and starts the flights, then either CheckAndMatch marks three
 * objects and schedules RemoveMatch, or the end check runs at once. The WillDestroy mark is what
 * keeps merging objects out of later matches, flights and continues while they are still listed.
 * The game events empty the list, except that a continue leaves a merging three in it.
 */
#include "board/BoxManager.h"

#include <algorithm>
#include <map>

#include "audio/Sfx.h"
#include "board/DragableObject.h"
#include "board/GPoolManager.h"
#include "board/GameEvents.h"
#include "board/GameLogicController.h"
#include "board/LevelController.h"
#include "board/ParticleMatchManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "widgets/VibrateManager.h"

namespace tt {
namespace {

constexpr float kMatchVolume = 0.7f;
constexpr int kHintFromLevelIndex = 4;

int LevelIndex() {
  LevelController* lc = LevelController::I();
  return lc ? lc->CurrentLevelIndex() : 0;
}

void ReturnToPool(DragableObject* obj) {
  if (GPoolManager* pool = GPoolManager::I()) pool->Despawn(&obj->gameObject());
}

}  // namespace

void BoxManager::Awake() {
  const glm::ivec2 screen = eng::Input::ScreenSize();
  // Screen width over height, relative to 9:16. A 1080x1920 screen gives 1, a 1080x2400 one 0.45 /
  // 0.5625 = 0.8.
  _ratioScale = (static_cast<float>(screen.x) / static_cast<float>(screen.y)) / 0.5625f;
}

void BoxManager::Start() {
  // The scale below is multiplied onto the current one, so a second run would shrink the tray
  // again.
  if (_setUp) return;
  _setUp = true;
  _blocks.clear();
  // Capped at 1: narrower screens shrink the tray, wider ones do not enlarge it.
  _ratioScale = std::min(_ratioScale, 1.f);
  transform().SetLocalScale(transform().localScale() * _ratioScale);
}

void BoxManager::OnEnable() {
  EventManager::StartListening(GameEvents::OnPlayNewGame, EventListener::Of<&BoxManager::OnPlayNewGame>(this));
  EventManager::StartListening(GameEvents::OnExitGame, EventListener::Of<&BoxManager::OnExitGame>(this));
  EventManager::StartListening(GameEvents::OnContinue, EventListener::Of<&BoxManager::OnContinue>(this));
}

int BoxManager::CompareBlockId(const DragableObject* x, const DragableObject* y) {
  if (x->Index() != y->Index()) return x->Index() < y->Index() ? -1 : 1;
  return x->UniqueId() <= y->UniqueId() ? -1 : 1;
}

// Throws when i has no anchor, so callers check i against ListBoxes first.
glm::vec3 BoxManager::GetPosition(int i) const {
  glm::vec3 p = ListBoxes.at(static_cast<size_t>(i))->position();
  p.y = kSlotHeight;
  return p;
}

void BoxManager::Add(DragableObject* obj) { Add(std::vector<DragableObject*>{obj}); }

void BoxManager::Add(const std::vector<DragableObject*>& objs) {
  for (DragableObject* obj : objs) {
    // An object already in the tray is skipped, so adding it twice cannot make it count twice
    // towards a match.
    if (!obj || std::find(_blocks.begin(), _blocks.end(), obj) != _blocks.end()) continue;
    _blocks.push_back(obj);
    // The rising number puts a newcomer last within its kind. With kinds 2 and 5 in the tray,
    // another 2 sorts to 2, 2, 5, and the 5 moves from slot 1 to slot 2.
    obj->SetUniqueId(_index++);
    obj->SetOnBox();
  }
  std::stable_sort(_blocks.begin(), _blocks.end(),
                   [](const DragableObject* a, const DragableObject* b) { return CompareBlockId(a, b) < 0; });
  // Must come before CheckAndMatch: that marks the matched three, and marked objects get no
  // flight, so the newest one would never reach its slot.
  ReArrangeBlocks();
  // After a match the end check waits for the delayed call, so a seventh object that completes a
  // three does not end the level.
  if (CheckAndMatch())
    CallDelayArrangeBlocks();
  else
    CheckEndGame();
}

void BoxManager::ReArrangeBlocks() {
  for (size_t i = 0; i < _blocks.size(); ++i) {
    DragableObject* obj = _blocks[i];
    // Marked objects keep their place in the count, so their neighbours hold their slots until the
    // three leave the list.
    if (obj->WillDestroy() || i >= ListBoxes.size()) continue;
    eng::Transform& t = obj->transform();
    eng::Tweens::Rotate(t, glm::vec3(0.f, 180.f, 0.f), kTweenTime).SetEase(eng::Ease::OutQuad);
    eng::Tweens::Move(t, GetPosition(static_cast<int>(i)), kTweenTime).SetEase(eng::Ease::OutQuad);
    eng::Tweens::Scale(t, obj->OriginScale() * kTrayScale * _ratioScale, kTweenTime).SetEase(eng::Ease::OutQuad);
  }
}

bool BoxManager::CheckAndMatch() {
  std::vector<DragableObject*> live;
  // Objects already merging are left out: a fourth of the same kind, added while three merge,
  // starts a new group of one.
  for (DragableObject* obj : _blocks)
    if (!obj->WillDestroy()) live.push_back(obj);
  if (live.size() < 3) return false;
  // Groups in order of their first object; the first group of exactly three wins. (Sorting
  // by size, largest first, and taking the first of size three picks the same group.)
  std::vector<std::vector<DragableObject*>> groups;
  for (DragableObject* obj : live) {
    auto g = std::find_if(groups.begin(), groups.end(), [&](auto& gr) { return gr.front()->Index() == obj->Index(); });
    if (g == groups.end())
      groups.push_back({obj});
    else
      g->push_back(obj);
  }
  std::stable_sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.size() > b.size(); });
  auto three = std::find_if(groups.begin(), groups.end(), [](auto& g) { return g.size() == 3; });
  if (three == groups.end()) return false;

  VibrateManager::Haptic(HapticKind::Medium);
  std::vector<DragableObject*> objs = *three;
  // Groups keep tray order, so the second object is the middle one on screen.
  DragableObject* centre = objs[1];
  // Marked now rather than on removal, so that an Add during the delay cannot match them again.
  for (DragableObject* obj : objs) obj->SetWillDestroy(true);
  eng::Tweens::DelayedCall(kTweenTime, [ref = eng::WeakRef<BoxManager>(this), objs, centre] {
    if (BoxManager* self = ref.get()) self->RemoveMatch(objs, centre);
  }, true);
  if (BoardHooks::Get().onTutorialMatch) BoardHooks::Get().onTutorialMatch();
  return true;
}

void BoxManager::RemoveMatch(std::vector<DragableObject*> three, DragableObject* centre) {
  // A level start or exit inside the 0.2 s already returned these objects to their pools.
  auto inTray = [this](DragableObject* o) { return std::find(_blocks.begin(), _blocks.end(), o) != _blocks.end(); };
  // The captured pointers are only compared with the list until they are known to be in it.
  // Without the centre there is no meeting point, and the whole match is dropped.
  if (!inTray(centre)) return;
  std::erase_if(three, [&](DragableObject* o) { return !inTray(o); });
  const glm::vec3 meet = centre->transform().position();
  for (DragableObject* obj : three) {
    obj->SetWillDestroy(true);
    // Leaves the list before its motion ends, which frees the slot. From here the tween's
    // completion, not ReturnAllToPool, gives the object back to its pool.
    _blocks.erase(std::remove(_blocks.begin(), _blocks.end(), obj), _blocks.end());
    eng::Transform& t = obj->transform();
    if (obj == centre) {
      // The delay equals the outer objects' flight time, so the centre shrinks only once they have
      // arrived.
      eng::Tweens::Scale(t, 0.f, kTweenTime)
          .SetDelay(kTweenTime)
          .OnStart([obj] {
            const glm::vec3 at = obj->transform().position();
            EventMessage msg{{GameEvents::MatchPosition, at}};
            EventManager::TriggerEvent(GameEvents::OnMatch, &msg);
            SpawnMatchObject(at);
          })
          .OnComplete([obj] { ReturnToPool(obj); });
    } else {
      eng::Tweens::Move(t, meet, kTweenTime).SetEase(eng::Ease::InBack).OnComplete([obj] { ReturnToPool(obj); });
    }
  }
}

void BoxManager::CallDelayArrangeBlocks() {
  // One pending call is enough; requests made while it waits are dropped.
  if (_isDelaying) return;
  _isDelaying = true;
  eng::Tweens::DelayedCall(kDelayArrange, [ref = eng::WeakRef<BoxManager>(this)] {
    BoxManager* self = ref.get();
    if (!self) return;
    self->ReArrangeBlocks();
    self->_isDelaying = false;
    self->CheckEndGame();
  }, true);
}

void BoxManager::CheckEndGame() {
  // Compared with "less than" because one Add can bring several objects and take the list past
  // seven.
  if (static_cast<int>(_blocks.size()) < kCapacity) return;
  EventMessage msg{{GameEvents::Complete, false}};
  EventManager::TriggerEvent(GameEvents::OnEndGame, &msg);
}

void BoxManager::SpawnMatchObject(glm::vec3 position) {
  Sfx::Play(kMatchSound, kMatchVolume);
  if (ParticleMatchManager* fx = ParticleMatchManager::I()) fx->PlayParticle(position);
}

// A hint is allowed when the objects missing from a three still fit into seven slots. With five
// objects even a single one can be completed (5 + 2 = 7); with six a pair is needed (6 + 1 = 7);
// with seven a three must already be there.
bool BoxManager::CanHint() const {
  if (LevelIndex() < kHintFromLevelIndex) return false;
  const size_t n = _blocks.size();
  if (n <= 5) return true;
  if (n > 7) return false;
  std::map<int, int> counts;
  for (const DragableObject* obj : _blocks) ++counts[obj->Index()];
  const int need = n == 6 ? 2 : 3;
  return std::any_of(counts.begin(), counts.end(), [&](auto& kv) { return kv.second >= need; });
}

std::optional<std::pair<DragableObject*, int>> BoxManager::GetBlockCanHint() const {
  if (_blocks.empty()) return std::nullopt;
  std::vector<std::pair<DragableObject*, int>> kinds;  // representative, count; tray order
  for (DragableObject* obj : _blocks) {
    if (obj->WillDestroy()) continue;
    auto k = std::find_if(kinds.begin(), kinds.end(), [&](auto& p) { return p.first->Index() == obj->Index(); });
    if (k == kinds.end())
      kinds.push_back({obj, 1});
    else
      ++k->second;
  }
  if (kinds.empty()) return std::nullopt;
  // On equal counts the first kind in tray order wins: 2, 2, 5, 7, 7 gives an object of kind 2
  // with count 2.
  return *std::max_element(kinds.begin(), kinds.end(), [](auto& a, auto& b) { return a.second < b.second; });
}

void BoxManager::ReturnAllToPool() {
  for (DragableObject* obj : _blocks) {
    // Stops any flight first, so that it cannot go on moving an object that is back in the pool.
    eng::Tweens::Kill(obj->transform());
    ReturnToPool(obj);
  }
  _blocks.clear();
}

void BoxManager::OnPlayNewGame(const EventMessage*) {
  ReturnAllToPool();
  _index = 0;
}

void BoxManager::OnExitGame(const EventMessage*) { ReturnAllToPool(); }

void BoxManager::OnContinue(const EventMessage*) {
  if (_blocks.empty()) return;
  GameLogicController* board = GameLogicController::I();
  // A three still merging stays to finish: its removal and "OnMatch" are already on the way.
  std::vector<DragableObject*> merging;
  for (DragableObject* obj : _blocks) {
    if (obj->WillDestroy()) {
      merging.push_back(obj);
      continue;
    }
    obj->SetOnBoard();
    obj->OnContinue();
    obj->SetUniqueId(0);
    if (board) board->DragableObjects().push_back(obj);
  }
  // RemoveMatch looks its objects up in this list, so clearing the merging ones here would cancel
  // their removal.
  _blocks = std::move(merging);
  _index = 0;
}

}  // namespace tt
