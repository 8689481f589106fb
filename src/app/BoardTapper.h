#pragma once
// BoardTapper: how the built-in players choose what to tap, like a quick, careful player: only
// objects it can see — on screen, not under any element of the UI, and on top of the heap (the
// ray through the object's centre reaches it first) — preferring the kind the tray holds most
// of, then kinds with enough exposed copies to make a three. When nothing is exposed it takes
// any visible object (a finger on a covered toy still picks what lies under it).
//
//   glm::vec2 at;
//   if (DragableObject* obj = BoardTapper::Choose(camera, canvas, at)) eng::Input::FeedPointerDown(at);
//
// Reads the board and tray; changes nothing.
#include <glm/glm.hpp>

namespace eng {
class Camera;
class Canvas;
}  // namespace eng

namespace tt {

class DragableObject;

class BoardTapper {
 public:
  static constexpr float kScreenMargin = 8.f;  // pixels: the tapper keeps off the very edge

  struct Choice {
    DragableObject* object = nullptr;
    glm::vec2 screenPoint{0.f};
    bool exposed = false;
    int inTray = 0;  // objects of its kind already in the tray
  };
  // canvas: when given, points under a UI element other than the board's input surface are
  // out of reach.
  static Choice Choose(eng::Camera* camera, const eng::Canvas* canvas);
};

}  // namespace tt
