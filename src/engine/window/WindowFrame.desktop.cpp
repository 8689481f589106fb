#include <SDL.h>

#include <cstdlib>

#include "engine/window/Window.h"

namespace eng {

void Window::Sleep(double seconds) { FrameHost::Sleep(seconds); }

void Window::HandFrameToBrowser() {}

bool Window::DisplayAvailable() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(var); v && *v) return true;
  return false;
}

// The player resizes the window; SDL reports its points and, on a high-DPI screen, more pixels.
glm::ivec2 Window::PlatformOpen(Config& config, uint32_t* sdlFlags) {
  *sdlFlags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  return {config.width, config.height};
}

Window::Surface Window::PlatformSurface() {
  Surface s;
  SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &s.points.x, &s.points.y);
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &s.pixels.x, &s.pixels.y);
  return s;
}

// The desktop's safe area is the --notch option's, set once by the game.
void Window::PlatformPageEvents() {}

}  // namespace eng
