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

}  // namespace eng
