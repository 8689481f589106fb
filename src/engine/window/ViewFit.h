#pragma once
// ViewFit: where a game of a fixed shape sits in a window of any shape. The game keeps one
// aspect (width / height) for the whole run, chosen when its window opens (the window's own,
// held within the range the game's layout supports); each frame the largest rectangle of that
// aspect is centred in the window's drawable area and the rest becomes bars. The game sees
// only that rectangle: it is the screen (eng::Input::ScreenSize), pointer positions are
// measured from its corner, and the 3D and UI passes draw into it.
//
//   const float aspect = eng::ViewFit::Aspect({1280, 720}, 9.f / 21.f, 3.f / 4.f);   // 0.75
//   const eng::ViewFit::Rect view = eng::ViewFit::Fit({1280, 720}, aspect);     // 540x720 at x 370
//   glm::vec2 p = eng::ViewFit::ToView(windowPixel, view);
//
// Pixels, top-left origin, y down (as SDL and eng::Input). Pure arithmetic: no window here.
#include <glm/glm.hpp>

namespace eng {

class ViewFit {
 public:
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
  };
  // The size's aspect, held within [minAspect, maxAspect]; a bound of 0 is no bound.
  static float Aspect(glm::ivec2 size, float minAspect, float maxAspect);
  // The largest rectangle of `aspect` centred in `window` (the whole window when aspect is 0
  // or the window already has that shape to within a pixel).
  static Rect Fit(glm::ivec2 window, float aspect);
  // A window pixel as a point of the view (may fall outside it).
  static glm::vec2 ToView(glm::vec2 windowPixel, const Rect& view);
  static bool Contains(const Rect& view, glm::vec2 windowPixel);
};

}  // namespace eng
