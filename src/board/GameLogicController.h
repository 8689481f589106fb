#pragma once
// GameLogicController: the board controller. It fills the board at a level start (the kind
// sequence with its repeats, the featured pack's kinds first, the spawn routine and its
// motions and sounds; the tutorial's fixed layout), keeps the board list, turns pointer
// presses into picked objects (highlight under the finger, pick on release; a release while
// the tray's seven slots are all taken, a three still merging out, picks nothing) and reacts to
// every "OnMatch": out-of-bounds objects are put back, the pair count is updated, the combo
// and the ad break are fed, and an empty board wins the level.
//
//   auto* board = GameLogicController::I();
//   board->DeSpawnDraggableObjects();
//   board->StartRoutine(board->SpawnDraggableObject(objectCount, startIndex));
//   board->OnPointerDown();  ...  board->OnUpdate();  ...  board->OnPointerUp();
//
// The level controller (LevelController::I()) gates input and owns the level index, the
// camera and the win; screens, combo, clock, ads and tutorial are reached through
// BoardHooks. Board objects are pooled copies: the list holds raw pointers because a
// copy is never destroyed while the scene lives (it goes back to GPoolManager instead).
// Not here: the tray (BoxManager), the object's own motions (DragableObject), input gating
// and the level lifecycle (the level controller).
#include <cstdint>
#include <string_view>
#include <vector>

#include "board/EventManager.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"

namespace eng {
class Camera;
class Collider;
class GameObject;
class Prefab;
}  // namespace eng

namespace tt {

class DragableObject;

class GameLogicController : public eng::MonoSingleton<GameLogicController> {
 public:
  // Pointer queries: ray length (world units) and the fallback sphere on the board plane.
  static constexpr float kRayLength = 20.f;
  static constexpr float kPickRadius = 0.4f;
  static constexpr int kTutorialPlaces = 9;
  static constexpr int kMaxTutorialTemplates = 3;
  // Objects that must remain on the board, and clock seconds left, for an ad break.
  static constexpr int kAdBreakMinObjects = 6;
  static constexpr float kAdBreakMinTimeLeft = 30.f;
  // Delays (unscaled seconds) before picked objects are handed to the tray.
  static constexpr float kHandOffDelay = 0.01f;
  static constexpr float kHintHandOffDelay = 0.3f;
  static constexpr const char* kHandOffId = "BoardToTray";
  static constexpr float kTutorialHandDelay = 1.f;
  static constexpr float kMatchSoundDelay = 0.3f;  // "match" sounds this long after the merge
  // Id of the pending hand start after the tutorial layout (a press cancels it).
  static constexpr const char* kTutorialHandDelayId = "TutorialHandDelay";

  // ---- scene data (set when the scene is assembled)
  // Spawn anchor of a level spawn (marks the spawn path of DragableObject::InitStep2) and
  // its pile group, hidden when the controller starts.
  eng::Component* PileHead = nullptr;
  eng::GameObject* PileParent = nullptr;
  // Tutorial templates; at most the first three are used.
  std::vector<const eng::Prefab*> TutorialObjects;

  // ---- spawning
  // The level spawn routine; host it on this controller (StartRoutine).
  eng::Routine SpawnDraggableObject(int objectCount, int startIndex);
  void SpawnTutorial();
  void DeSpawnDraggableObjects();
  // Repeat budget for one kind: a whole number in [0, loopObjectInLevel].
  static int GetLoopObject();
  // Whether the kind just spawned gets another triple; the odds fall with the level index.
  static bool WillLoopObject();
  static float LoopThreshold(int levelIndex);
  // The template of kind k: the featured pack's kinds first (the temporary list), then the
  // main list rotated by the start index. Spawning and the snapshot's restore both use it.
  template <class Main, class Temp>
  static const eng::Prefab* TemplateFor(int kind, int startIndex, const Main& main, const Temp& temp) {
    const int m = static_cast<int>(main.size());
    const int t = static_cast<int>(temp.size());
    if (kind >= 0 && kind < t) return temp[static_cast<size_t>(kind)];
    if (m == 0) return nullptr;
    // The main list continues after the featured kinds, rotated by the start index.
    return main[static_cast<size_t>((((kind + startIndex - t) % m) + m) % m)];
  }
  // The tutorial's templates, when the scene set none: the first of the main list.
  template <class Main>
  void UseFirstTemplatesForTutorial(const Main& main) {
    if (!TutorialObjects.empty()) return;
    for (size_t i = 0; i < main.size() && i < kMaxTutorialTemplates; ++i) TutorialObjects.push_back(main[i]);
  }

  // ---- pointer and match flow
  void OnPointerDown();
  void OnUpdate();
  void OnPointerUp();
  void AddObjectToBoxManager(bool hint, const std::vector<DragableObject*>& objects);
  // The object under the pointer (ray first, then a small sphere on the board plane), or null.
  eng::GameObject* GetClickedObject();
  void OnMatch(const EventMessage* message);
  void OnDraggableObjectsRemove();
  void UpdatePairCount();
  void CheckEndGame();
  // Wins the level when nothing is left on the board (after a booster took objects away).
  void CheckClearedBoard();
  void OnGobackHome();

  // ---- state
  std::vector<DragableObject*>& DragableObjects() { return dragableObjects; }
  const std::vector<DragableObject*>& DragableObjects() const { return dragableObjects; }
  DragableObject* CurrentDragableObject() const { return currentDragableObject; }
  void ClearCurrentDragableObject() { currentDragableObject = nullptr; }
  DragableObject* CurrentSelectedObject() const { return currentSelectedObject; }
  void ClearCurrentSelectedObject() { currentSelectedObject = nullptr; }
  int PairCount() const { return pairCount; }
  bool IsComplete() const { return isComplete; }
  void SetIsComplete(bool v) { isComplete = v; }
  bool IsOutOfBox() const { return _isOutOfBox; }
  void SetIsOutOfBox(bool v) { _isOutOfBox = v; }
  bool isTouching() const { return _isTouching; }
  eng::Camera* CameraMain() const;
  // Triples created by the last level spawn (kinds in spawn order, one entry per triple).
  const std::vector<int>& spawnedKinds() const { return _spawnedKinds; }
  // Picked objects off the board list and not yet in the tray (a frame or so).
  const std::vector<DragableObject*>& handingOff() const { return _handingOff; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CreateObject(int kind, int startIndex);
  int LevelIndex() const;
  void TryAdBreak();
  void WinLevel();
  void ReturnToPool(DragableObject& obj);
  void CancelHandOffs();
  // A free slot for one more pick (objects on their way count as taken).
  bool TrayHasRoom() const;

  std::vector<DragableObject*> dragableObjects;
  eng::GameObject* target = nullptr;  // last query's result; read the same frame only
  DragableObject* currentDragableObject = nullptr;
  DragableObject* currentSelectedObject = nullptr;
  int pairCount = 0;
  bool isComplete = false;
  bool _isOutOfBox = false;
  bool _isTouching = false;
  uint32_t layerMask = 0;
  // Template lists taken when the spawn routine starts.
  std::vector<const eng::Prefab*> _main, _temp;
  std::vector<int> _spawnedKinds;
  // Picked objects between leaving the board list and reaching the tray (a frame or so).
  std::vector<DragableObject*> _handingOff;
  // Bumped when the board is emptied, so a spawn routine of the old level stops there.
  uint64_t _spawnGeneration = 0;
  std::vector<eng::Collider*> _overlap;  // per-frame query buffer, reused
};

}  // namespace tt
