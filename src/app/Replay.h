#pragma once
// Replay: a run written down as the inputs that reached the game, and played back.
//
// `--record FILE` writes a text file: a header (format, version, seed, the start options,
// the settings in force, the remote values' source text and cached values, the device
// clock at start and the whole starting profile), then one line per input with the frame
// that latched it, a state check every `kCheckEvery` frames and an end line:
//
//   trinket-tray replay 1
//   version 0.4.0
//   seed 7
//   start {"window":[540,960],"notch":0,"allPacks":false,"playLevel":-1,"popup":"","clock":...}
//   settings {...}
//   remote null
//   cache null
//   profile [["Coin",0,"100"],...]
//   events
//   12 down 270 480
//   14 up 270 480
//   120 check 3f2a... screen=Loader level=0 coins=0 ...
//   3000 end 9c1b... screen=Home ...
//
// `--replay FILE` plays it back on a fresh temporary profile through the same input path at
// the same frames (headless or in a window) and prints one line with the state's hash;
// `--check` compares the recorded checks and stops at the first that differs, naming the
// frame and the field. The file is outside input: size-capped, every line bounded and
// checked, and a bad one refused with its line number.
//
// While recording or replaying the game's frames are a fixed 1/60 s and the device clock
// moves with them from the recorded start, so a window session replays headless exactly.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/InputTape.h"

namespace eng {
class App;
class FrameHost;
}

namespace tt {

struct Options;

// The game's state as a few named fields and one hash over them.
struct StateDigest {
  std::vector<std::pair<std::string, std::string>> fields;
  uint64_t hash = 0;

  static StateDigest Take();
  // Sets the hash from the fields.
  void Seal();
  // "HASH name=value ..." (values without spaces).
  std::string Format() const;
  std::string HashText() const;
  // The first field that differs from `recorded`, said plainly ("tray holds 5, recorded 4");
  // empty when they agree.
  std::string Difference(const StateDigest& recorded) const;
};

struct ReplayFile {
  static constexpr const char* kMagic = "trinket-tray replay 1";
  static constexpr size_t kMaxBytes = 64u << 20;    // a day of play is far below this
  static constexpr size_t kMaxLineBytes = 8u << 20;  // the profile line holds the snapshot
  static constexpr uint64_t kMaxFrames = 60ull * 60 * 60 * 24;  // 24 hours at 60 frames a second
  static constexpr float kMaxCoordinate = 1e6f;

  struct Event {
    enum class Kind { Input, Overlap, Check, End };
    uint64_t frame = 0;
    Kind kind = Kind::Input;
    eng::InputEvent input;
    bool overlap = false;
    StateDigest digest;  // Check, End
  };

  std::string version;
  uint64_t seed = 0;
  int windowWidth = 540, windowHeight = 960, notch = 0, playLevel = -1;
  bool allPacks = false;
  std::string popup;
  int64_t clockTicks = 0;  // the device clock at start, DateTime ticks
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
  // values, the remote values source) and freezes the device clock at the recorded start.
  static void Restore(const ReplayFile& replay, const std::filesystem::path& saveDir);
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

 private:
  void Line(const std::string& line);
  std::FILE* out_ = nullptr;
  std::filesystem::path path_;
  std::optional<bool> overlap_;
  bool failed_ = false;
};

// Plays a replay's inputs at their frames; live input is dropped.
class ReplayPlayer : public eng::InputTape {
 public:
  ReplayPlayer(const ReplayFile& replay, eng::App& app, bool check);
  bool OnInput(uint64_t, const eng::InputEvent&) override { return false; }
  void BeginFrame(uint64_t frame, float* delta) override;
  void EndFrame(uint64_t frame) override;
  // Runs to the end (headless when host is null, else presenting each frame); prints the
  // result line. Exit code: 0, or 1 when a check differed.
  int Run(eng::FrameHost* host);

 private:
  const ReplayFile& replay_;
  eng::App& app_;
  bool check_;
  size_t next_ = 0;
  std::string divergence_;
};

// The device clock during a recording or a replay: the start plus the frames' fixed steps.
void AdvanceReplayClock(int64_t startTicks, uint64_t frame);

}  // namespace tt
