#pragma once
// Input: the one pointer (mouse, or the first finger) and the system back key, as seen by
// this frame. The window layer feeds events (or a test or script does, headless); the UI
// canvas gets first refusal each frame and marks the pointer as taken, so board code only
// sees presses the UI did not take.
//
//   if (eng::Input::PointerDown() && !eng::Input::PointerOverUi()) ...   // pressed this frame
//   glm::vec2 p = eng::Input::PointerPosition();                       // screen pixels, y down
//
// Screen coordinates are window pixels with (0,0) at the top left.
#include <glm/glm.hpp>

namespace eng {

class Input {
 public:
  // ---- queries (stable for the whole frame)
  static bool PointerDown();      // went down this frame
  static bool PointerHeld();      // is down now
  static bool PointerUp();        // went up this frame
  static glm::vec2 PointerPosition();
  static glm::vec2 PointerDelta();
  static bool BackPressed();      // system back key (Escape) this frame
  // True when the UI took this frame's pointer event (a button, a blocking panel).
  static bool PointerOverUi();
  static void SetPointerOverUi(bool taken);
  static glm::ivec2 ScreenSize();

  // ---- feeding (window layer, scripts, tests). Events fed between two frames are seen
  // by the next frame; BeginFrame latches them.
  static void FeedPointerDown(glm::vec2 screen);
  static void FeedPointerMove(glm::vec2 screen);
  static void FeedPointerUp(glm::vec2 screen);
  static void FeedBack();
  static void SetScreenSize(glm::ivec2 size);
  // Called once per frame by the input service before anything reads input.
  static void BeginFrame();
  static void Reset();
};

}  // namespace eng
