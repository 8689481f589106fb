#include "app/Game.h"

#include <chrono>
#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Rumble.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/window/Window.h"
#include "app/Sandbox.h"
#include "app/Showcase.h"
#include "app/TrayDemo.h"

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
  if (!options.remoteValuesFile.empty())
    eng::Settings::SetString(eng::Settings::kRemoteValuesSource, options.remoteValuesFile);
  std::string err;
  auto dir = eng::SaveDir::Resolve(options.saveDir, &err);
  if (dir.empty()) {
    std::fprintf(stderr, "trinket-tray: %s\n", err.c_str());
    return 2;
  }
  eng::SaveDir::Set(dir);
  eng::DeviceInfo::Init(dir);  // the per-install identifier lives in the save folder
  // A damaged store is moved aside and a fresh one starts; only an unusable folder fails,
  // and then the game still runs, on defaults, without keeping progress.
  if (!eng::Prefs::Open(dir)) eng::Log::Error("preferences store could not be opened in " + dir.string());
  return 0;
}

// The window path: GPU failures stop with exit code 1. A screenshot run steps a fixed 1/60 s
// per frame (so the picture repeats) and writes the PNG after the last frame.
int RunWindowed(const Options& options, eng::Scene& scene, eng::App& app) {
  eng::Window& window = scene.Service<eng::Window>();
  eng::Window::Config config;
  config.width = options.windowWidth;
  config.height = options.windowHeight;
  config.hidden = options.headless;
  config.fixedTimeStep = !options.screenshot.empty();
  config.showFps = options.showFps;
  config.frameLog = options.frameLog;
  std::string err;
  if (!window.Open(config, &err)) {
    std::fprintf(stderr, "trinket-tray: %s\n", err.c_str());
    return 1;
  }
  int64_t frames = options.frames;
  if (!options.screenshot.empty()) {
    if (frames <= 0) frames = 1;
    window.ScheduleScreenshot(options.screenshot, static_cast<uint64_t>(frames));
  }
  app.Run(window, frames);
  if (!options.screenshot.empty() && window.screenshotResult() != "ok") {
    std::fprintf(stderr, "trinket-tray: %s\n",
                 window.screenshotResult().empty() ? "screenshot not taken" : window.screenshotResult().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int Game::Main(const Options& options) {
  eng::Random::Seed(options.seed ? *options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  if (int code = SetUpServices(options)) return code;
  eng::Canvas::SetSafeAreaTopInset(static_cast<float>(options.notch));
  // Diagnostics go to stderr at warning and above; information lines would drown a terminal.
  eng::Log::SetMinLevel(eng::LogLevel::Warning);
  eng::Audio::Open(options.headless ? eng::AudioOutput::Silent : eng::AudioOutput::Device);
  const int code = Run(options);
  eng::Audio::Close();
  eng::Rumble::Close();
  eng::Prefs::Close();
  return code;
}

int Game::Run(const Options& options) {
  eng::Scene scene;
  eng::App app(scene);
  if (options.showcase) Showcase::Build(scene);
  if (options.sandboxLevel >= 0) Sandbox::Build(scene, options);
  if (options.trayDemo) TrayDemo::Build(scene, options);
  if (!options.showcase && options.sandboxLevel < 0 && !options.trayDemo) Sandbox::BuildPlayOn(scene, options);
  // A window (or, headless, a hidden one) only when something must be drawn.
  if (options.headless && options.screenshot.empty()) {
    app.RunHeadless(options.frames);
    return options.sandboxLevel >= 0 ? Sandbox::ExitCode() : 0;
  }
  return RunWindowed(options, scene, app);
}

}  // namespace tt
