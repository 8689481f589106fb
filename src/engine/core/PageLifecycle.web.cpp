// The browser page's life (the page calls these, cmake/web/saves.js): hidden or left
// (visibilitychange, pagehide) is the phone's going to the background, delivered at once since
// a hidden page gets no frames, and the save folder is copied out at once; shown again is the
// foreground, delivered by the next frame. The desktop's counterpart is the window's own
// events (engine/window/Window: minimised, hidden, closed).
#include <emscripten.h>

#include "engine/core/App.h"
#include "engine/core/SaveSync.h"

extern "C" EMSCRIPTEN_KEEPALIVE void tt_page_hidden(int hidden) {
  eng::App* app = eng::App::Current();
  if (hidden) {
    if (app) app->EnterBackgroundNow();
    eng::SaveSync::CopyNow();
  } else if (app) {
    app->SetBackground(false);
  }
}
