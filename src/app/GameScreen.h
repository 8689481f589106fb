#pragma once
// GameScreen: the shapes the game's portrait layout holds, from the tallest phones to a
// tablet held upright. A window of any other shape, or one resized during the run, shows
// the game at the shape it opened with (held within this range), centred, with bars of the
// board's backdrop colour beside it or above and below it (eng::Window, eng::ViewFit); the
// board, the tray and every screen keep their layout together.
//
//   eng::Window::Config config;  ...;  tt::GameScreen::Configure(config);
//   eng::Input::SetScreenSize(tt::GameScreen::Size(1280, 720));   // headless: 540 x 720
#include <glm/glm.hpp>

#include "engine/window/Window.h"

namespace tt {

class GameScreen {
 public:
  static constexpr float kMinAspect = 9.f / 21.f;  // width / height of the tallest phones
  static constexpr float kMaxAspect = 3.f / 4.f;   // a tablet held upright
  static constexpr unsigned kBarColor = 0x7D6BE8;   // the board's backdrop

  // The screen the game sees in a window of this size (pixels): the view the window gives it.
  static glm::ivec2 Size(int windowWidth, int windowHeight);
  // The aspect range and the bars' colour of the game's window.
  static void Configure(eng::Window::Config& config);
};

}  // namespace tt
