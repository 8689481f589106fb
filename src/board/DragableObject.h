#pragma once
// DragableObject: one playable object on the board: a pooled copy of a catalogue template
// with a rigid body, a collider and an outline. It holds the object's kind and tray
// bookkeeping and owns the object's own motions: the spawn appearance, the highlight under
// the finger, the lift before a hint pulls it in, physics on the board and off in the tray,
// the jump back onto the board on continue, and the float into the magnet. The board
// controller decides when each happens; the tray decides where the object goes.
//
// Lifecycle: in the pool (inactive) -> InitStep1 (configured, inactive, frozen) -> InitStep2
// (active, appears and falls) -> on the board -> OnDrag/OnDeselect while highlighted ->
// SetOnBox in the tray -> WillDestroy when matched -> back to the pool.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace eng {
class Prefab;
struct Collision;
}

namespace eng {
class RigidBody;
class Collider;
class MeshRenderer;
}  // namespace eng

namespace tt {

class DragableObject : public eng::Component {
 public:
  static constexpr float OUTLINE_WIDTH = 6.f;
  static constexpr float INTERACT_ANIMATION_DURATION = 0.1f;
  static constexpr int DRAGABLE_LAYER_INDEX = 9;
  static constexpr const char* DRAGABLE_TAG = "Dragable";
  static constexpr const char* kWallTag = "Wall";

  // ---- state read by the tray, board, boosters and snapshot
  eng::RigidBody* Rig() const { return rig; }
  int Index() const { return index; }
  bool IsFlying() const { return isFlying; }
  bool IsOnBox() const { return isOnBox; }
  int UniqueId() const { return uniqueId; }
  void SetUniqueId(int id) { uniqueId = id; }
  bool WillDestroy() const { return _willDestroy; }
  void SetWillDestroy(bool v) { _willDestroy = v; }
  const glm::vec3& OriginScale() const { return originScale; }
  bool isTutorial() const { return tutorial; }

  // A pooled copy of a catalogue template as a playable object of the given kind (InitStep1
  // done, still inactive); the first time a copy comes out of its pool it gets its set-up.
  // Null when there is no pool or no copy.
  static DragableObject* Take(const eng::Prefab* prefab, int kind);

  // ---- operations
  void OnFirstSpawn();
  void InitStep1(int kind);
  // pileAnchor: non-null on a normal level spawn (the spawn path), null for the tutorial.
  void InitStep2(glm::vec3 position, const eng::Component* pileAnchor, bool isTutorial, int spawnNumber, bool vibrate);
  void UpdateConstraints();
  void OnDrag();
  void OnDeselect();
  void EndDrag();
  void PrepareDropToTarget();
  void ShowOutline();
  void DisableOutline();
  void EnableRig();
  void DisableRig();
  void SetOnBox();
  void SetOnBoard();
  void OnContinue();
  bool IsOut() const;
  void Relocate();
  void OnUseForMagnet();

  // Outline state (the outline effect is the mesh renderers' outline).
  bool outlineEnabled() const { return _outlineOn; }
  float outlineWidth() const { return _outlineWidth; }

  void OnCollisionEnter(const eng::Collision& c) override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  void SetOutlineEnabled(bool on);
  void SetOutlineWidth(float width);
  void TweenOutlineWidth(float to, bool switchOffAtEnd);
  void KillTransformTweens();
  void StopFlying(eng::Component& other);

  eng::RigidBody* rig = nullptr;
  eng::Collider* boxCollider = nullptr;
  int index = 0;
  bool isFlying = false;
  bool isOnBox = false;
  int uniqueId = 0;
  glm::vec3 originScale{28.f, 12.599999f, 28.f};
  eng::Tween _Tweener;
  bool tutorial = false;
  bool _willDestroy = false;
  std::vector<eng::MeshRenderer*> _renderers;
  bool _outlineOn = false;
  float _outlineWidth = 0.f;
  uint64_t _flyingSerial = 0;  // which EndDrag the 3 s "stop flying" timer belongs to
};

}  // namespace tt
