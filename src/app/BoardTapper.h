#pragma once
// BoardTapper: what the built-in players can tap and which toy they choose. Only objects
// they can see count — on screen, not under any element of the UI — and of those, the ones on
// top of the heap (the ray through the object's centre reaches it first) are "exposed". The
// choice is the player model's (PlayerModel): by default a quick, careful player who sees
// every exposed toy, preferring the kind the tray holds most of, then kinds with enough
// exposed copies to make a three; when nothing is exposed it takes any visible object (a
// finger on a covered toy still picks what lies under it).
//
//   BoardTapper::Choice c = BoardTapper::Choose(camera, canvas, &model);
//   if (c.object) eng::Input::FeedPointerDown(c.screenPoint);
//
// Reads the board and tray; changes nothing.
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class Camera;
class Canvas;
}  // namespace eng

namespace tt {

class DragableObject;
class PlayerModel;

class BoardTapper {
 public:
  static constexpr float kScreenMargin = 8.f;  // pixels: the tapper keeps off the very edge

  struct Choice {
    DragableObject* object = nullptr;
    glm::vec2 screenPoint{0.f};
    bool exposed = false;
    int inTray = 0;  // objects of its kind already in the tray
  };
  // Every object on screen and in reach. canvas: when given, points under a UI element other
  // than the board's input surface are out of reach.
  static std::vector<Choice> Visible(eng::Camera* camera, const eng::Canvas* canvas);
  // The pick of `model` among them (null: the quick, careful player, with no randomness).
  // trayCount: the objects in the tray, for a player who looks again when it is crowded.
  static Choice Choose(eng::Camera* camera, const eng::Canvas* canvas, PlayerModel* model = nullptr,
                       int trayCount = 0);
};

}  // namespace tt
