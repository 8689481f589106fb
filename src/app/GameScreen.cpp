/*
 * Fits the game's picture into a window of a given pixel size, and gives the window the same two
 * aspect limits so that both arrive at one view.
 */
#include "app/GameScreen.h"

#include "engine/window/ViewFit.h"
#include "widgets/UiKit.h"

namespace tt {

glm::ivec2 GameScreen::Size(int windowWidth, int windowHeight) {
  const glm::ivec2 window{windowWidth, windowHeight};
  const eng::ViewFit::Rect view = eng::ViewFit::Fit(window, eng::ViewFit::Aspect(window, kMinAspect, kMaxAspect));
  return {view.width, view.height};
}

void GameScreen::Configure(eng::Window::Config& config) {
  config.minAspect = kMinAspect;
  config.maxAspect = kMaxAspect;
  config.barColor = glm::vec3(UiKit::Hex(kBarColor));
}

}  // namespace tt
