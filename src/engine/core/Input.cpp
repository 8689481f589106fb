/*
 * Collects fed pointer, back-key and screen-size events and turns them into a picture that holds
 * still for a frame. Feed calls write to the pending record once InputTape::Admit lets them
 * through, and BeginFrame copies that record into the fields the queries read. The screen size
 * skips the pending step and changes at once.
 */
#include "engine/core/Input.h"

#include "engine/core/InputTape.h"
#include "engine/core/StaticState.h"

namespace eng {
namespace {
struct Pending {
  bool down = false, up = false, back = false;
  bool held = false;
  glm::vec2 position{0.f};
};
struct InputState {
  Pending pending;                       // accumulated since the last BeginFrame
  bool down = false, up = false, held = false, back = false, overUi = false;
  glm::vec2 position{0.f}, delta{0.f};
  glm::ivec2 screen{540, 960};
};
InputState& S() {
  static InputState s;
  return s;
}
const bool registered = StaticState::Register([] { Input::Reset(); });
}  // namespace

bool Input::PointerDown() { return S().down; }
bool Input::PointerHeld() { return S().held; }
bool Input::PointerUp() { return S().up; }
glm::vec2 Input::PointerPosition() { return S().position; }
glm::vec2 Input::PointerDelta() { return S().delta; }
bool Input::BackPressed() { return S().back; }
bool Input::PointerOverUi() { return S().overUi; }
void Input::SetPointerOverUi(bool taken) { S().overUi = taken; }
glm::ivec2 Input::ScreenSize() { return S().screen; }

void Input::FeedPointerDown(glm::vec2 p) {
  (void)registered;
  if (!InputTape::Admit({InputEvent::Kind::PointerDown, p})) return;
  auto& q = S().pending;
  q.down = true;
  q.held = true;
  q.position = p;
}
void Input::FeedPointerMove(glm::vec2 p) {
  if (!InputTape::Admit({InputEvent::Kind::PointerMove, p})) return;
  S().pending.position = p;
}
void Input::FeedPointerUp(glm::vec2 p) {
  if (!InputTape::Admit({InputEvent::Kind::PointerUp, p})) return;
  auto& q = S().pending;
  // A pending down stays set here, so a tap that starts and ends between two frames shows down and
  // up together, with held false.
  q.up = true;
  q.held = false;
  q.position = p;
}
void Input::FeedBack() {
  if (!InputTape::Admit({InputEvent::Kind::Back})) return;
  S().pending.back = true;
}
void Input::SetScreenSize(glm::ivec2 size) {
  // The window sets its size every frame; only a change is an input.
  if (size == S().screen || !InputTape::Admit({InputEvent::Kind::ScreenSize, glm::vec2(0.f), size})) return;
  S().screen = size;
}

void Input::BeginFrame() {
  auto& s = S();
  // Taken before position is overwritten: going from (10, 10) to a pending (14, 7) gives (4, -3),
  // however many moves lay between.
  s.delta = s.pending.position - s.position;
  s.position = s.pending.position;
  s.down = s.pending.down;
  s.up = s.pending.up;
  s.held = s.pending.held;
  s.back = s.pending.back;
  s.overUi = false;
  // Edges last one frame, while pending held and position stay, so a resting finger still reads as
  // held without new events.
  s.pending.down = s.pending.up = s.pending.back = false;
}

void Input::Reset() { S() = InputState{}; }

}  // namespace eng
