/*
 * Routes input through the installed tape, if there is one. The feed methods of Input ask Admit,
 * which passes the event on when no tape is set and otherwise lets the tape decide. Feed sends the
 * tape's own events through those same methods, with the feeding flag raised so that Admit lets
 * them by.
 */
#include "engine/core/InputTape.h"

#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/StaticState.h"

namespace eng {
namespace {
struct TapeState {
  InputTape* tape = nullptr;
  bool feeding = false;  // inside Feed: the tape's own input
};
TapeState& S() {
  static TapeState s;
  return s;
}
const bool registered = StaticState::Register([] { S() = TapeState{}; });
}  // namespace

void InputTape::Set(InputTape* tape) {
  (void)registered;
  S().tape = tape;
}
InputTape* InputTape::Current() { return S().tape; }

bool InputTape::Admit(const InputEvent& event) {
  TapeState& s = S();
  if (!s.tape || s.feeding) return true;
  App* app = App::Current();
  return s.tape->OnInput(app ? app->inputFrame() : 0, event);
}

void InputTape::Feed(const InputEvent& event) {
  TapeState& s = S();
  // Restored at the end rather than cleared, so a Feed nested inside another leaves the outer one
  // marked as feeding.
  const bool was = s.feeding;
  s.feeding = true;
  switch (event.kind) {
    case InputEvent::Kind::PointerDown: Input::FeedPointerDown(event.at); break;
    case InputEvent::Kind::PointerMove: Input::FeedPointerMove(event.at); break;
    case InputEvent::Kind::PointerUp: Input::FeedPointerUp(event.at); break;
    case InputEvent::Kind::Back: Input::FeedBack(); break;
    case InputEvent::Kind::Background:
    case InputEvent::Kind::Foreground:
      if (App* app = App::Current()) app->SetBackground(event.kind == InputEvent::Kind::Background);
      break;
    case InputEvent::Kind::ScreenSize: Input::SetScreenSize(event.size); break;
  }
  s.feeding = was;
}

}  // namespace eng
