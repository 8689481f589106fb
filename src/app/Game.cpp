#include "app/Game.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/Rumble.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Input.h"
#include "engine/core/InputTape.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Strings.h"
#include "engine/core/Workers.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/window/Window.h"
#include "app/AutoPlayer.h"
#include "app/HomeFrameTimer.h"
#include "app/LayoutFile.h"
#include "app/Monkey.h"
#include "app/LoaderStart.h"
#include "app/MemoryReport.h"
#include "app/Gallery.h"
#include "app/GameScene.h"
#include "app/LevelStager.h"
#include "app/PopupStager.h"
#include "app/ProfilePrinter.h"
#include "app/Replay.h"
#include "progression/ChestClaim.h"
#include "progression/WonStars.h"
#include "progression/NewPackController.h"
#include "progression/ProfileJournal.h"
#include "app/Sandbox.h"
#include "app/ServiceObjects.h"
#include "app/Showcase.h"
#include "app/TrayDemo.h"
#include "app/GameScreen.h"
#include "platform/AppServices.h"
#include "platform/RemoteConfigFetcher.h"
#include "platform/RemoteConfigService.h"
#include "audio/AudioSystem.h"
#include "audio/NativeSoundPool.h"
#include "audio/SoundLog.h"
#include "audio/SoundNames.h"
#include "analytics/EventLogSummary.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

// The run being replayed (--replay), read and checked before anything starts.
std::optional<ReplayFile>& Replaying() {
  static std::optional<ReplayFile> r;
  return r;
}

// A run whose replay is written whether asked for or not: a failure is then one file.
bool RecordsAlways(const Options& o) { return o.monkeyEvents > 0 || o.autoplayLevels > 0; }

void PrintLine(const std::string& line) { std::fprintf(stderr, "trinket-tray: %s\n", line.c_str()); }


// The folder of a headless run given no --save-dir: bots and tests never touch the player's
// own profile unless told to. Removed when the run ends.
fs::path MakeTemporaryProfile() {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "trinket-tray-XXXXXX").string();
  if (ec || !::mkdtemp(pattern.data())) return {};
  return pattern;
}

// Settings, save folder and preferences store, in that order. Returns the exit code to stop
// with, or 0 to go on. `temporaryProfile` is set when the run plays on a throw-away folder.
int SetUpServices(const Options& options, fs::path* temporaryProfile) {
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
  if (!options.remoteValuesFile.empty()) {
    eng::Settings::SetString(eng::Settings::kRemoteValuesSource, options.remoteValuesFile);
    // The fetch itself only logs its failure; a file named on the command line is told about.
    std::error_code ec;
    if (RemoteConfigFetcher::KindOf(options.remoteValuesFile) == RemoteConfigFetcher::Kind::File &&
        !fs::is_regular_file(options.remoteValuesFile, ec))
      PrintLine(eng::Concat("remote values file ", eng::Quoted(options.remoteValuesFile),
                            fs::exists(options.remoteValuesFile, ec) ? " is not a regular file" : " does not exist",
                            "; the run goes on without it"));
  }
  std::string saveDir = options.saveDir;
  // The gallery stages its own profile: never the player's.
  // A replay plays on its own copy of the recorded profile, never on a folder of the player's.
  if (Replaying()) saveDir.clear();
  if ((options.headless || !options.galleryDir.empty() || Replaying()) && saveDir.empty()) {
    *temporaryProfile = MakeTemporaryProfile();
    if (temporaryProfile->empty()) {
      PrintLine("headless run: cannot make a temporary profile folder; use --save-dir DIR");
      return 2;
    }
    saveDir = temporaryProfile->string();
    PrintLine(eng::Concat(Replaying() ? "replay: playing on a copy of the recorded profile in "
                                      : "headless run without --save-dir: playing on a fresh temporary profile in ",
                          eng::Quoted(saveDir), " (removed at exit)"));
  }
  std::string err;
  auto dir = eng::SaveDir::Resolve(saveDir, &err);
  if (dir.empty()) {
    std::fprintf(stderr, "trinket-tray: %s\n", err.c_str());
    return 2;
  }
  eng::SaveDir::Set(dir);
  eng::DeviceInfo::Init(dir);  // the per-install identifier lives in the save folder
  // A damaged store is moved aside and a fresh one starts; only an unusable folder fails,
  // and then the game still runs, on defaults, without keeping progress.
  if (!eng::Prefs::Open(dir)) eng::Log::Error("preferences store could not be opened in " + dir.string());
  // The start a replay needs, taken (or put back) before anything below changes the profile.
  if (Replaying())
    ReplayStart::Restore(*Replaying());
  else if (!options.recordFile.empty() || RecordsAlways(options))
    ReplayStart::Capture(options);
  // A reward or purchase cut short by the last exit is completed before anything reads coins.
  ChestClaim::Recover();
  WonStars::Recover();  // and a won level's stars and pack step left unclaimed
  // --all-packs: the catalogue a long-time player has, from the first level (the catalogue
  // loads every unlocked pack when the game scene starts).
  if (options.allPacks) {
    ProfileJournal::Change c;
    c.SetInt(NewPackController::totalPackUnlockKey, static_cast<int>(NewPackController::packNames.size()))
        .SetInt(NewPackController::levelProgressUnlockPackKey, 0);
    ProfileJournal::Commit(c);
  }
  return 0;
}

