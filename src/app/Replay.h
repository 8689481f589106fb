#pragma once
// Replay: a run written down as the inputs that reached the game, and played back.
//
// `--record FILE` writes a text file: a header (format, version, seed, the start options,
// the settings in force, the remote values' source text and cached values, the device
// clock at start and the whole starting profile), then one line per input with the frame
// that latched it, the screen stack whenever it changes, a state check every `kCheckEvery`
// frames (after the profile entries changed since the last) and an end line:
//
//   trinket-tray replay 2
//   version 0.4.0
//   seed 7
//   start {"window":[540,960],"notch":0,"allPacks":false,"playLevel":-1,"popup":"","clock":...,"monkey":0}
//   settings {...}
//   remote null
//   cache null
//   profile [["Coin",0,"100"],...]
//   events
//   0 size 540 960
//   12 down 540 960                 pointer down/move/up in canvas points (see below)
//   14 up 540 960
//   181 screen Home
//   181 remote ok "{\"CoinToContinue\":20}"   a fetch's answer as it reached the game
//   239 keys {"Coin":[0,"120"],"Gone":null}     profile entries changed since the last check
//   239 check 3f2a... screen=Home level=0 coins=0 ...
//   3000 end 9c1b... screen=Home ...
//
// A monkey run also marks each event's start ("event 12"), the end of its input
// ("event-end") and each quiet moment ("quiet"), so its replay holds the monkey's rules at
// the same frames.
//
// Pointer positions are canvas points: screen pixels over the reference canvas' scale for
// the screen size in force (eng::Canvas::ExpandScale), y down from the top-left, written in
// the fewest digits (at most 17) that turn back into the very pixels the game saw.
//
// `--replay FILE` plays it back on a fresh temporary profile through the same input path at
// the same frames (headless or in a window) and prints one line with the state's hash;
// `--check` compares the recorded screens and checks and stops at the first that differs,
// naming the frame and the field (for the profile, its first differing keys). The file is
// outside input: size-capped, every line bounded and checked, and a bad one refused with its
// line number.
//
// While recording or replaying the game's frames are a fixed 1/60 s and the device clock
// moves with them from the recorded start, so a window session replays headless exactly.
// A replay reaches for no remote values: each fetch waits for its recorded answer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/InputTape.h"
#include "engine/storage/Prefs.h"

namespace eng {
class App;
class Canvas;
class FrameHost;
}

namespace tt {

struct Options;
class MonkeyRules;

// The profile as a check compares it: key -> type and value (a long value by its size and
// hash), without the entries that are not game state.
using ShownProfile = std::map<std::string, std::string, std::less<>>;
ShownProfile ShowProfile(const std::vector<eng::Prefs::Entry>& entries);
// `profile key "Coin" is 40, recorded 46` for the first few keys that differ; empty if none.
std::string ProfileDifference(const ShownProfile& now, const ShownProfile& recorded);

// The game's state as a few named fields and one hash over them.
struct StateDigest {
  std::vector<std::pair<std::string, std::string>> fields;
  uint64_t hash = 0;

  static StateDigest Take();
  // The hash the checks use (64-bit FNV-1a) and its text, 16 hex digits.
  static constexpr uint64_t kFnvStart = 14695981039346656037ull;
  static uint64_t Fnv(uint64_t h, std::string_view text);
  static std::string Hex(uint64_t v);
  // Sets the hash from the fields.
  void Seal();
  // "HASH name=value ..." (values without spaces).
  std::string Format() const;
  std::string HashText() const;
  // The first field that differs from `recorded`, said plainly ("tray holds 5, recorded 4");
  // empty when they agree. When the profile differs and `recordedProfile` is given, its
  // differing keys are named too.
  std::string Difference(const StateDigest& recorded, const ShownProfile* recordedProfile = nullptr) const;
  // The screen stack as the "screen" field holds it ("Game+Pause").
  static std::string Screens();
};

struct ReplayFile {
  static constexpr int kFormat = 2;
  static constexpr const char* kMagic = "trinket-tray replay 2";
  static constexpr size_t kMaxBytes = 64u << 20;    // a day of play is far below this
  static constexpr size_t kMaxLineBytes = 8u << 20;  // the profile line holds the snapshot
  static constexpr uint64_t kMaxFrames = 60ull * 60 * 60 * 24;  // 24 hours at 60 frames a second
  static constexpr double kMaxCoordinate = 1e6;
  static constexpr size_t kMaxRemoteBytes = 1u << 20;  // a remote-values text

