// trinket-tray: the game's entry point. Parses the command line, builds the game and runs
// its frame loop (a window, or headless for tests and bots).
#include <cstdio>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
  auto parsed = tt::CommandLine::Parse(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "trinket-tray: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(tt::CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::puts(tt::CommandLine::VersionLine().c_str());
    return 0;
  }
  return tt::Game::Main(parsed.options);
}
