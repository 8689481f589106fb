#pragma once
// InputTape: one door for every input that reaches the game (pointer down/move/up, the back
// key, background/foreground, the screen size), so a run can be recorded and played back
// exactly. While a tape is set, each input fed through eng::Input or App::SetBackground is
// shown to it first, with the frame that will latch it; the tape may drop it (a replay
// drops live input). At the start of each frame's input stage, after the platform's events
// and before the frame latches its input, the tape may feed inputs of its own (through
// Feed, which does not show them to the tape again) and set the frame's delta. After the
// frame's last stage it is told the frame ended.
//
//   struct Recorder : eng::InputTape { ... };
//   Recorder r;
//   eng::InputTape::Set(&r);       // null: none (the default)
//
// Main thread only. The tape must outlive its setting.
#include <cstdint>

#include <glm/glm.hpp>

namespace eng {

struct InputEvent {
  enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, Back, Background, Foreground, ScreenSize };
  Kind kind = Kind::PointerMove;
  glm::vec2 at{0.f};     // pointer kinds: screen pixels, y down
  glm::ivec2 size{0};    // ScreenSize
};

class InputTape {
 public:
  virtual ~InputTape() = default;
  // An input on its way in, latched by frame `frame` (frames counted from the app's first).
  // False drops it.
  virtual bool OnInput(uint64_t frame, const InputEvent& event) = 0;
  // Frame `frame` is about to latch its input; *delta is its unscaled length.
  virtual void BeginFrame(uint64_t frame, float* delta) = 0;
  virtual void EndFrame(uint64_t frame) = 0;

  static void Set(InputTape* tape);
  static InputTape* Current();
  // Into the game as if it came from the platform, without showing it to the tape.
  static void Feed(const InputEvent& event);
  // For eng::Input and App: true when the event goes on into the game.
  static bool Admit(const InputEvent& event);
};

}  // namespace eng
