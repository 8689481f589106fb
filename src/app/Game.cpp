#include "app/Game.h"

#include <chrono>
#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/storage/Prefs.h"

namespace tt {
namespace {

// Settings, save folder and preferences store, in that order. Returns the exit code to stop
// with, or 0 to go on.
int SetUpServices(const Options& options) {
  const auto settingsFile = options.settingsFile.empty() ? eng::Settings::DefaultFile()
                                                         : std::filesystem::path(options.settingsFile);
  // The default file may be missing in an odd install: defaults then stand. A file named on
  // the command line must exist.
  if (!options.settingsFile.empty() || std::filesystem::exists(settingsFile)) {
    if (std::string err = eng::Settings::Load(settingsFile); !err.empty()) {
      std::fprintf(stderr, "trinket-tray: %s\n", err.c_str());
      return 2;
    }
  }
  std::string err;
  auto dir = eng::SaveDir::Resolve(options.saveDir, &err);
  if (dir.empty()) {
    std::fprintf(stderr, "trinket-tray: %s\n", err.c_str());
    return 2;
  }
  eng::SaveDir::Set(dir);
  // A damaged store is moved aside and a fresh one starts; only an unusable folder fails,
  // and then the game still runs, on defaults, without keeping progress.
  if (!eng::Prefs::Open(dir)) eng::Log::Error("preferences store could not be opened in " + dir.string());
  return 0;
}

}  // namespace

int Game::Main(const Options& options) {
  eng::Random::Seed(options.seed ? *options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  if (int code = SetUpServices(options)) return code;
  eng::Scene scene;
  eng::App app(scene);
  app.RunHeadless(options.frames);
  eng::Prefs::Close();
  return 0;
}

}  // namespace tt
