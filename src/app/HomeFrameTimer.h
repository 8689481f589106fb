#pragma once
// HomeFrameTimer: measures a start-up (`--time-to-home`): the seconds from the process's
// start (as the kernel records it; in the browser, the page's navigation) to the end of the
// first frame drawn with the home screen showing, printed as one line on stdout; then the app
// quits.
//
//   scene.CreateGameObject("HomeFrameTimer").AddComponent<tt::HomeFrameTimer>();
//
//   time to home: 3.142 s (process start to the home screen's first drawn frame)
//
// The frame counts as drawn when the next one begins, so the figure includes its render and
// present. Process start has the kernel's clock-tick resolution (10 ms on most systems;
// engine/core/ProcessClock).
#include "engine/core/Component.h"

namespace tt {

class HomeFrameTimer : public eng::Component {
 public:
  // Seconds since this process started, or a negative value when the system cannot say.
  static double SecondsSinceProcessStart();
  double measured() const { return _measured; }

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  bool _homeDrawnThisFrame = false;
  double _measured = -1.0;
};

}  // namespace tt
