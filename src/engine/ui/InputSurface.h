#pragma once
// InputSurface: a full-screen, invisible raycast target that hands the presses the rest of
// the UI did not take to game code (the board). Put it first among its siblings so every
// other element is above it. A press that reaches it is not "over the UI"
// (eng::Input::PointerOverUi() stays false), so polling code sees it as well.
//
//   auto& s = surfaceObject.AddComponent<eng::InputSurface>();   // stretches itself over the screen
//   s.onDown = [](const eng::PointerEvent& e) { board.Press(e.screenPosition); };
#include <functional>

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class InputSurface final : public Graphic, public PointerHandler {
 public:
  using Callback = std::function<void(const PointerEvent&)>;
  Callback onDown, onDrag, onUp;

  void Populate(UiDrawList&) const override {}
  void OnPointerDown(const PointerEvent& e) override {
    if (onDown) onDown(e);
  }
  void OnDrag(const PointerEvent& e) override {
    if (onDrag) onDrag(e);
  }
  void OnPointerUp(const PointerEvent& e) override {
    if (onUp) onUp(e);
  }

 protected:
  void Awake() override;
};

}  // namespace eng
