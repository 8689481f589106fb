#pragma once
// LevelSnapshot: a level in progress as plain data — the clock, the stars, the object count
// and every playable object still in play (board first, then tray) with the collected row's
// kinds — and the narrow interface through which the snapshot store reaches the live level.
// The level controller implements the host: it knows when a level is worth saving, reads
// the live level into a record, and rebuilds one from a record.
#include <vector>

#include <glm/glm.hpp>

namespace tt {

struct SnapshotObject {
  glm::vec3 position{0.f};
  glm::vec3 rotation{0.f};  // local Euler angles, degrees
  int index = 0;            // kind within the level
  bool onBox = false;       // in the tray (written only for tray objects)
};

struct LevelSnapshot {
  // Seconds a level can gain over its maximum time: the Extra Time pre-booster's minute.
  static constexpr float kMostAddedSeconds = 60.f;

  float remainTime = 0.f;
  float maxTime = 0.f;
  int starCount = 0;
  int objectCount = 0;
  std::vector<SnapshotObject> dragableObjs;
  std::vector<int> collectedObjects;
  // A lost level whose continue has been paid for but not yet granted: the board as it was
  // lost (the clock run out, or the tray full), to be resumed with the continue it is owed.
  bool continueOwed = false;
};

class ILevelSnapshotHost {
 public:
  virtual ~ILevelSnapshotHost() = default;
  // A level has been started, is not complete, is not spawning, is past the tutorial and its
  // clock has not run out.
  virtual bool CanSaveSnapshot() const = 0;
  virtual LevelSnapshot CaptureSnapshot() const = 0;
  virtual void RestoreSnapshot(const LevelSnapshot& snapshot) = 0;
};

}  // namespace tt
