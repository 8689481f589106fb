#pragma once
// SafeAreaPanel: fits a UI panel to the device's safe area (the screen minus a notch or
// rounded corners). When it is created and the safe area differs from the screen, it sets
// the panel's anchors to the safe area as fractions of the screen, so the panel's content
// stays clear of the notch while the panel itself is laid out against the whole screen.
//
//   auto& go = scene.CreateGameObject("SafeArea");
//   go.AddComponent<eng::RectTransform>();
//   auto& panel = go.AddComponent<tt::SafeAreaPanel>();
//   glm::vec2 size = panel.RectSize();      // canvas units, even before the first layout
//
// Needs a RectTransform on the same object (added first); without one it does nothing.
// The safe area is read once, when created: a later change of the insets is not followed.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace tt {

class SafeAreaPanel : public eng::Component {
 public:
  // True when the safe area differed from the screen when the panel was set up.
  bool applied() const { return _applied; }
  // The panel's size in canvas units: its laid-out rect, or, before the first layout, what
  // its anchors give on the current canvas.
  glm::vec2 RectSize() const;
  // Sets the anchors from the current safe area (what Awake does).
  void Apply();

 protected:
  void Awake() override { Apply(); }

 private:
  bool _applied = false;
};

}  // namespace tt
