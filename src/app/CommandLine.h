#pragma once
// CommandLine: the options of trinket-tray, parsed into one struct. An unknown option, a bad
// value (a --popup name the game has not), two modes that exclude each other (--showcase,
// --sandbox, --tray-demo, --autoplay, --events, --gallery, --print-profile, --monkey,
// --replay), or an option the mode given does nothing with (--popup with --autoplay,
// --skill without it, --fps headless without --screenshot) give a one-line error, values
// quoted (the caller prints it and exits with code 2). -h is --help.
//
//   auto parsed = tt::CommandLine::Parse(argc, argv);
//   if (!parsed.error.empty()) { fprintf(stderr, "%s\n", parsed.error.c_str()); return 2; }
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tt {

struct Options {
  bool help = false;
  bool version = false;          // --version: print the version and exit
  bool headless = false;
  int64_t frames = -1;           // -1: run until quit
  std::optional<uint64_t> seed;  // absent: seeded from the clock
  std::string saveDir;           // empty: the per-user default
  std::string settingsFile;      // empty: config/settings.json
  std::string remoteValuesFile;  // --remote-values FILE: overrides the remote values source
  int windowWidth = 540;         // --window WxH, screen points
  int windowHeight = 960;
  bool windowGiven = false;      // --window was on the command line (the gallery's size then)
  int notch = 0;                 // --notch PIXELS: simulated top safe-area inset
  std::string screenshot;        // --screenshot FILE: a PNG of the last frame
  bool showcase = false;         // --showcase: the presentation scene instead of the game
  int sandboxLevel = -1;         // --sandbox N: play level index N on the bare board
  bool trayDemo = false;         // --tray-demo: the scripted tray walk-through
  int autoplayLevels = 0;        // --autoplay N: the built-in player plays N levels (0: off)
  std::string skill;             // --skill NAME: the built-in player's skill setting (empty: the default)
  std::string soundLog;          // --sound-log FILE: one line per sound effect played
  std::string eventsFile;        // --events FILE: summarise an analytics event log and exit
  std::string popup;             // --popup NAME: open that popup over the home screen at start
  bool timeToHome = false;       // --time-to-home: print the start-up time to the home screen, then exit
  bool showFps = false;          // --fps: frame-time overlay in the window
  std::string frameLog;          // --frame-log FILE: one line per window frame (number, ms)
  std::string layoutFile;        // --layout-file FILE: the buttons and toys on screen, kept up to date
  std::string galleryDir;        // --gallery DIR: one PNG per screen and popup, then exit
  int playLevel = -1;            // --play-level N: start level index N from home at start (-1: off)
  bool verbose = false;          // --verbose: info lines on stderr too, not only warnings
  bool printProfile = false;     // --print-profile: print the profile in --save-dir as JSON, exit
  int64_t killAtWrite = 0;       // --kill-at-write N: SIGKILL just before the N-th profile write (0: off)
  int64_t monkeyEvents = 0;      // --monkey N: N random events with the game's rules checked (0: off)
  bool memoryReport = false;     // --memory-report: heap and resident peaks, one line at exit
  int physicsHelpers = -1;       // --physics-helpers N: narrow-phase helper threads (-1: the default)
  std::string recordFile;        // --record FILE: every input to the game, to replay the run
  std::string replayFile;        // --replay FILE: play a recorded run back
  bool replayCheck = false;      // --check: with --replay, compare the recorded state checks
  bool allPacks = false;         // --all-packs: every object pack unlocked in the profile at start
};

class CommandLine {
 public:
  struct Result {
    Options options;
    std::string error;  // empty when parsing succeeded
  };
  static Result Parse(int argc, const char* const* argv);
  static Result Parse(const std::vector<std::string>& args);
  static std::string Usage();
  // "trinket-tray <version>", the build's project version.
  static std::string VersionLine();
};

}  // namespace tt