// --kill-at-write N: the process dies as a kill -9 would, just before its N-th profile write,
// so a kill-safety check can land between any two writes of a save, purchase or reward.
// Writes may come from service threads too, hence the atomic count.
void InstallKillAtWrite(int64_t n) {
  if (n <= 0) return;
  auto count = std::make_shared<std::atomic<int64_t>>(0);
  eng::Prefs::SetBeforeWrite([n, count] {
    if (++*count == n) ::raise(SIGKILL);
  });
}

// The window path: GPU failures stop with exit code 1. A screenshot run steps a fixed 1/60 s
// per frame (so the picture repeats) and writes the PNG after the last frame.
int RunWindowed(const Options& options, eng::Scene& scene, eng::App& app, AutoPlayer* player,
                ReplayPlayer* replayer = nullptr) {
  eng::Window& window = scene.Service<eng::Window>();
  eng::Window::Config config;
  config.width = options.windowWidth;
  config.height = options.windowHeight;
  GameScreen::Configure(config);  // the portrait layout at any window shape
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
  int code = 0;
  if (replayer) {
    code = replayer->Run(&window);
  } else if (player) {
    code = player->Run(&window);
  } else {
    // SIGTERM and SIGINT quit as the close button does: through the background (the level's
    // snapshot is saved), then out.
    eng::App::InstallQuitSignals();
    app.Run(window, frames);
  }
  if (!options.screenshot.empty() && window.screenshotResult() != "ok") {
    std::fprintf(stderr, "trinket-tray: %s\n",
                 window.screenshotResult().empty() ? "screenshot not taken" : window.screenshotResult().c_str());
    return 1;
  }
  return code;
}

}  // namespace

int Game::Main(const Options& options) {
  // Reading an event log needs no game: no window, no save folder.
  if (!options.eventsFile.empty()) return EventLogSummary::Print(options.eventsFile);
  // Looking at a profile opens a copy of it: no services, no writes.
  if (options.printProfile) return ProfilePrinter::Print(options.saveDir);
  if (!options.replayFile.empty()) {
    std::string err;
    Replaying() = ReplayFile::Read(options.replayFile, &err);
    if (!Replaying()) {
      PrintLine(err);
      return 2;
    }
    // The recorded run's own start: its seed, screen and staging.
    Options replay = options;
    const ReplayFile& r = *Replaying();
    replay.seed = r.seed;
    replay.windowWidth = r.windowWidth;
    replay.windowHeight = r.windowHeight;
    replay.notch = r.notch;
    replay.playLevel = r.playLevel;
    replay.popup = r.popup;
    replay.allPacks = r.allPacks;
    replay.frames = -1;
    replay.replayFile.clear();
    const int code = MainWith(replay);
    Replaying().reset();
    return code;
  }
  return MainWith(options);
}

