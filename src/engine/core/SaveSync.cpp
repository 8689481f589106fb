#include "engine/core/SaveSync.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SaveDir.h"
#include "engine/core/StaticState.h"

namespace eng {
namespace {

struct SaveSyncState {
  SaveSync::Copier copier = SaveSync::PlatformCopier();
  int copying = 0;       // copies started and not finished
  bool pending = false;  // a change came while one ran: one more when it ends
  bool failing = false;  // the last copy failed (warned once until one succeeds)
  int started = 0;
  void Reset() { *this = SaveSyncState{}; }
};
SaveSyncState& S() {
  static SaveSyncState s;
  return s;
}
const bool registered = StaticState::Register([] { S().Reset(); });

void Start() {
  auto& s = S();
  ++s.copying;
  ++s.started;
  // The copier may finish inside the call; its copy of the function keeps it alive meanwhile.
  SaveSync::Copier copier = s.copier;
  copier();
}

bool Inside(const std::filesystem::path& file, const std::filesystem::path& dir) {
  auto f = file.begin();
  for (auto d = dir.begin(); d != dir.end(); ++d, ++f) {
    if (d->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *d) return false;
  }
  return true;
}

}  // namespace

void SaveSync::SetCopier(Copier copier) {
  (void)registered;
  S().copier = std::move(copier);
}

void SaveSync::Changed() {
  auto& s = S();
  if (!s.copier) return;
  if (s.copying > 0) {
    s.pending = true;
    return;
  }
  Start();
}

void SaveSync::Changed(const std::filesystem::path& file) {
  if (!S().copier) return;
  const std::filesystem::path& dir = SaveDir::Current();
  if (dir.empty() || !Inside(file, dir)) return;
  Changed();
}

void SaveSync::CopyNow() {
  auto& s = S();
  if (!s.copier) return;
  s.pending = false;  // this copy takes every change so far
  Start();
}

void SaveSync::Finished(bool ok) {
  auto& s = S();
  if (s.copying > 0) --s.copying;
  if (!ok && !s.failing) Log::Warning("saves: the copy of the save folder to lasting storage failed; trying again at the next change");
  s.failing = !ok;
  if (s.pending && s.copying == 0 && s.copier) {
    s.pending = false;
    Start();
  }
}

int SaveSync::copying() { return S().copying; }
bool SaveSync::pending() { return S().pending; }
int SaveSync::started() { return S().started; }

}  // namespace eng