  struct Event {
    // Input, Overlap, Remote and the monkey's marks come before the frame latches its input;
    // Screen, Keys and Check after it ends.
    enum class Kind { Input, Overlap, Remote, MonkeyEvent, MonkeyEventEnd, Quiet, Screen, Keys, Check, End };
    uint64_t frame = 0;
    Kind kind = Kind::Input;
    eng::InputEvent input;
    glm::dvec2 canvas{0.0};  // pointer kinds: where, in canvas points
    bool overlap = false;
    bool ok = false;        // Remote: the fetch succeeded (text) or failed (text is why)
    std::string text;       // Remote, Screen
    int64_t number = 0;     // MonkeyEvent
    std::vector<std::pair<std::string, std::optional<std::string>>> keys;  // Keys: null = removed
    StateDigest digest;     // Check, End
  };

  std::string version;
  uint64_t seed = 0;
  int windowWidth = 540, windowHeight = 960, notch = 0, playLevel = -1;
  bool allPacks = false;
  std::string popup;
  int64_t clockTicks = 0;  // the device clock at start, DateTime ticks
  int64_t monkeyEvents = 0;  // a monkey run's events, or 0
  nlohmann::ordered_json settings = nlohmann::ordered_json::object();
  std::optional<std::string> remoteSource;  // the remote values source file's text
  std::optional<std::string> remoteCache;   // the save folder's cached remote values
  nlohmann::ordered_json profile = nlohmann::ordered_json::array();  // [[key, type, value], ...]
  std::vector<Event> events;                // frames never go back; the last is End
  uint64_t endFrame = 0;

  // The file, or nullopt with one line naming the line number in *error.
  static std::optional<ReplayFile> Read(const std::filesystem::path& file, std::string* error);
  static std::optional<ReplayFile> Parse(std::string_view text, std::string* error);
};

// What a recording needs from start-up, taken before anything in the profile changes.
class ReplayStart {
 public:
  // Right after the preferences store opens: the profile, settings, remote values, clock.
  static void Capture(const Options& options);
  // Replay: puts the recorded start in place of the fresh one (settings, profile, cached
  // values), holds remote-value fetches for their recorded answers and freezes the device
  // clock at the recorded start.
  static void Restore(const ReplayFile& replay);
  static const std::string& header();
};

// Writes every input as it reaches the game, with a check every kCheckEvery frames.
class ReplayRecorder : public eng::InputTape {
 public:
  static constexpr uint64_t kCheckEvery = 120;

  // Opens `file` and writes the header taken by ReplayStart::Capture. False with *error.
  bool Open(const std::filesystem::path& file, std::string* error);
  // The end line; closes the file. Safe to call twice.
  void Finish(const eng::App& app);
  const std::filesystem::path& path() const { return path_; }
  ~ReplayRecorder() override;

  bool OnInput(uint64_t frame, const eng::InputEvent& event) override;
  void BeginFrame(uint64_t frame, float* delta) override;
  void EndFrame(uint64_t frame) override;
  // A line of the run's own ("event 12"), at the frame that will latch the next input; does
  // nothing unless a recording is under way.
  static void Mark(const std::string& what);

 private:
  void Line(const std::string& line);
  std::FILE* out_ = nullptr;
  std::filesystem::path path_;
  std::optional<bool> overlap_;
  std::string screens_;   // the screen stack last written
  ShownProfile profile_;  // the profile as the last check left it
  bool failed_ = false;
};

// Screen pixels <-> canvas points for the screen size in force (exact both ways).
double ToCanvasPoints(float pixels);
float FromCanvasPoints(double points);

// Plays a replay's inputs at their frames; live input is dropped.
class ReplayPlayer : public eng::InputTape {
 public:
  ReplayPlayer(const ReplayFile& replay, eng::App& app, bool check);
  ~ReplayPlayer() override;
  // A monkey recording's rules, held as the monkey held them (the canvas they read).
  void HoldMonkeyRules(const eng::Canvas& canvas);
  bool OnInput(uint64_t, const eng::InputEvent&) override { return false; }
  void BeginFrame(uint64_t frame, float* delta) override;
  void EndFrame(uint64_t frame) override;
  // Runs to the end (headless when host is null, else presenting each frame); prints the
  // result line. Exit code: 0, or 1 when a check differed.
  int Run(eng::FrameHost* host);

 private:
  void BeforeFrame(uint64_t frame);
  void Broken(const std::string& what, int64_t event);

  const ReplayFile& replay_;
  eng::App& app_;
  bool check_;
  size_t next_ = 0;
  std::string divergence_;
  ShownProfile profile_;  // the recorded profile as of the last keys line
  std::unique_ptr<MonkeyRules> rules_;
  const eng::Canvas* canvas_ = nullptr;
  int64_t event_ = 0;     // the monkey's event under way
  bool quiet_ = false;    // in a quiet moment
  std::string broken_;    // a monkey rule broken, as the monkey says it
};

// The device clock during a recording or a replay: the start plus the frames' fixed steps.
void AdvanceReplayClock(int64_t startTicks, uint64_t frame);

}  // namespace tt
