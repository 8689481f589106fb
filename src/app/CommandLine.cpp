/*
 * Turns the command line into an Options struct or a one-line error. One table has a row per
 * option and feeds both the parser and the help text; a second says in which modes an option does
 * anything. Parse walks the arguments in order, lets the matching row write its value into
 * Options, and stops at the first error. Combinations are checked after that walk, when the mode
 * is known, so it does not matter whether the mode comes before or after the options it affects.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <functional>
#include <string_view>

#include "app/PlayerModel.h"
#include "engine/core/Strings.h"
#include "persistence/GameData.h"
#include "common/ScreenNames.h"

#ifndef TT_VERSION
// Fallback for a build that does not define the version: VersionLine then gives "trinket-tray
// unknown".
#define TT_VERSION "unknown"
#endif

namespace tt {
namespace {

// One row of the option table. The parser matches name or alias, uses arg to decide whether a
// value is needed, and calls apply; Usage prints name, arg and help.
struct Spec {
  const char* name;
  const char* arg;  // null: a flag without a value
  const char* help;
  // Writes straight into Options and may do so before its range test fails, so after an error the
  // options are not meaningful. Flags return the true they have just assigned, hence never fail.
  std::function<bool(Options&, std::string_view)> apply;  // false: bad value
  bool mode = false;  // a mode of its own: at most one per run
  const char* alias = nullptr;
};

// Succeeds only if the number uses up the whole text: "12" passes, while "12x", " 12", "+12" and
// "" fail. A minus sign is refused for unsigned types, and a number too large for T fails too. On
// those failures out keeps its value; range limits are left to the caller.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// The rows appear in the help text in this order. The vector is built once and stays unchanged, so
// Parse can hold pointers to its rows and compare modes by address.
const std::vector<Spec>& Specs() {
  static const std::vector<Spec> specs = {
      {"--help", nullptr, "show this help and exit (also -h)", [](Options& o, std::string_view) { return o.help = true; },
       false, "-h"},
      {"--version", nullptr, "print the version and exit", [](Options& o, std::string_view) { return o.version = true; }},
      {"--headless", nullptr, "run without a window, GPU or sound device",
       [](Options& o, std::string_view) { return o.headless = true; }},
      {"--frames", "N", "stop after N frames",
       [](Options& o, std::string_view v) { return ParseNumber(v, o.frames) && o.frames >= 0; }},
      {"--seed", "S", "seed the random source, so a run repeats",
       [](Options& o, std::string_view v) {
         // Parsed into a plain integer first because o.seed is an optional: it stays absent unless
         // the text is a valid number.
         uint64_t s = 0;
         if (!ParseNumber(v, s)) return false;
         o.seed = s;
         return true;
       }},
      {"--save-dir", "DIR", "keep the profile and saves in DIR",
       [](Options& o, std::string_view v) { return !(o.saveDir = std::string(v)).empty(); }},
      {"--settings", "FILE", "read settings from FILE instead of config/settings.json",
       [](Options& o, std::string_view v) { return !(o.settingsFile = std::string(v)).empty(); }},
      {"--remote-values", "FILE", "read remote values from FILE (or an http(s) URL) for this run",
       [](Options& o, std::string_view v) { return !(o.remoteValuesFile = std::string(v)).empty(); }},
      {"--window", "WxH", "window size in screen points (default 540x960)",
       [](Options& o, std::string_view v) {
         // Splits at the first 'x': for "540x960" x is 3, leaving "540" and "960". A second 'x',
         // as in "540x960x2", stays in the height and makes its parse fail; a capital X is not
         // accepted.
         const auto x = v.find('x');
         if (x == std::string_view::npos) return false;
         int w = 0, h = 0;
         if (!ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h)) return false;
         // Both limits are inclusive. Nothing is stored before this test, so width, height and the
         // flag change together.
         if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
         o.windowWidth = w;
         o.windowHeight = h;
         // Lets Gallery::Size tell an explicit 540x960 from the same default; without --window the
         // gallery uses its own size.
         o.windowGiven = true;
         return true;
       }},
      {"--notch", "PIXELS", "simulate a phone's top safe-area inset of PIXELS window pixels",
       [](Options& o, std::string_view v) { return ParseNumber(v, o.notch) && o.notch >= 0 && o.notch <= 1000; }},
      {"--screenshot", "FILE", "write the last frame to FILE (PNG); with --frames N, after N frames",
       [](Options& o, std::string_view v) { return !(o.screenshot = std::string(v)).empty(); }},
      {"--showcase", nullptr, "show the presentation scene (renderer, canvas, effects)",
       [](Options& o, std::string_view) { return o.showcase = true; }, true},
      {"--tray-demo", nullptr, "drop a heap and tap a scripted sequence into the tray (grouping, a merge, a full tray)",
       [](Options& o, std::string_view) { return o.trayDemo = true; }, true},
      {"--sandbox", "N", "play level index N on the bare board (headless: a built-in tapper plays)",
       [](Options& o, std::string_view v) {
         // Zero is a real level here; the default of -1 is what means the option is off.
         return ParseNumber(v, o.sandboxLevel) && o.sandboxLevel >= 0 && o.sandboxLevel <= GameData::kMaxLevelIndex;
       }, true},
      {"--autoplay", "N", "the built-in player plays N levels through the real screens, one line per level",
       [](Options& o, std::string_view v) {
         return ParseNumber(v, o.autoplayLevels) && o.autoplayLevels > 0 && o.autoplayLevels <= 1000000;
       }, true},
      {"--skill", "NAME", "the built-in player's skill: casual, regular or expert (default: expert)",
       [](Options& o, std::string_view v) { return PlayerModel::Find(o.skill = std::string(v)) != nullptr; }},
      {"--gallery", "DIR", "write one PNG per screen and popup, staged, at 1080x1920 (or --window) into DIR (needs a window)",
       [](Options& o, std::string_view v) { return !(o.galleryDir = std::string(v)).empty(); }, true},
      {"--sound-log", "FILE", "append one line per sound effect played (time, name, volume) to FILE",
       [](Options& o, std::string_view v) { return !(o.soundLog = std::string(v)).empty(); }},
      {"--fps", nullptr, "show a small frame-time overlay (ms and fps) in the window's corner",
       [](Options& o, std::string_view) { return o.showFps = true; }},
      {"--frame-log", "FILE", "write one line per window frame (frame number, frame ms) to FILE",
       [](Options& o, std::string_view v) { return !(o.frameLog = std::string(v)).empty(); }},
      {"--layout-file", "FILE", "keep FILE up to date with the buttons and toys on screen and where they are (JSON, window pixels)",
       [](Options& o, std::string_view v) { return !(o.layoutFile = std::string(v)).empty(); }},
      {"--events", "FILE", "print a summary of an analytics event log and exit",
       [](Options& o, std::string_view v) { return !(o.eventsFile = std::string(v)).empty(); }, true},
      {"--popup", "NAME", "open popup NAME (\"Shop\", \"OpenChest\", ...) over the home screen once it shows",
       [](Options& o, std::string_view v) {
         o.popup = std::string(v);
         // Compares the text exactly, including case, with the names in ScreenNames::Popups; Parse
         // lists the same names when this returns false.
         return std::any_of(std::begin(ScreenNames::Popups), std::end(ScreenNames::Popups),
                            [&](const char* name) { return v == name; });
       }},
      {"--time-to-home", nullptr, "print the seconds from process start to the home screen's first drawn frame, then exit",
       [](Options& o, std::string_view) { return o.timeToHome = true; }},
      {"--play-level", "N", "start level index N from home once it shows (0: the guided level; writes the profile)",
       [](Options& o, std::string_view v) {
         return ParseNumber(v, o.playLevel) && o.playLevel >= 0 && o.playLevel <= GameData::kMaxLevelIndex;
       }},
      {"--print-profile", nullptr, "print the profile in --save-dir DIR as one JSON line (read-only) and exit",
       [](Options& o, std::string_view) { return o.printProfile = true; }, true},
      {"--kill-at-write", "N", "test: end with SIGKILL just before the N-th profile write (kill-safety checks)",
       [](Options& o, std::string_view v) { return ParseNumber(v, o.killAtWrite) && o.killAtWrite > 0; }},
      {"--monkey", "N", "N random taps, drags, buttons, back keys and background switches, headless, checking the game's rules after each",
       [](Options& o, std::string_view v) {
         // The monkey run turns headless on by itself, so --headless need not be given with it.
         o.headless = true;
         return ParseNumber(v, o.monkeyEvents) && o.monkeyEvents > 0 && o.monkeyEvents <= 100000000;
       }, true},
      {"--verbose", nullptr, "log info lines to stderr too (loading, settings, services), not only warnings",
       [](Options& o, std::string_view) { return o.verbose = true; }},
      {"--memory-report", nullptr, "at exit, print the heap's and the resident set's peaks (one line on stdout)",
       [](Options& o, std::string_view) { return o.memoryReport = true; }},
      {"--physics-helpers", "N", "threads that share each physics step's contact tests (default: none in a window, up to 3 headless; the play is the same)",
       [](Options& o, std::string_view v) { return ParseNumber(v, o.physicsHelpers) && o.physicsHelpers >= 0 && o.physicsHelpers <= 64; }},
      {"--record", "FILE", "write every input that reaches the game to FILE, with state checks, to replay the run",
       [](Options& o, std::string_view v) { return !(o.recordFile = std::string(v)).empty(); }},
      {"--replay", "FILE", "play a recorded run back (a window, or --headless) and print its state's hash",
       [](Options& o, std::string_view v) { return !(o.replayFile = std::string(v)).empty(); }, true},
      {"--check", nullptr, "with --replay: compare the recorded checks; exit 1 at the first frame that differs",
       [](Options& o, std::string_view) { return o.replayCheck = true; }},
      {"--all-packs", nullptr, "unlock every object pack in the profile at start (writes the profile: use a scratch --save-dir)",
       [](Options& o, std::string_view) { return o.allPacks = true; }},
  };
  return specs;
}

// Where an option has an effect, by mode ("" is the game itself, no mode given). An option
// given with a mode it does nothing for is refused, as a bad value is, rather than ignored.
// An option not listed here works in every mode but --events and --print-profile, which
// read a file and exit.
struct Reach {
  // Must be spelled exactly as in the option table: a name that matches no row there is not
  // reported, and the option it was meant for is treated as unlisted.
  const char* option;
  // An empty list means the option is accepted in any mode; that differs from a list holding "",
  // which accepts a run with no mode given.
  std::vector<std::string_view> modes;
};
// Modes need no rows of their own, since Parse skips them when it asks NoEffect. An option's row
// has to be extended when a new mode supports it.
const std::vector<Reach>& Reaches() {
  // The staged scenes and the recorded runs that draw frames of their own.
  static const std::vector<Reach> reaches = {
      {"--help", {}},  // anywhere: help and version print and exit before anything runs
      {"--version", {}},
      {"--save-dir", {"", "--showcase", "--sandbox", "--tray-demo", "--autoplay", "--gallery", "--print-profile", "--monkey"}},
      {"--skill", {"--autoplay"}},
      {"--popup", {"", "--monkey"}},
      {"--play-level", {"", "--autoplay", "--monkey"}},
      {"--time-to-home", {""}},
      {"--frames", {"", "--showcase", "--sandbox", "--tray-demo"}},
      {"--screenshot", {"", "--showcase", "--sandbox", "--tray-demo", "--replay"}},
      {"--fps", {"", "--showcase", "--sandbox", "--tray-demo", "--autoplay", "--replay"}},
      {"--frame-log", {"", "--showcase", "--sandbox", "--tray-demo", "--autoplay", "--replay"}},
      // A replay takes these from its recording.
      {"--seed", {"", "--showcase", "--sandbox", "--tray-demo", "--autoplay", "--gallery", "--monkey"}},
      {"--window", {"", "--showcase", "--sandbox", "--tray-demo", "--autoplay", "--gallery", "--monkey"}},
      {"--notch", {"", "--showcase", "--sandbox", "--tray-demo", "--autoplay", "--gallery", "--monkey"}},
      {"--all-packs", {"", "--showcase", "--sandbox", "--tray-demo", "--autoplay", "--gallery", "--monkey"}},
      {"--layout-file", {"", "--showcase", "--sandbox", "--tray-demo", "--autoplay", "--monkey", "--replay"}},
  };
  return reaches;
}

// The refusal for an option that does nothing in `mode`; empty when it has an effect.
std::string NoEffect(std::string_view option, std::string_view mode) {
  for (const Reach& r : Reaches()) {
    if (option != r.option) continue;
    // Returns before the test at the end, so --help and --version are accepted even with --events
    // and --print-profile.
    if (r.modes.empty()) return {};
    for (std::string_view m : r.modes)
      if (m == mode) return {};
    // A mode was given but is not in the row: --popup with --autoplay gives "option --popup has no
    // effect with --autoplay".
    if (!mode.empty()) return eng::Concat("option ", option, " has no effect with ", mode);
    std::string need;
    // Reached only when no mode was given and the row lacks "", so each name joined here is a real
    // mode. For --skill the result is "option --skill has no effect without --autoplay".
    for (size_t i = 0; i < r.modes.size(); ++i) need += eng::Concat(i ? " or " : "", r.modes[i]);
    return eng::Concat("option ", option, " has no effect without ", need);
  }
  // Unlisted options, such as --verbose, are refused with these two modes. That is why --save-dir
  // has a row naming --print-profile, which cannot run without it.
  if (mode == "--events" || mode == "--print-profile") return eng::Concat("option ", option, " has no effect with ", mode);
  return {};
}

}  // namespace

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 to skip the program's name; with no further arguments the list is empty and the
  // defaults come back without an error.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
  Result r;
  const Spec* mode = nullptr;  // the first mode given
  // Holds an entry for each occurrence, in command-line order. A plain option may be repeated: it
  // is applied again and the later value wins.
  std::vector<const Spec*> given;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Accepts "--name=value", cut at the first '=', so "--save-dir=a=b" gives "a=b". The rfind
    // test means "starts with --"; a short form such as "-h=1" is left whole and ends up unknown.
    // "--frames=" yields an empty value, not a missing one, and so does not take the next
    // argument.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const Spec* spec = nullptr;
    // The alias is tested for null first because comparing a string with a null pointer is
    // undefined.
    for (const auto& s : Specs())
      if (name == s.name || (s.alias && name == s.alias)) spec = &s;
    if (!spec) {
      r.error = eng::Concat("unknown option ", eng::Quoted(args[i]), " (see --help)");
      return r;
    }
    // From here on an alias goes by its full name, so messages say --help where -h was typed.
    name = spec->name;
    if (spec->arg && !value) {
      if (i + 1 >= args.size()) {
        r.error = eng::Concat("option ", name, " needs a value ", spec->arg);
        return r;
      }
      // Advances i so the value is not read as an option itself. It is taken as it stands, even
      // with leading dashes: "--frames -5" reaches the range test and is refused there.
      value = args[++i];
    }
    // Only the "=" form can get here, for example "--headless=1".
    if (!spec->arg && value) {
      r.error = eng::Concat("option ", name, " takes no value");
      return r;
    }
    // Compares row addresses, so giving the same mode twice is allowed while two different ones
    // are refused.
    if (spec->mode && mode && mode != spec) {
      r.error = eng::Concat("options ", mode->name, " and ", name, " cannot be used together");
      return r;
    }
    if (spec->mode) mode = spec;
    given.push_back(spec);
    // The string made by value_or lasts only until this call ends, so apply must copy any text it
    // keeps, as the rows do with std::string(v). A flag receives an empty text and ignores it.
    if (!spec->apply(r.options, value.value_or(""))) {
      r.error = eng::Concat("bad value ", eng::Quoted(value.value_or("")), " for ", name);
      // Replaces the general message with one that lists the valid names; for --sandbox the range
      // is appended instead.
      if (std::string_view(name) == "--popup") {
        r.error = eng::Concat("no popup named ", eng::Quoted(value.value_or("")), " for --popup (");
        for (size_t n = 0; n < std::size(ScreenNames::Popups); ++n) r.error += eng::Concat(n ? ", " : "", ScreenNames::Popups[n]);
        r.error += ")";
      }
      if (std::string_view(name) == "--sandbox")
        r.error += eng::Concat(" (level indexes run from 0 to ", GameData::kMaxLevelIndex, ")");
      return r;
    }
  }
  // These checks do not return at once, so if several fail the last message is the one reported:
  // "--print-profile --check" alone complains about the missing --replay.
  if (r.options.printProfile && r.options.saveDir.empty()) r.error = "option --print-profile needs --save-dir DIR";
  if (r.options.replayCheck && r.options.replayFile.empty()) r.error = "option --check needs --replay FILE";
  // A recording is of the game itself; the staged modes run scenes of their own.
  if (!r.options.recordFile.empty() && (r.options.showcase || r.options.sandboxLevel >= 0 || r.options.trayDemo ||
                                        !r.options.galleryDir.empty() || !r.options.replayFile.empty()))
    r.error = "option --record goes with a game run (a window, --headless, --autoplay or --monkey) only";
  // Must come before the loop below, which assigns r.error on each pass and would wipe an earlier
  // message.
  if (!r.error.empty()) return r;
  for (const Spec* spec : given) {
    if (spec->mode) continue;
    // An empty result leaves r.error empty and the loop goes on; the first option without effect,
    // in command-line order, is the one named.
    if (r.error = NoEffect(spec->name, mode ? mode->name : ""); !r.error.empty()) return r;
  }
  // Headless without a screenshot draws no window: nothing to overlay or time.
  if (r.options.headless && r.options.screenshot.empty() && (r.options.showFps || !r.options.frameLog.empty()))
    r.error = eng::Concat("option ", r.options.showFps ? "--fps" : "--frame-log",
                          " has no effect with --headless unless --screenshot draws frames");
  return r;
}

std::string CommandLine::VersionLine() { return eng::Concat("trinket-tray ", TT_VERSION); }

// Builds the help text from the option table, one line per row, so a new row shows up without
// further work.
std::string CommandLine::Usage() {
  std::string out = "usage: trinket-tray [options]\n";
  for (const auto& s : Specs()) {
    std::string left = std::string("  ") + s.name + (s.arg ? std::string(" ") + s.arg : "");
    // Pads the left column to 24 characters: "  --seed S" is 10 long and gets 14 spaces. Longer
    // entries are not cut, and nothing else separates them from the help text, so name and
    // argument together should stay short.
    if (left.size() < 24) left.resize(24, ' ');
    out += left + s.help + "\n";
  }
  return out;
}

}  // namespace tt
