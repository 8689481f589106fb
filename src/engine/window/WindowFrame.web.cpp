// The web's frame: the loop stays a loop, and each present returns to the browser until its
// next animation frame (Asyncify unwinds and rewinds the stack around the wait).
#include <emscripten.h>

#include "engine/window/Window.h"

namespace eng {
namespace {

EM_ASYNC_JS(void, NextAnimationFrame, (), { await new Promise(resolve => requestAnimationFrame(resolve)); });

}  // namespace

void Window::Sleep(double) {}

void Window::HandFrameToBrowser() { NextAnimationFrame(); }

bool Window::DisplayAvailable() { return true; }

}  // namespace eng
