// The web's save folder is /data, a folder in memory whose lasting copy the page keeps in the
// browser's IndexedDB (cmake/web/saves.js): a copy is the page's, started here and reported
// back through tt_saves_copied. Where no page set a copier up (the engine's tests under node)
// a copy ends at once.
#include <emscripten.h>

#include "engine/core/SaveSync.h"

namespace eng {
namespace {

EM_JS(void, StartPageCopy, (), {
  if (!Module['ttCopySaves']) {
    Module['_tt_saves_copied'](1);
    return;
  }
  Module['ttCopySaves'](function (ok) { Module['_tt_saves_copied'](ok ? 1 : 0); });
});

}  // namespace

SaveSync::Copier SaveSync::PlatformCopier() { return [] { StartPageCopy(); }; }

bool SaveSync::FolderInMemory() { return true; }

}  // namespace eng

// The page's side: a copy ended; a change the game did not report (the event logs append)
// asks for one on the page's timer.
extern "C" {
EMSCRIPTEN_KEEPALIVE void tt_saves_copied(int ok) { eng::SaveSync::Finished(ok != 0); }
EMSCRIPTEN_KEEPALIVE void tt_saves_changed() { eng::SaveSync::Changed(); }
}