int Game::MainWith(const Options& options) {
  // A window run is paced to the display, where helper threads would only spend the player's
  // battery; unpaced runs (headless, replays, the built-in player) keep the default.
  if (options.physicsHelpers >= 0) {
    eng::Physics::SetNarrowPhaseHelpers(options.physicsHelpers);
  } else if (!options.headless) {
    eng::Physics::SetNarrowPhaseHelpers(0);
  }
  eng::Random::Seed(options.seed ? *options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // Summarising an event log (--events) draws nothing and reads no assets.
  const bool playsScene = options.eventsFile.empty();
  if (playsScene && !options.headless && !eng::Window::DisplayAvailable()) {
    PrintLine("no display (DISPLAY and WAYLAND_DISPLAY are unset): run with --headless, or under xvfb-run");
    return 1;
  }
  if (std::error_code ec; playsScene && !fs::is_directory(eng::Resources::Path(kAssetsProbe), ec)) {
    PrintLine(eng::Concat("game assets not found in ", eng::Quoted(eng::Resources::Root().string()),
                          " (set TT_ASSETS to the assets folder)"));
    return 1;
  }
  fs::path temporaryProfile;
  const int code = SetUpAndRun(options, &temporaryProfile);
  if (!temporaryProfile.empty()) {
    std::error_code ec;
    fs::remove_all(temporaryProfile, ec);
  }
  return code;
}

int Game::SetUpAndRun(const Options& options, fs::path* temporaryProfile) {
  // Diagnostics go to stderr at warning and above; information lines would drown a terminal,
  // unless --verbose asks for them (set first, so the services' start-up lines show too).
  eng::Log::SetMinLevel(options.verbose ? eng::LogLevel::Info : eng::LogLevel::Warning);
  InstallKillAtWrite(options.killAtWrite);
  if (int code = SetUpServices(options, temporaryProfile)) return code;
  eng::Canvas::SetSafeAreaTopInset(static_cast<float>(options.notch));
  eng::Audio::Open(options.headless ? eng::AudioOutput::Silent : eng::AudioOutput::Device);
  int code = 2;
  std::string soundLogError;
  if (!options.soundLog.empty() && !SoundLog::Open(options.soundLog, &soundLogError))
    std::fprintf(stderr, "trinket-tray: cannot write the sound log: %s\n", soundLogError.c_str());
  else
    code = Run(options);
  // Service workers may still be writing into the save folder (identity, cached values) or
  // posting to the main-thread queue; every one is stopped and joined before the folder is
  // closed (or removed for a temporary profile) and before static state goes at exit.
  eng::Workers::StopAll();
  SoundLog::Close();
  eng::Audio::Close();
  eng::Rumble::Close();
  eng::Prefs::Close();
  return code;
}

int Game::Run(const Options& options) {
  eng::Scene scene;
  eng::App app(scene);
  // Recording starts with the app's first frame, so frame numbers match a replay's.
  ReplayRecorder recorder;
  const bool autoRecord = options.recordFile.empty() && RecordsAlways(options);
  if (!options.recordFile.empty() || autoRecord) {
    std::string err;
    fs::path file = options.recordFile;
    if (autoRecord) {
      std::error_code ec;
      std::string pattern = (fs::temp_directory_path(ec) / eng::Concat("trinket-tray-", options.monkeyEvents > 0 ? "monkey" : "autoplay",
                                                                        "-seed-", eng::Random::seed(), "-XXXXXX.replay")).string();
      const int fd = ::mkstemps(pattern.data(), 7);
      if (fd >= 0) {
        ::close(fd);
        file = pattern;
      }
    }
    if (!file.empty() && recorder.Open(file, &err))
      eng::InputTape::Set(&recorder);
    else if (!autoRecord) {
      PrintLine(err);
      return 2;
    }
  }
  const int code = RunScene(options, scene, app);
  recorder.Finish(app);
  if (autoRecord && !recorder.path().empty()) {
    std::error_code ec;
    if (code == 0)
      fs::remove(recorder.path(), ec);
    else
      PrintLine(eng::Concat("the replay of this run is in ", eng::Quoted(recorder.path().string()),
                            " (trinket-tray --replay FILE --headless --check)"));
  }
  return code;
}

int Game::RunScene(const Options& options, eng::Scene& scene, eng::App& app) {
  // First in, so it samples every frame of the run; it prints when the scene goes.
  if (options.memoryReport) scene.CreateGameObject("MemoryReport").AddComponent<MemoryReport>();
  // The sound players: every clip loaded once, the "sfx" parent, the native pool.
  AudioSystem::Init();
  NativeSoundPool::Init({SoundNames::kToggle});
  // The sandbox plays its level on the remote values, as the loader would: the services come
  // up first and the level waits for their values (at most 4 s of game time).
  if (options.sandboxLevel >= 0) {
    ServiceObjects::Build(scene);
    ServiceObjects::WaitForRemoteValues(app);
  }
  if (options.showcase) {
    eng::Input::SetScreenSize(GameScreen::Size(options.windowWidth, options.windowHeight));
    Showcase::Build(scene);
  }
  if (options.sandboxLevel >= 0) Sandbox::Build(scene, options);
  if (options.trayDemo) TrayDemo::Build(scene, options);
  if (!options.showcase && options.sandboxLevel < 0 && !options.trayDemo) {
    if (!options.galleryDir.empty()) {
      // The gallery stages the game scene's own screens, without the loader's wait.
      eng::Input::SetScreenSize(GameScreen::Size(Gallery::Size(options).x, Gallery::Size(options).y));
      GameScene::Build(scene);
    } else {
      // The game starts at the loader, which builds the game scene when it activates.
      LoaderStart::Build(scene, options);
      if (options.timeToHome) scene.CreateGameObject("HomeFrameTimer").AddComponent<HomeFrameTimer>();
      if (options.playLevel >= 0) scene.CreateGameObject("LevelStager").AddComponent<LevelStager>(options.playLevel);
    }
  }
  if (!options.layoutFile.empty()) scene.CreateGameObject("LayoutFile").AddComponent<LayoutFile>(options.layoutFile);
  if (!options.galleryDir.empty()) return Gallery::Run(scene, app, options.galleryDir, Gallery::Size(options));
  // The built-in player plays the game scene through its real input and buttons.
  std::unique_ptr<AutoPlayer> player;
  if (options.autoplayLevels > 0 && !options.showcase && options.sandboxLevel < 0 && !options.trayDemo)
    player = std::make_unique<AutoPlayer>(
        app, scene, options.autoplayLevels,
        options.skill.empty() ? PlayerModel::kExpert : *PlayerModel::Find(options.skill),
        eng::Random::seed());
  // The monkey drives the game from its loader with random input, headless.
  if (options.monkeyEvents > 0) return Monkey(app, scene, options.monkeyEvents, eng::Random::seed()).Run();
  if (Replaying()) {
    ReplayPlayer replayer(*Replaying(), app, options.replayCheck);
    // A monkey's run is held to the monkey's rules again, at the same frames.
    replayer.HoldMonkeyRules(scene.Service<eng::Canvas>());
    if (options.headless) return replayer.Run(nullptr);
    return RunWindowed(options, scene, app, nullptr, &replayer);
  }
  // A window (or, headless, a hidden one) only when something must be drawn.
  if (options.headless && options.screenshot.empty()) {
    if (player) return player->Run(nullptr);
    eng::App::InstallQuitSignals();
    app.RunHeadless(options.frames);
    if (PopupStager::ExitCode()) return PopupStager::ExitCode();
    return options.sandboxLevel >= 0 ? Sandbox::ExitCode() : 0;
  }
  const int code = RunWindowed(options, scene, app, player.get());
  return PopupStager::ExitCode() ? PopupStager::ExitCode() : code;
}

}  // namespace tt
