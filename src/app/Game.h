#pragma once
// Game: builds the game's services in a fixed order, runs the frame loop and tears them down
// in reverse. Main() returns the process exit code.
#include "app/CommandLine.h"

namespace tt {

class Game {
 public:
  static int Main(const Options& options);

 private:
  // Builds the scene the options ask for and runs its frames; returns the exit code.
  static int Run(const Options& options);
};

}  // namespace tt
