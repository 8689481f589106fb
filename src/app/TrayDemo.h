#pragma once
// TrayDemo: `trinket-tray --tray-demo`. A heap of six kinds drops onto the real board, then
// a scripted hand taps objects into the tray one by one: the tray groups them by kind, three
// of a kind merge with their sparkle, and the run ends on a full tray. Prints one line per
// step and quits a moment after the tray fills (unless a frame count or screenshot sets the
// length of the run).
//
// Script (kinds tapped): 0 1 0 2 0  -> the three 0s merge; then 3 4 5 1 2 -> seven in the
// tray, no three: full. Taps go through the board's hand-off to the tray, as a release does.
#include <vector>

#include <glm/glm.hpp>

#include "board/EventManager.h"
#include "app/StandaloneLevelController.h"

namespace tt {

struct Options;
class DragableObject;

class TrayDemo : public StandaloneLevelController {
 public:
  static constexpr int kKinds = 6;
  static constexpr float kSettleSeconds = 2.5f;
  static constexpr float kTapGap = 0.4f;
  static constexpr float kLingerSeconds = 1.5f;
  static constexpr int kScript[] = {0, 1, 0, 2, 0, 3, 4, 5, 1, 2};

  explicit TrayDemo(bool quitWhenDone = true) : _quitWhenDone(quitWhenDone) {}
  static void Build(eng::Scene& scene, const Options& options);

  int CurrentLevelIndex() const override { return 5; }
  void OnClear() override {}

  void OnEndGame(const EventMessage* message);
  void OnMatch(const EventMessage* message);
  bool trayFull() const { return _trayFull; }
  int matches() const { return _matches; }

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  eng::Routine C_Play();
  DragableObject* FindOnBoard(int kind) const;

  bool _quitWhenDone = true;
  bool _trayFull = false;
  int _matches = 0;
};

}  // namespace tt
