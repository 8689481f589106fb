#pragma once
// Game: builds the game's services in a fixed order, runs the frame loop and tears them down
// in reverse. Main() returns the process exit code.
#include "app/CommandLine.h"

namespace tt {

class Game {
 public:
  static int Main(const Options& options);
};

}  // namespace tt
