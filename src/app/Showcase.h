#pragma once
// Showcase: the real in-level screen over a staged heap, for reviewing the look without
// playing (`trinket-tray --showcase`, and the screenshot check). It builds the game scene
// (GameScene), then stages a level mid-play: about sixty toys of the catalogue at rest on the
// board (placed by a fixed scatter, not by physics, so every run and every screenshot is the
// same picture), one outlined as under a finger, three in the tray, the clock, stars, combo
// and booster badges showing, and the pause popup open over it. The profile is not touched.
//
//   eng::Scene scene;  tt::Showcase::Build(scene);  ... run 30 frames or more with a window
namespace eng {
class Scene;
}

namespace tt {

class Showcase {
 public:
  // Frames after which the stage stands complete (screens entered, animations finished).
  static constexpr int kReadyFrames = 26;
  static void Build(eng::Scene& scene);
};

}  // namespace tt
