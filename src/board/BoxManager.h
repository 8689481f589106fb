#pragma once
// BoxManager: the tray of seven slots below the board. It keeps its objects grouped by kind
// (ascending kind, each group in arrival order), flies each object to its slot, finds a
// three of a kind, merges and removes it, and raises the tray-full end of the level. It also
// answers the hint booster's questions and hands the tray's objects back to the board on a
// continue.
//
//   BoxManager::I()->Add({obj});        // a tapped object (the hint adds up to three)
//
// Timeline of a match, from the moment the third object is added: 0 s flight to the slot
// starts and the three are marked; 0.2 s they leave the list and the outer two move onto the
// centre one; 0.25 s the rest close the gap and the end check runs; 0.4 s "OnMatch" is
// raised with the centre's position, sound and particles play, the centre shrinks; 0.6 s the
// centre returns to its pool. The 0.2 s and 0.25 s delays run in unscaled time, the 0.2 s
// motions in game time.
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "board/EventManager.h"
#include "engine/core/Singleton.h"

namespace eng {
class Transform;
}

namespace tt {

class DragableObject;

class BoxManager : public eng::MonoSingleton<BoxManager> {
 public:
  static constexpr int kCapacity = 7;
  static constexpr float kSlotHeight = 0.115f;
  static constexpr float kTrayScale = 0.86f;
  static constexpr float kTweenTime = 0.2f;
  static constexpr float kDelayArrange = 0.25f;
  static constexpr const char* kMatchSound = "take magic candy";

  // Slot anchors, slot 0 first; only x and z of their world positions are used.
  std::vector<eng::Transform*> ListBoxes;

  void Add(DragableObject* obj);
  void Add(const std::vector<DragableObject*>& objs);
  const std::vector<DragableObject*>& Blocks() const { return _blocks; }
  bool CanHint() const;
  std::optional<std::pair<DragableObject*, int>> GetBlockCanHint() const;
  static int CompareBlockId(const DragableObject* x, const DragableObject* y);
  glm::vec3 GetPosition(int i) const;
  static void SpawnMatchObject(glm::vec3 position);

  void OnPlayNewGame(const EventMessage* message);
  void OnExitGame(const EventMessage* message);
  void OnContinue(const EventMessage* message);

  int runningIndex() const { return _index; }
  float ratioScale() const { return _ratioScale; }
  bool isDelaying() const { return _isDelaying; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void ReArrangeBlocks();
  bool CheckAndMatch();
  void RemoveMatch(std::vector<DragableObject*> three, DragableObject* centre);
  void CallDelayArrangeBlocks();
  void CheckEndGame();
  void ReturnAllToPool();

  std::vector<DragableObject*> _blocks;
  int _index = 0;
  float _ratioScale = 1.f;
  bool _isDelaying = false;
  bool _setUp = false;
};

}  // namespace tt
