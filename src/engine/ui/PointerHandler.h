#pragma once
// PointerHandler: the interface a UI component implements to hear the pointer. The Canvas
// hit-tests a press, walks up from the element hit to the first object that has handlers,
// and sends that object's handlers the whole gesture:
//
//   Down  on the press            Enter/Exit  as the held pointer comes back / leaves it
//   Drag  each frame it moves     Up          on the release (inside or not)
//   Click after Up, when the release is over the same object
//
// Handlers are sent events even when their button is not interactable; each decides
// (a game button plays a "refused" sound). Events arrive in the input stage of the frame.
#include <glm/glm.hpp>

namespace eng {

struct PointerEvent {
  glm::vec2 screenPosition{0.f};  // window pixels, y down
  glm::vec2 canvasPosition{0.f};  // canvas units, y up
  glm::vec2 canvasDelta{0.f};     // movement since the last frame, canvas units
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
};

}  // namespace eng
