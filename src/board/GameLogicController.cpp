/*
 * Runs the board of a level: it spawns the objects in triples, turns pointer input into picks,
 * hands the picks to the tray and decides when the board is won. A picked object leaves
 * dragableObjects at once, waits in _handingOff for a short delay and then goes to BoxManager.
 * Matches come back through the event bus; each one recounts the board, which leads either to the
 * combo and a possible ad break or to WinLevel. Spawning is a coroutine that compares its own
 * number with _spawnGeneration after its waits, so emptying the board stops a run in progress.
 * Optional calls to other systems go through BoardHooks and are tested before use.
 */
#include "board/GameLogicController.h"

#include <algorithm>
#include <climits>
#include <array>

#include "audio/Sfx.h"
#include "audio/SoundNames.h"
#include "board/BoxManager.h"
#include "board/CardListManager.h"
#include "board/DragableObject.h"
#include "board/GPoolManager.h"
#include "board/GameEvents.h"
#include "board/LevelController.h"
#include "board/ObjectLoader.h"
#include "board/SoundSpawnObjects.h"
#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "levels/RemoteConfigMgr.h"

namespace tt {
namespace {

// Fixed places of the tutorial level's nine objects.
constexpr std::array<glm::vec3, GameLogicController::kTutorialPlaces> kTutorialSpots = {{
    {-2.f, 0.5f, 1.2f}, {0.f, 0.5f, 1.2f}, {2.f, 0.5f, 1.2f},
    {-2.f, 0.5f, 3.2f}, {0.f, 0.5f, 3.2f}, {2.f, 0.5f, 3.2f},
    {-2.f, 0.5f, -0.79999995f}, {0.f, 0.5f, -0.79999995f}, {2.f, 0.5f, -0.79999995f},
}};
constexpr float kSpawnFinishDelay = 0.8f;
// The wait follows index 0, 5, 10 and so on, so the first object drops alone and the rest in
// groups of five.
constexpr int kPlacementsPerWait = 5;
constexpr const char* kEmptyCatalogue = "no object templates: the level cannot be spawned";

BoardHooks& Hooks() { return BoardHooks::Get(); }

}  // namespace

// ---- life

void GameLogicController::Start() {
  layerMask = eng::LayerMask::Of(Constant::DRAGABLE_LAYER_INDEX);
  if (PileParent) PileParent->SetActive(false);
}

// Must stay paired with OnDisable: the bus accepts the same listener twice, and a leftover
// registration would handle every match a second time.
void GameLogicController::OnEnable() {
  layerMask = eng::LayerMask::Of(Constant::DRAGABLE_LAYER_INDEX);
  EventManager::StartListening(GameEvents::OnMatch, EventListener::Of<&GameLogicController::OnMatch>(this));
}

void GameLogicController::OnDisable() {
  if (EventManager::live())
    EventManager::StopListening(GameEvents::OnMatch, EventListener::Of<&GameLogicController::OnMatch>(this));
}

eng::Camera* GameLogicController::CameraMain() const {
  if (LevelController* lc = LevelController::I())
    if (eng::Camera* cam = lc->CameraMain()) return cam;
  return eng::Camera::main();
}

// Without a level controller this yields 0, the index that the code below treats as the tutorial.
int GameLogicController::LevelIndex() const {
  LevelController* lc = LevelController::I();
  return lc ? lc->CurrentLevelIndex() : 0;
}

// ---- repeats

float GameLogicController::LoopThreshold(int levelIndex) {
  // The chance of a repeat is one minus this value: 10% up to level 1, 20% for levels 2 and 3,
  // then 29.8% at level 4 (0.7 + 0.002), falling to 20% from level 200, where the added part
  // reaches its 0.1 cap.
  if (levelIndex <= 1) return 0.9f;
  if (levelIndex <= 3) return 0.8f;
  return 0.7f + std::min(static_cast<float>(levelIndex) * 0.0005f, 0.1f);
}

bool GameLogicController::WillLoopObject() {
  LevelController* lc = LevelController::I();
  const int level = lc ? lc->CurrentLevelIndex() : 0;
  return eng::Random::value() >= LoopThreshold(level);
}

// A negative remote count is clamped to 0 and gives no extra repeats; a count of 2 draws 0, 1 or
// 2.
int GameLogicController::GetLoopObject() {
  // The remote count may be as large as an int holds; the upper end of the draw is one past it.
  return eng::Random::Range(0, std::clamp(RemoteConfigMgr::loopObjectInLevel, 0, INT_MAX - 1) + 1);
}

// ---- spawning

void GameLogicController::CreateObject(int kind, int startIndex) {
  // A null copy is skipped, so dragableObjects holds no null entries and the loops over it need no
  // test.
  if (DragableObject* obj = DragableObject::Take(TemplateFor(kind, startIndex, _main, _temp), kind))
    dragableObjects.push_back(obj);
}

eng::Routine GameLogicController::SpawnDraggableObject(int objectCount, int startIndex) {
  LevelController* lc = LevelController::I();
  if (lc) lc->SetIsSpawning(true);
  _main.clear();
  _temp.clear();
  if (ObjectLoader* loader = ObjectLoader::I()) {
    _main.assign(loader->GetPrefabs().begin(), loader->GetPrefabs().end());
    _temp.assign(loader->GetTempPrefabs().begin(), loader->GetTempPrefabs().end());
  }
  _spawnedKinds.clear();
  // Taken before the first wait. DeSpawnDraggableObjects and any later spawn raise the counter, so
  // a run that wakes to a different number returns without touching the new level's objects.
  const uint64_t generation = ++_spawnGeneration;
  co_await Constant::wait500ms();
  if (generation != _spawnGeneration) co_return;

  // Also guards the modulo below, which would divide by zero with no templates.
  if (_main.empty()) {
    // The catalogue always holds the base pack in play; without it there is nothing to
    // spawn, and play must not stay blocked.
    eng::Log::Error(kEmptyCatalogue);
    if ((lc = LevelController::I())) lc->SetIsSpawning(false);
    co_return;
  }

  // The kind sequence: each kind gets one triple, plus repeats drawn per level.
  const int m = static_cast<int>(_main.size());
  // With repeats enabled, a looping kind gets n extra triples. For n = 2 and looping true, triples
  // 0 and 1 use kind 0 and lower n to 0, triple 2 is kind 0 again, then c moves on and both values
  // are redrawn. When looping is false, c moves on after one triple and n is kept for the next
  // looping kind.
  int n = GetLoopObject();
  bool looping = WillLoopObject();
  int c = 0;
  // The max keeps a negative count from turning into a huge size_t.
  dragableObjects.reserve(dragableObjects.size() + static_cast<size_t>(std::max(0, objectCount)) * 3);
  for (int triple = 0; triple < objectCount; ++triple) {
    // The sequence wraps: with 4 templates, c = 4 is kind 0 again, which then has another three
    // objects on the board.
    const int k = c % m;
    for (int copy = 0; copy < 3; ++copy) CreateObject(k, startIndex);
    // One entry per triple, not per object.
    _spawnedKinds.push_back(k);
    if (RemoteConfigMgr::enableRepeatObject) {
      if (!looping) {
        ++c;
        looping = WillLoopObject();
      } else if (n > 0) {
        --n;
      } else {
        ++c;
        n = GetLoopObject();
        looping = WillLoopObject();
      }
    } else if (!WillLoopObject()) {
      // With the remote switch off there is no run length: each triple makes its own draw on
      // whether the next one keeps the kind.
      ++c;
    }
  }

  co_await eng::NextFrame();
  co_await eng::NextFrame();
  if (generation != _spawnGeneration) co_return;

  const int count = static_cast<int>(dragableObjects.size());
  if (SoundSpawnObjects* sound = SoundSpawnObjects::I()) sound->Play();
  const glm::vec3 anchorPos = PileHead ? PileHead->transform().position() : glm::vec3(0.f);
  for (int i = 0; i < count; ++i) {
    // The list can only shrink under us if the level is torn down mid-spawn.
    if (i >= static_cast<int>(dragableObjects.size())) break;
    // InitStep2 takes a null anchor to mean the tutorial, so the controller itself stands in when
    // no PileHead is set.
    dragableObjects[static_cast<size_t>(i)]->InitStep2(anchorPos, PileHead ? PileHead : this, false, i, true);
    if (i % kPlacementsPerWait == 0) {
      co_await Constant::waitBetweenSpawnObjects();
      if (generation != _spawnGeneration) co_return;
    }
  }

  co_await eng::Wait(kSpawnFinishDelay);
  if (generation != _spawnGeneration) co_return;
  if (PileParent) PileParent->SetActive(false);
  // The magnet pre-booster ends the spawning state itself when its run is over.
  const bool magnetRuns = Hooks().startMagnetPreBooster && Hooks().startMagnetPreBooster();
  // The level controller is looked up again because the pointer from the start of the run is older
  // than the waits.
  if (!magnetRuns && (lc = LevelController::I())) lc->SetIsSpawning(false);
  if (Hooks().afterSpawn) Hooks().afterSpawn();
  UpdatePairCount();
}

void GameLogicController::SpawnTutorial() {
  GPoolManager* pools = GPoolManager::I();
  if (!pools) return;
  const size_t templates = std::min<size_t>(TutorialObjects.size(), kMaxTutorialTemplates);
  int place = 0;
  for (size_t t = 0; t < templates; ++t) {
    // The place advances even when Take gives nothing, so each template keeps its own row: the
    // second one always has places 3 to 5.
    for (int copy = 0; copy < 3; ++copy, ++place) {
      DragableObject* obj = DragableObject::Take(TutorialObjects[t], static_cast<int>(t));
      if (!obj) continue;
      const glm::vec3 p = kTutorialSpots[static_cast<size_t>(place)];
      // Every row is shifted by one: a z of 1.2 in the table becomes 0.2 on the board.
      obj->InitStep2({p.x, p.y, p.z - 1.f}, nullptr, true, 0, true);
      obj->UpdateConstraints();
      dragableObjects.push_back(obj);
    }
  }
  if (Hooks().tutorialStarted) Hooks().tutorialStarted();
  eng::Tweens::DelayedCall(kTutorialHandDelay, [] {
    if (Hooks().tutorialShowHand) Hooks().tutorialShowHand();
  }, true, kTutorialHandDelayId);
}

void GameLogicController::DeSpawnDraggableObjects() {
  // Picks under way are no longer in dragableObjects, so the loop below would miss them.
  CancelHandOffs();
  ++_spawnGeneration;  // a spawn still running belongs to the level being emptied
  for (DragableObject* obj : dragableObjects) {
    if (eng::RigidBody* rig = obj->Rig()) {
      rig->SetUseGravity(false);
      rig->SetVelocity(glm::vec3(0.f));
    }
    if (auto* col = obj->GetComponent<eng::Collider>()) col->SetEnabled(false);
    ReturnToPool(*obj);
  }
  dragableObjects.clear();
  currentDragableObject = currentSelectedObject = nullptr;
  _isTouching = false;
}

// ---- pointer

eng::GameObject* GameLogicController::GetClickedObject() {
  eng::Camera* cam = CameraMain();
  if (!cam) return nullptr;
  const glm::vec2 pointer = eng::Input::PointerPosition();
  eng::RaycastHit hit;
  // The ray has to hit both the layer and the tag; anything else falls through to the sphere test.
  if (eng::Physics::Raycast(cam->ScreenPointToRay(pointer), hit, kRayLength, layerMask) && hit.collider &&
      hit.collider->gameObject().CompareTag(Constant::DRAGABLE_TAG))
    return &hit.collider->gameObject();
  // A finger between objects still gets the nearest one within reach on the board plane.
  const float height = cam->transform().position().y;
  // The third value is the depth from the camera. For a camera looking straight down, its height
  // is the distance to the plane y = 0.
  const glm::vec3 onBoard = cam->ScreenToWorldPoint({pointer.x, pointer.y, height});
  if (eng::Physics::OverlapSphere(onBoard, kPickRadius, _overlap, layerMask) > 0)
    return &_overlap.front()->gameObject();
  return nullptr;
}

// Only selects. currentDragableObject stays null, so the next OnUpdate sees a change and starts
// the highlight.
void GameLogicController::OnPointerDown() {
  if (_isTouching) return;
  target = GetClickedObject();
  if (!target) return;
  if (DragableObject* obj = target->GetComponent<DragableObject>()) {
    currentSelectedObject = obj;
    _isTouching = true;
  }
}

void GameLogicController::OnUpdate() {
  if (!_isTouching) return;
  target = GetClickedObject();
  DragableObject* under = target ? target->GetComponent<DragableObject>() : nullptr;
  if (under) {
    // The same object is still under the finger, so the highlight is not started again each frame.
    if (under == currentDragableObject) return;
    if (currentDragableObject) currentDragableObject->OnDeselect();
    under->OnDrag();
    currentDragableObject = currentSelectedObject = under;
  } else if (currentSelectedObject) {
    DragableObject* leaving = currentSelectedObject;
    // With the selection gone, lifting the finger over empty board picks nothing.
    currentSelectedObject = nullptr;
    leaving->OnDeselect();
    if (currentDragableObject == leaving) currentDragableObject = nullptr;
  }
}

void GameLogicController::OnPointerUp() {
  if (_isTouching && currentSelectedObject) {
    if (TrayHasRoom())
      AddObjectToBoxManager(false, {currentSelectedObject});
    else
      currentSelectedObject->OnDeselect();  // stays on the board: the tap is refused, not lost
  }
  currentSelectedObject = nullptr;
  currentDragableObject = nullptr;
  _isTouching = false;
  if (LevelIndex() == 0 && Hooks().updateTutorialHand) Hooks().updateTutorialHand();
}

// The tray keeps a three it has just matched in its slots for 0.2 s; a tap in that moment on
// a tray of seven would be an eighth object with no slot, and a loss with four left.
bool GameLogicController::TrayHasRoom() const {
  const BoxManager* box = BoxManager::I();
  // Picks still on their way count as taken slots: with a capacity of seven, five in the tray and
  // two in transit refuse the next tap.
  return !box || box->Blocks().size() + _handingOff.size() < static_cast<size_t>(BoxManager::kCapacity);
}

void GameLogicController::AddObjectToBoxManager(bool hint, const std::vector<DragableObject*>& objects) {
  for (DragableObject* obj : objects) {
    if (hint) obj->PrepareDropToTarget();
    // Leaving the list now, not after the delay, keeps the object out of any recount and out of a
    // second hand-off.
    std::erase(dragableObjects, obj);
    _handingOff.push_back(obj);
  }
  // Weak references, because an object or the board may be destroyed before the delay ends.
  std::vector<eng::WeakRef<DragableObject>> refs(objects.begin(), objects.end());
  eng::Tweens::DelayedCall(
      hint ? kHintHandOffDelay : kHandOffDelay,
      [self = eng::WeakRef<GameLogicController>(this), refs = std::move(refs)] {
        std::vector<DragableObject*> live;
        live.reserve(refs.size());
        for (const auto& r : refs)
          if (DragableObject* obj = r.get()) live.push_back(obj);
        // Cleared before Add, so that an object is not counted both in transit and in the tray
        // while Add runs.
        if (GameLogicController* board = self.get())
          for (DragableObject* obj : live) std::erase(board->_handingOff, obj);
        BoxManager* box = BoxManager::I();
        if (box && !live.empty()) box->Add(live);
      },
      true, eng::TweenId(kHandOffId));
}

void GameLogicController::ReturnToPool(DragableObject& obj) {
  // Motions still running (the spawn growth, a highlight) must not wake a pooled copy.
  eng::Tweens::Kill(obj.transform());
  eng::Tweens::Kill(obj);
  if (GPoolManager* pools = GPoolManager::I()) pools->Despawn(&obj.gameObject());
}

void GameLogicController::CancelHandOffs() {
  // Picks still on their way to the tray belong to the level being emptied.
  eng::Tweens::Kill(eng::TweenId(kHandOffId));
  for (DragableObject* obj : _handingOff) {
    obj->DisableRig();
    ReturnToPool(*obj);
  }
  _handingOff.clear();
}

// ---- after a match

void GameLogicController::OnMatch(const EventMessage* message) {
  if (!message) return;
  Sfx::Play(SoundNames::kMatch, 1.f, kMatchSoundDelay);
  // Runs before the stars hook, so on the last match the level is already won when the stars are
  // reported.
  OnDraggableObjectsRemove();
  const glm::vec3* at = GetEventValue<glm::vec3>(message, GameEvents::MatchPosition);
  // Every level's matches bring stars (the screen flies one a match before the combo starts),
  // so the counter it shows counts from the tutorial on.
  if (at && Hooks().onMatchStars) Hooks().onMatchStars(*at);
}

void GameLogicController::OnDraggableObjectsRemove() {
  const bool tutorial = LevelIndex() == 0;
  for (DragableObject* obj : dragableObjects) {
    if (obj->IsOut()) obj->Relocate();
    if (tutorial) obj->DisableOutline();
  }
  UpdatePairCount();
  if (pairCount > 0) {
    if (LevelIndex() >= 2 && Hooks().increaseCombo) Hooks().increaseCombo();
    TryAdBreak();
    return;
  }
  WinLevel();
}

void GameLogicController::TryAdBreak() {
  LevelController* lc = LevelController::I();
  if (!lc || !Hooks().adBreakAllowed || !Hooks().adBreakAllowed()) return;
  if (static_cast<int>(dragableObjects.size()) <= kAdBreakMinObjects) return;
  // Without a clock hook the time counts as one second above the limit, so it does not block the
  // break.
  const float timeLeft = Hooks().clockTimeLeft ? Hooks().clockTimeLeft() : kAdBreakMinTimeLeft + 1.f;
  // If touch is already disabled the break is skipped; otherwise enableTouch would later lift a
  // lock set elsewhere.
  if (timeLeft <= kAdBreakMinTimeLeft || lc->disableTouch()) return;
  lc->SetDisableTouch(true);
  // Ends a touch in progress like a lifted finger: a selected object goes to the tray if there is
  // room, so the board list can shrink here, before the snapshot.
  OnPointerUp();
  auto enableTouch = [] {
    if (LevelController* l = LevelController::I()) l->SetDisableTouch(false);
  };
  // The snapshot goes first: the game may be killed while the break is up.
  if (Hooks().saveSnapshot) Hooks().saveSnapshot();
  // The break gets the callback that unlocks touch. If none opens, it is called right here, or the
  // board would stay locked.
  if (!Hooks().openAdBreak || !Hooks().openAdBreak(enableTouch)) enableTouch();
}

void GameLogicController::WinLevel() {
  // Both the match path and CheckClearedBoard lead here, and the flag is set before the hooks run,
  // so the win sequence happens once. If the time is already up, a cleared board no longer wins.
  if (isComplete) return;
  if (Hooks().clockIsTimeUp && Hooks().clockIsTimeUp()) return;
  isComplete = true;
  if (Hooks().clearSnapshot) Hooks().clearSnapshot();
  if (Hooks().setInputShield) Hooks().setInputShield(true);
  if (Hooks().endTutorial) Hooks().endTutorial();
  if (LevelController* lc = LevelController::I()) lc->OnClear();
  if (Hooks().clockOnClear) Hooks().clockOnClear();
  if (LevelIndex() >= 2 && Hooks().comboLevelComplete) Hooks().comboLevelComplete();
}

void GameLogicController::UpdatePairCount() {
  // Rounds up: 3 objects give 1, 4 give 2, and only an empty list gives 0, which is what the win
  // test relies on.
  pairCount = static_cast<int>((dragableObjects.size() + 2) / 3);
}

void GameLogicController::CheckEndGame() {
  if (!dragableObjects.empty()) return;
  // A local message is enough, since TriggerEvent runs its listeners before it returns.
  EventMessage msg{{GameEvents::Complete, true}};
  EventManager::TriggerEvent(GameEvents::OnEndGame, &msg);
}

void GameLogicController::CheckClearedBoard() {
  UpdatePairCount();
  // Objects in transit have left the list but not yet reached the tray, so an empty list alone is
  // no win here.
  if (pairCount == 0 && _handingOff.empty()) WinLevel();
}

void GameLogicController::OnGobackHome() {
  CancelHandOffs();
  for (DragableObject* obj : dragableObjects) {
    obj->DisableOutline();
    obj->DisableRig();
    ReturnToPool(*obj);
  }
  if (CardListManager* row = CardListManager::I()) row->ClearList(true);
  // Emptied only after the loop, since ReturnToPool does not remove entries; the pointers below
  // would otherwise refer to pooled copies.
  dragableObjects.clear();
  currentDragableObject = currentSelectedObject = nullptr;
  _isTouching = false;
}

}  // namespace tt
