#pragma once
// Showcase: a scene that shows the presentation layer as the game will look — a walled
// board seen from above with a heap of about sixty toys of many shapes casting soft
// shadows (one outlined, as when the finger is on it), the seven-slot tray below holding a
// few toys, a match burst over the tray and, when the UI canvas is built, the in-level top
// bar, booster buttons and a popup. The heap is placed by a fixed scatter, not by physics,
// so every run (and every screenshot) is the same picture.
//
//   eng::Scene scene;  tt::Showcase::Build(scene);  ... run frames with a window
namespace eng {
class Scene;
}

namespace tt {

class Showcase {
 public:
  static void Build(eng::Scene& scene);
};

}  // namespace tt
