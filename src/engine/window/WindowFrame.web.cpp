// The web's window: the page's canvas. The loop stays a loop, and each present returns to the
// browser until its next animation frame (Asyncify unwinds and rewinds the stack around the
// wait). The canvas fills the page (its CSS); its drawing buffer is sized here each frame to
// its CSS size at the capped pixel ratio (PageFit), not by SDL, whose own sizing takes the
// full ratio and redoes it on every resize. SDL still reads the mouse, the fingers and the
// keys from the canvas.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/window/PageFit.h"
#include "engine/window/Window.h"

namespace eng {
namespace {

constexpr const char* kCanvas = "#canvas";

EM_ASYNC_JS(void, NextAnimationFrame, (), { await new Promise(resolve => requestAnimationFrame(resolve)); });

// Installed once. A hidden probe whose padding is the page's safe-area insets (CSS has them,
// JS cannot ask for them); --tt-safe-top etc. on the page's root stand in for a notch where
// the browser has none (tests). A guard entry in the history, so the browser's back gesture
// or button pops it and comes to the game as the back key instead of leaving the page (the
// guard is pushed again each time). No context menu, text selection, or pinch on the page.
EM_JS(void, WatchPage, (), {
  if (Module.ttPage) return;
  var page = Module.ttPage = {backs: 0, probe: document.createElement('div')};
  var side = function(name) { return 'var(--tt-safe-' + name + ',env(safe-area-inset-' + name + ',0px))'; };
  page.probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
                             'padding:' + ['top', 'right', 'bottom', 'left'].map(side).join(' ');
  document.body.appendChild(page.probe);
  var guard = function() { history.pushState({ttBackGuard: true}, ''); };
  if (!(history.state && history.state.ttBackGuard)) guard();
  window.addEventListener('popstate', function(e) {
    if (e.state && e.state.ttBackGuard) return;  // forward onto the guard again
    page.backs++;
    guard();
  });
  var refuse = function(e) { e.preventDefault(); };
  ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'].forEach(function(type) {
    document.addEventListener(type, refuse, {passive: false});
  });
});

// Left, top, right, bottom, in CSS points.
EM_JS(void, ReadPageInsets, (float* out), {
  var page = Module.ttPage;
  if (!page) return;
  var s = getComputedStyle(page.probe);
  var v = [s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom];
  for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = parseFloat(v[i]) || 0;
});

EM_JS(int, TakeBackGestures, (), {
  var page = Module.ttPage;
  if (!page) return 0;
  var n = page.backs;
  page.backs = 0;
  return n;
});

struct PageState {
  glm::vec2 points{1.f};  // the canvas's CSS size this frame
  PageFit::Insets insets;  // as last given to the canvas
};
PageState& Page() {
  static PageState p;
  return p;
}

glm::vec2 CanvasPoints() {
  double w = 0.0, h = 0.0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

void Window::Sleep(double) {}

void Window::HandFrameToBrowser() { NextAnimationFrame(); }

bool Window::DisplayAvailable() { return true; }

// The SDL window is the canvas at its size on the page; neither resizable nor high-DPI to SDL
// (see above). The game's shape is the page's held upright.
glm::ivec2 Window::PlatformOpen(Config& config, uint32_t*) {
  const glm::vec2 points = CanvasPoints();
  if (points.x >= 1.f && points.y >= 1.f) {
    config.width = static_cast<int>(std::lround(points.x));
    config.height = static_cast<int>(std::lround(points.y));
  }
  WatchPage();
  return PageFit::UprightShape({static_cast<float>(config.width), static_cast<float>(config.height)});
}

// Mouse positions stay in SDL's units (the window's size at Open, scaled by SDL from the
// canvas's CSS size); the drawing buffer follows the page.
Window::Surface Window::PlatformSurface() {
  Surface s;
  const glm::vec2 points = CanvasPoints();
  Page().points = glm::max(points, glm::vec2(1.f));
  s.pixels = PageFit::CanvasPixels(Page().points, PageFit::PixelRatio(static_cast<float>(emscripten_get_device_pixel_ratio())));
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  if (w != s.pixels.x || h != s.pixels.y) emscripten_set_canvas_element_size(kCanvas, s.pixels.x, s.pixels.y);
  SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &s.points.x, &s.points.y);
  return s;
}

void Window::PlatformPageEvents() {
  if (TakeBackGestures() > 0) Input::FeedBack();
  float in[4] = {0.f, 0.f, 0.f, 0.f};
  ReadPageInsets(in);
  const PageFit::Insets insets = PageFit::ViewInsets({in[0], in[1], in[2], in[3]}, Page().points, windowPixels_, view_);
  if (insets == Page().insets) return;
  Page().insets = insets;
  Canvas::SetSafeAreaInsets(insets.left, insets.top, insets.right, insets.bottom);
}

}  // namespace eng
