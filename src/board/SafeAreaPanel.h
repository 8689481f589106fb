#pragma once
// SafeAreaPanel: fits a UI panel to the device's safe area (the screen minus a notch or
// rounded corners). When the safe area differs from the screen, it sets the panel's anchors
// to the safe area as fractions of the screen, so the panel's content stays clear of the
// notch while the panel itself is laid out against the whole screen; when the safe area is
// the whole screen again, the panel gets its own layout back.
//
//   auto& go = scene.CreateGameObject("SafeArea");
//   go.AddComponent<eng::RectTransform>();
//   auto& panel = go.AddComponent<tt::SafeAreaPanel>();
//   glm::vec2 size = panel.RectSize();      // canvas units, even before the first layout
//
// Needs a RectTransform on the same object (added first); without one it does nothing.
// The safe area is read when the panel is created and followed each frame after (a phone
// turned upright in a browser brings its notch in): the panel moves with it. What was measured
// from the panel when the board was built (the walls) stays as it was.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace tt {

class SafeAreaPanel : public eng::Component {
 public:
  // True when the safe area differed from the screen when the panel was last fitted.
  bool applied() const { return _applied; }
  // The panel's size in canvas units: its laid-out rect, or, before the first layout, what
  // its anchors give on the current canvas.
  glm::vec2 RectSize() const;
  // Sets the anchors from the current safe area (what Awake does).
  void Apply();

 protected:
  void Awake() override { Apply(); }
  void Update() override;

 private:
  // The safe area as fractions of the screen, (0,0)-(1,1) when it is the whole screen.
  bool SafeFractions(glm::vec2* lo, glm::vec2* hi) const;

  bool _applied = false;
  glm::vec2 _lo{0.f}, _hi{1.f};  // the fractions the panel was last fitted to
  // The panel's own layout, from before it was first fitted.
  bool _saved = false;
  bool _ownIgnoreSafeArea = false;
  glm::vec2 _ownAnchorMin{0.f}, _ownAnchorMax{1.f}, _ownPosition{0.f}, _ownSizeDelta{0.f};
};

}  // namespace tt
