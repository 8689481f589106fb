#pragma once
// Game: builds the game's services in a fixed order, runs the frame loop and tears them down
// in reverse. Main() returns the process exit code: 1 without a display for a visible window
// or without the game's assets (one line each on stderr), 2 for a bad settings file or save
// folder. A headless run given no --save-dir plays on a fresh temporary profile, removed at
// exit, and says so on stderr.
#include <filesystem>

#include "app/CommandLine.h"

namespace eng {
class App;
class Scene;
}  // namespace eng

namespace tt {

class Game {
 public:
  static int Main(const Options& options);
  // A folder every assets install holds; its absence means the assets were not found.
  static constexpr const char* kAssetsProbe = "Packs";

 private:
  static int SetUpAndRun(const Options& options, std::filesystem::path* temporaryProfile);
  // Builds the scene the options ask for and runs its frames; returns the exit code.
  static int Run(const Options& options);
  static int MainWith(const Options& options);
  static int RunScene(const Options& options, eng::Scene& scene, eng::App& app);
};

}  // namespace tt
