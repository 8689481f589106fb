#pragma once
// MagnetManager: the Magnet pre-booster. Right after the spawn it takes up to five whole
// triples (the first five kinds met in board order, three objects each) off the board, and a
// magnet sweeps in from the left, draws them onto its two poles and sweeps out to the right,
// taking them back to their pools. The level controller stays in its spawning state until
// the magnet has gone, so neither input nor the clock run meanwhile.
//
//   MagnetManager::I()->DoMagnetThing(0.f);   // spawn finish, with the Magnet chosen
//
// A level of five triples or fewer can lose every object to it: the board is then empty and
// the level counts as cleared when the magnet leaves.
#include <vector>

#include "engine/core/Singleton.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace tt {

class DragableObject;

class MagnetManager : public eng::MonoSingleton<MagnetManager> {
 public:
  static constexpr int kMaxKinds = 5;
  static constexpr float kStartX = -6.f, kEndX = 6.f;
  static constexpr float kMoveTime = 0.5f;
  static constexpr float kLeaveAt = 1.f;  // seconds after the delay at which it starts to leave
  static constexpr const char* kSound = "areablaster_bonus";

  // ---- scene data
  eng::GameObject* Magnet = nullptr;
  eng::Transform* LeftMagnet = nullptr;
  eng::Transform* RightMagnet = nullptr;

  void DoMagnetThing(float delay);
  void SetActive(bool active);
  // The objects the last run took (board order), and whether a run is under way.
  const std::vector<DragableObject*>& taken() const { return _taken; }
  bool running() const { return _running; }
  // The kinds and objects a run would take from a board list (board order).
  static std::vector<DragableObject*> Choose(const std::vector<DragableObject*>& board);

 private:
  void Arrive();
  void Leave();

  std::vector<DragableObject*> _taken;
  bool _running = false;
};

}  // namespace tt
