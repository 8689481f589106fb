/*
 * Writes a run down as its start state plus events tied to frame numbers, and drives the game from
 * such a list again. ReplayStart::Capture gathers the header and the clock's start into a shared
 * StartState, so it must run before ReplayRecorder::Open writes them; Restore puts the same state
 * back before a ReplayPlayer runs. Recorder and player both fix the step and set the device clock
 * in BeginFrame, which leaves the frame number as the one measure of time. StateDigest boils the
 * game down to named fields, written by the recorder and compared by the player.
 */
#include "app/Replay.h"

#include <unistd.h>

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/CommandLine.h"
#include "app/MonkeyChecks.h"
#include "app/MonkeyRules.h"
#include "analytics/GameEventLog.h"
#include "board/BoxManager.h"
#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameLogicController.h"
#include "engine/core/App.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/FloatChars.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Strings.h"
#include "engine/core/Transform.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "platform/RemoteConfigFetcher.h"
#include "platform/RemoteConfigService.h"
#include "screens/GameState.h"
#include "screens/StateManager.h"
#include "services/DeviceClock.h"

namespace tt {
namespace {

using Json = nlohmann::ordered_json;
using Kind = eng::InputEvent::Kind;
constexpr auto Fnv = &StateDigest::Fnv;
constexpr auto Hex = &StateDigest::Hex;
constexpr uint64_t kFnvStart = StateDigest::kFnvStart;
namespace fs = std::filesystem;

constexpr size_t kMaxRemoteBytes = ReplayFile::kMaxRemoteBytes;
constexpr size_t kShownValueBytes = 64;   // a longer profile value is shown by its size and hash
constexpr size_t kProfileKeysNamed = 3;   // a difference names this many keys at most


// Nine significant digits tell any two different finite floats apart, so even the smallest move of
// an object changes its text and with it the digest.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}


// 1820 -> "1,820"
std::string Grouped(uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in 1820 that is at i
    // = 1 with three left. The test on i keeps 182 from starting with a comma.
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// No spaces in a value: the check line is split at them.
std::string Word(std::string text) {
  for (char& c : text)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
  // An empty value becomes "-", so each name on the check line has something after its "=": an
  // empty tray gives trayKinds=-.
  return text.empty() ? "-" : text;
}

const char* KindWord(Kind k) {
  switch (k) {
    case Kind::PointerDown: return "down";
    case Kind::PointerMove: return "move";
    case Kind::PointerUp: return "up";
    case Kind::Back: return "back";
    case Kind::Background: return "background";
    case Kind::Foreground: return "foreground";
    case Kind::ScreenSize: return "size";
  }
  return "?";
}

// One per process, reached through Start(). Capture fills all of it; Restore sets the clock and
// the flag and leaves header and profile empty, as a replay writes no file of its own.
struct StartState {
  std::string header;  // the header lines, each ending in a newline, up to "events"
  int64_t clockTicks = 0;
  bool active = false;  // the device clock follows the frames
  ShownProfile profile;  // as the header holds it
};

// The play-time report keeps wall-clock stamps of its own: analytics, not game state.
bool InState(std::string_view key) {
  return key != GameEventLog::kSessionDurationFlagKey && key != GameEventLog::kSessionDurationKey;
}

// The type goes in front, so a key that changes type but keeps its text still counts as changed.
// Readers split at the first colon, since the value may hold more. A value of 64 bytes stays as it
// is; one of 65 becomes its size and hash, also in the keys lines the recorder writes.
std::string Shown(int type, const std::string& value) {
  std::string v = value.size() <= kShownValueBytes
                      ? value
                      : eng::Concat("(", value.size(), " bytes, hash ", Hex(Fnv(kFnvStart, value)), ")");
  return std::to_string(type) + ":" + v;
}
StartState& Start() {
  static StartState s;
  return s;
}

}  // namespace

// Computed from the frame number each time, not added up, so rounding never piles up: frame 1 is
// 166,666 ticks and frame 3 is 500,000, where three added steps would give 499,998.
void AdvanceReplayClock(int64_t startTicks, uint64_t frame) {
  // Exact in ticks: frame * 10^7 / 60, rounded down.
  const int64_t ticks = static_cast<int64_t>((frame * static_cast<uint64_t>(DateTime::kTicksPerSecond)) / 60u);
  DeviceClock::Freeze(DateTime(startTicks + ticks));
}

// ---- state digest

StateDigest StateDigest::Take() {
  // The order of the add calls matters: Difference names the first field that disagrees, so a
  // wrong screen is reported before the board poses that follow from it.
  StateDigest d;
  auto add = [&](const char* name, std::string value) { d.fields.emplace_back(name, Word(std::move(value))); };
  add("screen", Screens());
  add("level", std::to_string(GameData::GetCurrentLevel()));
  add("coins", std::to_string(GameData::GetGem()));
  add("starChest", std::to_string(GameData::GetStarChestProgress()));
  add("levelFails", std::to_string(GameData::GetLevelFailCount()));
  add("snapshot", GameData::HasSaveGame() ? "saved" : "none");
  add("boosters", eng::Concat(GameData::GetHint(), ",", GameData::GetFreeze(), ",", GameData::GetMagnet(), ",",
                              GameData::GetTimeBooster()));
  std::string tray;
  size_t trayCount = 0;
  // Without a box the count is 0 and the kinds stay empty. The kinds are listed in tray order, so
  // the same objects in other slots make a different field.
  if (const BoxManager* box = BoxManager::I()) {
    trayCount = box->Blocks().size();
    for (const DragableObject* o : box->Blocks()) {
      if (!tray.empty()) tray += ',';
      tray += std::to_string(o->Index());
    }
  }
  add("tray", std::to_string(trayCount));
  add("trayKinds", tray);
  size_t boardCount = 0;
  uint64_t boardHash = kFnvStart;
  if (const GameLogicController* board = GameLogicController::I()) {
    boardCount = board->DragableObjects().size();
    // The hash is chained, so it depends on the order of the objects as well as on their index and
    // position. Rotation is not part of it.
    for (const DragableObject* o : board->DragableObjects()) {
      const glm::vec3 p = o->transform().position();
      boardHash = Fnv(boardHash, eng::Concat(o->Index(), ":", Num(p.x), ",", Num(p.y), ",", Num(p.z), ";"));
    }
  }
  add("board", std::to_string(boardCount));
  add("boardPoses", Hex(boardHash));
  std::string clock = "-";
  if (const ClockController* c = ClockController::I()) clock = Num(c->RemainTime());
  add("clock", clock);
  // Leaves out the same keys as ShowProfile, so a differing hash can be explained by the keys
  // ProfileDifference names. The type is hashed along with the value, as Shown keeps it too.
  uint64_t profile = kFnvStart;
  for (const eng::Prefs::Entry& e : eng::Prefs::Entries()) {
    if (!InState(e.key)) continue;
    profile = Fnv(profile, e.key);
    profile = Fnv(profile, std::to_string(static_cast<int>(e.type)));
    profile = Fnv(profile, e.value);
  }
  add("profile", Hex(profile));
  // Must follow the last add: a field added later would not be in the hash.
  d.Seal();
  return d;
}

std::string StateDigest::Screens() {
  std::string screen = "none";
  if (const StateManager* sm = StateManager::I()) {
    screen = sm->CurrentStateName();
    for (const GameState* p : sm->showingPopups()) screen += "+" + p->Name();
  }
  return Word(screen);
}


// The map sorts by key whatever order the entries come in, and ProfileDifference's walk relies on
// that.
ShownProfile ShowProfile(const std::vector<eng::Prefs::Entry>& entries) {
  ShownProfile out;
  for (const eng::Prefs::Entry& e : entries)
    if (InState(e.key)) out[e.key] = Shown(static_cast<int>(e.type), e.value);
  return out;
}

std::string ProfileDifference(const ShownProfile& now, const ShownProfile& recorded) {
  // Both sorted by key: one walk finds every key that differs.
  std::vector<std::string> said;
  size_t differing = 0;
  // A null pointer stands for a key that side does not have and prints as (none); an empty value
  // prints as "" so the two cannot be confused. The type prefix is cut off.
  auto value = [](const std::string* v) {
    if (!v) return std::string("(none)");
    const std::string text = v->substr(v->find(':') + 1);
    return text.empty() ? std::string("\"\"") : text;
  };
  auto note = [&](const std::string& key, const std::string* a, const std::string* b) {
    // Keys past the limit are still counted for the closing total: with five differing keys, three
    // are named and the text ends in "(and 2 more)".
    if (++differing > kProfileKeysNamed) return;
    said.push_back(eng::Concat(said.empty() ? "profile key " : "key ", eng::Quoted(key), " is ", value(a), ", recorded ", value(b)));
  };
  auto a = now.begin(), b = recorded.begin();
  while (a != now.end() || b != recorded.end()) {
    // The smaller key is the one the other side lacks. With A and C now and B and C recorded, A is
    // noted as recorded (none), B as now (none), and then the two C values are compared. The end
    // tests come first so that no end iterator is read.
    if (b == recorded.end() || (a != now.end() && a->first < b->first)) {
      note(a->first, &a->second, nullptr);
      ++a;
    } else if (a == now.end() || b->first < a->first) {
      note(b->first, nullptr, &b->second);
      ++b;
    } else {
      if (a->second != b->second) note(a->first, &a->second, &b->second);
      ++a;
      ++b;
    }
  }
  std::string out;
  for (const std::string& s : said) out += (out.empty() ? "" : "; ") + s;
  if (differing > kProfileKeysNamed) out += eng::Concat(" (and ", differing - kProfileKeysNamed, " more)");
  return out;
}



// Walks the recorded fields in order and returns at the first mismatch. The profile's keys are
// read from the live store, not from this digest, so call it right after Take, before the store
// changes again.
std::string StateDigest::Difference(const StateDigest& recorded, const ShownProfile* recordedProfile) const {
  auto field = [](const StateDigest& d, const std::string& key) {
    for (const auto& [k, v] : d.fields)
      if (k == key) return v;
    return std::string("(none)");
  };
  // The profile by its keys when the recording says what they were, else by its hash.
  auto profile = [&](const std::string& now, const std::string& was) {
    std::string keys = recordedProfile ? ProfileDifference(ShowProfile(eng::Prefs::Entries()), *recordedProfile) : "";
    // The hashes stand in when no recorded profile was given, or when the key comparison finds
    // nothing to name.
    return keys.empty() ? eng::Concat("profile differs (", now, ", recorded ", was, ")") : keys;
  };
  for (const auto& [k, v] : recorded.fields) {
    const std::string now = field(*this, k);
    if (now == v) continue;
    std::string said;
    if (k == "tray") said = eng::Concat("tray holds ", now, ", recorded ", v);
    else if (k == "board") said = eng::Concat("board holds ", now, " objects, recorded ", v);
    else if (k == "screen") said = eng::Concat("screen is ", now, ", recorded ", v);
    else if (k == "boardPoses") said = eng::Concat("board objects lie elsewhere (", now, ", recorded ", v, ")");
    else if (k == "profile") return profile(now, v);
    else if (k == "trayKinds") said = eng::Concat("tray kinds ", now, ", recorded ", v);
    else said = eng::Concat(k, " ", now, ", recorded ", v);
    // A field such as the coins lives in the profile too: its keys say where.
    if (const std::string p = field(recorded, "profile"), q = field(*this, "profile"); p != q)
      said += "; " + profile(q, p);
    return said;
  }
  // Reached when every recorded field agrees. A field that exists on this side alone still shows
  // up here, through the hash.
  if (hash != recorded.hash) return eng::Concat("hash ", Hex(hash), ", recorded ", Hex(recorded.hash));
  return {};
}

// ---- the start of a run

void ReplayStart::Capture(const Options& options) {
  StartState& s = Start();
  // The clock is read once and then frozen at frame 0, so the rest of start-up sees one fixed
  // time. Restore freezes it at the same point.
  s.clockTicks = DeviceClock::Now().ticks();
  s.active = true;
  AdvanceReplayClock(s.clockTicks, 0);
  // The outer braces become a JSON object because each inner pair begins with a string; the
  // window's pair holds two numbers and so stays an array.
  Json start = {{"window", {options.windowWidth, options.windowHeight}},
                {"notch", options.notch},
                {"allPacks", options.allPacks},
                {"playLevel", options.playLevel},
                {"popup", options.popup},
                {"clock", s.clockTicks},
                {"monkey", options.monkeyEvents}};
  Json settings = Json::object();
  // Each value keeps its JSON type, because Restore picks the setter by that type alone.
  for (const auto& k : eng::Settings::Declared()) {
    const std::string key(k.name);
    switch (k.type) {
      case eng::Settings::Type::String: settings[key] = eng::Settings::GetString(key); break;
      case eng::Settings::Type::Bool: settings[key] = eng::Settings::GetBool(key); break;
      case eng::Settings::Type::Number: settings[key] = eng::Settings::GetNumber(key); break;
    }
  }
  Json remote = nullptr, cache = nullptr;
  const std::string source = eng::Settings::GetString(eng::Settings::kRemoteValuesSource);
  // Only a source that is a file has its text put into the recording. For any other kind remote
  // stays null and the header line reads "remote null".
  if (!source.empty() && RemoteConfigFetcher::KindOf(source) == RemoteConfigFetcher::Kind::File)
    if (auto text = eng::AtomicFile::Read(source, kMaxRemoteBytes)) {
      remote = *text;
      // The text travels in the file; the folder it came from is this machine's business.
      settings[eng::Settings::kRemoteValuesSource] = fs::path(source).filename().string();
    }
  if (auto text = eng::AtomicFile::Read(RemoteConfigService::CacheFile(), kMaxRemoteBytes)) cache = *text;
  Json profile = Json::array();
  // One reading serves both the header and s.profile, so the recorder's first keys line is
  // measured against exactly what the header holds.
  const auto entries = eng::Prefs::Entries();
  for (const eng::Prefs::Entry& e : entries) profile.push_back({e.key, static_cast<int>(e.type), e.value});
  s.profile = ShowProfile(entries);
  // VersionLine has to begin with the program's name and a space, the 13 characters cut off here.
  // Profile values may hold any bytes, and dump throws on invalid UTF-8 unless told to replace it.
  // Line breaks inside values come out escaped, so each part keeps to its own line.
  s.header = eng::Concat(ReplayFile::kMagic, "\n", "version ", CommandLine::VersionLine().substr(std::strlen("trinket-tray ")),
                         "\n", "seed ", eng::Random::seed(), "\n", "start ", start.dump(), "\n", "settings ",
                         settings.dump(), "\n", "remote ", remote.dump(), "\n", "cache ", cache.dump(), "\n", "profile ",
                         profile.dump(-1, ' ', false, Json::error_handler_t::replace), "\n", "events\n");
}

// Empty until Capture has run.
const std::string& ReplayStart::header() { return Start().header; }

void ReplayStart::Restore(const ReplayFile& r) {
  // The JSON type decides the setter, mirroring the switch in Capture; whole and fractional
  // numbers both go through double.
  for (const auto& [key, value] : r.settings.items()) {
    if (value.is_string()) eng::Settings::SetString(key, value.get<std::string>());
    else if (value.is_boolean()) eng::Settings::SetBool(key, value.get<bool>());
    else eng::Settings::SetNumber(key, value.get<double>());
  }
  // The recorded source stays named (a fetch is asked for as it was) but is never reached:
  // every fetch waits for the answer the recording holds.
  RemoteConfigService::HoldFetches(true);
  if (r.remoteCache) eng::AtomicFile::Write(RemoteConfigService::CacheFile(), *r.remoteCache);
  // Clears the store first, so a key the recording did not have cannot survive into the replay.
  eng::Prefs::DeleteAll();
  for (const Json& e : r.profile) {
    const std::string key = e[0].get<std::string>(), value = e[2].get<std::string>();
    // The numbers are the entry types as Capture cast them: 0 int, 1 float, the rest string. stoi
    // and stof throw on text that is not a number, so the values have to be valid by the time they
    // get here.
    switch (e[1].get<int>()) {
      case 0: eng::Prefs::SetInt(key, std::stoi(value)); break;
      case 1: eng::Prefs::SetFloat(key, value == "nan" ? std::nanf("") : std::stof(value)); break;
      default: eng::Prefs::SetString(key, value); break;
    }
  }
  Start().clockTicks = r.clockTicks;
  Start().active = true;
  AdvanceReplayClock(r.clockTicks, 0);
}

// ---- recording

double ToCanvasPoints(float pixels) {
  // Widened to double before dividing, because a float quotient would lose digits the way back
  // needs. At a scale of 0.5, pixel 270 becomes point 540.
  return static_cast<double>(pixels) / static_cast<double>(eng::Canvas::ExpandScale(eng::Input::ScreenSize()));
}

// Takes the screen size at the moment of the call, as ToCanvasPoints does: the two undo each other
// only while that size stays the same.
float FromCanvasPoints(double points) {
  // Within an ulp of a double of the pixels: rounds back to them exactly.
  return static_cast<float>(points * static_cast<double>(eng::Canvas::ExpandScale(eng::Input::ScreenSize())));
}

namespace {
// The canvas points of `pixels` in the fewest digits that read back as those pixels (17
// always do).
std::string PointsText(float pixels) {
  const double points = ToCanvasPoints(pixels);
  char buf[40];
  // Tries nine digits first and adds one until the text reads back as the same pixel. Whole points
  // stay short, since %g drops trailing zeros: 540 is written "540".
  for (int digits = 9; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, points);
    double back = 0;
    eng::FromChars(buf, buf + std::strlen(buf), back);
    if (FromCanvasPoints(back) == pixels) break;
  }
  return buf;
}
}  // namespace

bool ReplayRecorder::Open(const fs::path& file, std::string* error) {
  // Opened without blocking: a FIFO nobody reads is refused at once, not waited on for ever.
  std::string why;
  const int fd = eng::AtomicFile::OpenForWriting(file, /*append=*/false, /*followLinks=*/true, &why);
  out_ = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (!out_) {
    // Two failures meet here. If the open failed, why is already filled in. If fdopen failed, no
    // FILE owns the descriptor, so it is closed by hand, after errno is read because close may
    // change it.
    if (fd >= 0) {
      why = std::strerror(errno);
      ::close(fd);
    }
    *error = eng::Concat("cannot write the replay ", eng::Quoted(file.string()), ": ", why);
    return false;
  }
  path_ = file;
  // The header already holds this profile, so the first keys line needs only what changed since
  // the start.
  profile_ = Start().profile;
  std::fputs(ReplayStart::header().c_str(), out_);
  // A fetch's answer is input from outside: the replay is handed it at the same frame.
  RemoteConfigService::SetAnswerObserver([this](const RemoteConfigService::Answer& a) {
    // Answers are written only while this recorder is the current tape. The observer holds a bare
    // this, which is why Finish and the destructor take it away again.
    if (eng::InputTape::Current() != this) return;
    const eng::App* app = eng::App::Current();
    const std::string& text = a.result.ok() ? a.text : a.result.error;
    // A failed fetch is written with its error in place of the text. Dumping it as a JSON string
    // keeps an answer of several lines on one line of the file.
    Line(eng::Concat(app ? app->frame() : 0, " remote ", a.result.ok() ? "ok " : "failed ",
                     Json(text).dump(-1, ' ', false, Json::error_handler_t::replace)));
  });
  return true;
}

// Covers a recorder that never reached Finish: the file is closed without an end line. After
// Finish out_ is null, and the observer is left alone.
ReplayRecorder::~ReplayRecorder() {
  if (eng::InputTape::Current() == this) eng::InputTape::Set(nullptr);
  if (out_) {
    RemoteConfigService::SetAnswerObserver(nullptr);
    std::fclose(out_);
  }
}

void ReplayRecorder::Line(const std::string& line) {
  if (!out_) return;
  // A failed write does not stop the run; it is remembered and reported once by Finish.
  if (std::fputs(line.c_str(), out_) < 0 || std::fputc('\n', out_) < 0) failed_ = true;
}

// Finds the recorder through the current tape. The cast gives null for a player or for no tape at
// all, so callers may mark without asking whether a recording runs.
void ReplayRecorder::Mark(const std::string& what) {
  auto* recorder = dynamic_cast<ReplayRecorder*>(eng::InputTape::Current());
  const eng::App* app = eng::App::Current();
  if (recorder && app) recorder->Line(eng::Concat(app->inputFrame(), " ", what));
}

bool ReplayRecorder::OnInput(uint64_t frame, const eng::InputEvent& e) {
  switch (e.kind) {
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
      Line(eng::Concat(frame, " ", KindWord(e.kind), " ", PointsText(e.at.x), " ", PointsText(e.at.y)));
      break;
    case Kind::ScreenSize: Line(eng::Concat(frame, " size ", e.size.x, " ", e.size.y)); break;
    // The remaining kinds carry no data beyond their name.
    default: Line(eng::Concat(frame, " ", KindWord(e.kind))); break;
  }
  // True lets the input through to the game; the player's OnInput returns false to drop live
  // input.
  return true;
}

void ReplayRecorder::BeginFrame(uint64_t frame, float* delta) {
  // The game's time is frames, never the window's clock: the replay then needs no deltas.
  *delta = eng::App::kFixedStep;
  AdvanceReplayClock(Start().clockTicks, frame);
  // overlap_ starts empty, so the first frame writes a line whatever the setting is; after that
  // only a change does. The player depends on that first line, as Run starts with the overlap off.
  if (const eng::App* app = eng::App::Current(); app && (!overlap_ || *overlap_ != app->overlapPhysics())) {
    overlap_ = app->overlapPhysics();
    Line(eng::Concat(frame, " overlap ", *overlap_ ? 1 : 0));
  }
}

void ReplayRecorder::EndFrame(uint64_t frame) {
  // Every screen the run passes through, however briefly.
  if (std::string screens = StateDigest::Screens(); screens != screens_) {
    screens_ = std::move(screens);
    Line(eng::Concat(frame, " screen ", screens_));
  }
  // Frames count from 0, so the checks fall after frames 119, 239 and so on, each closing a full
  // 120 frames.
  if ((frame + 1) % kCheckEvery == 0) {
    // The entries changed since the last check, so a replay that differs can name them.
    ShownProfile now = ShowProfile(eng::Prefs::Entries());
    Json keys = Json::object();
    for (const auto& [key, value] : now)
      if (auto it = profile_.find(key); it == profile_.end() || it->second != value) {
        // Splits the shown form at its first colon: "0:120" becomes [0,"120"].
        const size_t colon = value.find(':');
        keys[key] = Json::array({std::stoi(value.substr(0, colon)), value.substr(colon + 1)});
      }
    // A key that has gone is written as null, which makes the player erase it.
    for (const auto& [key, value] : profile_)
      if (!now.count(key)) keys[key] = nullptr;
    // Written before the check line, because the player must have brought its recorded profile up
    // to date when it compares that check.
    if (!keys.empty()) Line(eng::Concat(frame, " keys ", keys.dump(-1, ' ', false, Json::error_handler_t::replace)));
    profile_ = std::move(now);
    Line(eng::Concat(frame, " check ", StateDigest::Take().Format()));
    // Flushing at each check means a killed process loses little more than the last two seconds of
    // play.
    if (out_) std::fflush(out_);
  }
}

void ReplayRecorder::Finish(const eng::App& app) {
  if (!out_) return;
  // The tape and the observer are detached first, so nothing can be written after the end line.
  if (eng::InputTape::Current() == this) eng::InputTape::Set(nullptr);
  RemoteConfigService::SetAnswerObserver(nullptr);
  Line(eng::Concat(app.frame(), " end ", StateDigest::Take().Format()));
  // Buffered output may fail only when it is flushed, so the result of closing counts as well.
  if (std::fclose(out_) != 0) failed_ = true;
  // Makes a second call return at once and the destructor skip the file.
  out_ = nullptr;
  if (failed_) std::fprintf(stderr, "trinket-tray: the replay %s could not be written whole\n", eng::Quoted(path_.string()).c_str());
}

// ---- playing

using EventKind = ReplayFile::Event::Kind;

// The replay, the app and any canvas given later are kept by reference or pointer and must outlive
// the player. The starting profile goes through the same filter and the same Shown as live
// entries, or the two could not be compared.
ReplayPlayer::ReplayPlayer(const ReplayFile& replay, eng::App& app, bool check)
    : replay_(replay), app_(app), check_(check) {
  for (const Json& e : replay.profile) {
    const std::string key = e[0].get<std::string>();
    if (InState(key)) profile_[key] = Shown(e[1].get<int>(), e[2].get<std::string>());
  }
}

// Defined here because the header only declares MonkeyRules, and deleting it through the
// unique_ptr needs the full type.
ReplayPlayer::~ReplayPlayer() = default;

// Without monkey events rules_ stays null, and every rule check below is skipped.
void ReplayPlayer::HoldMonkeyRules(const eng::Canvas& canvas) {
  if (replay_.monkeyEvents <= 0) return;
  canvas_ = &canvas;
  rules_ = std::make_unique<MonkeyRules>(app_, canvas);
}

// Keeps the first broken rule; later ones may just follow from it. It uses rules_ unchecked, so
// call it only where rules_ is known to exist.
void ReplayPlayer::Broken(const std::string& what, int64_t event) {
  if (!broken_.empty()) return;
  broken_ = rules_->Heading(what, event, replay_.monkeyEvents, replay_.seed);
}

// What comes before frame `frame` latches its input: the monkey's marks, inputs, the
// physics overlap, fetch answers.
void ReplayPlayer::BeforeFrame(uint64_t frame) {
  // next_ is shared with EndFrame, and the two take turns along one list. Frames are matched
  // exactly, so an event not consumed in its own frame would hold up all that follow. The walk
  // also ends as soon as a rule is broken.
  while (next_ < replay_.events.size() && replay_.events[next_].frame == frame && broken_.empty()) {
    const auto& e = replay_.events[next_];
    if (e.kind == EventKind::Screen || e.kind == EventKind::Keys || e.kind == EventKind::Check ||
        e.kind == EventKind::End)
      break;
    ++next_;
    switch (e.kind) {
      case EventKind::Overlap: app_.SetOverlapPhysics(e.overlap); break;
      case EventKind::Remote: {
        RemoteConfigService::Answer a;
        a.result.status = e.ok ? RemoteConfigService::FetchResult::Status::Success
                               : RemoteConfigService::FetchResult::Status::Failure;
        (e.ok ? a.text : a.result.error) = e.text;
        // Deliver has to stay first in this condition: the answer must reach the game even without
        // --check, and a test of check_ ahead of it would skip the call.
        if (!RemoteConfigService::Deliver(a) && check_ && divergence_.empty())
          divergence_ = eng::Concat("diverges at frame ", Grouped(frame),
                                    ": the recording has a remote-values answer here, but the game asked for no fetch");
        break;
      }
      case EventKind::MonkeyEvent: event_ = e.number; break;
      case EventKind::MonkeyEventEnd:
        if (rules_)
          if (std::string broken = rules_->AfterEvent(); !broken.empty()) Broken(broken, event_);
        break;
      case EventKind::Quiet:
        if (rules_) {
          rules_->BeginQuiet();
          std::string broken;
          // The quiet moment may be over at once; if not, EndFrame asks again after each frame.
          quiet_ = !rules_->QuietOver(&broken);
          if (!broken.empty()) Broken(broken, event_);
        }
        break;
      case EventKind::Input: {
        // A copy, since the event is const. Pointer positions are turned into pixels only now,
        // because the scale depends on the screen size in force.
        eng::InputEvent input = e.input;
        if (input.kind == Kind::PointerDown || input.kind == Kind::PointerMove || input.kind == Kind::PointerUp)
          input.at = {FromCanvasPoints(e.canvas.x), FromCanvasPoints(e.canvas.y)};
        eng::InputTape::Feed(input);
        break;
      }
      default: break;
    }
  }
}

void ReplayPlayer::BeginFrame(uint64_t frame, float* delta) {
  *delta = eng::App::kFixedStep;
  // The clock moves before the events are handed over, so an answer delivered in this frame sees
  // this frame's time.
  AdvanceReplayClock(replay_.clockTicks, frame);
  BeforeFrame(frame);
}

void ReplayPlayer::EndFrame(uint64_t frame) {
  while (next_ < replay_.events.size() && replay_.events[next_].frame == frame) {
    const auto& e = replay_.events[next_];
    // Stops at the end event without consuming it; Run compares that one itself.
    if (e.kind != EventKind::Screen && e.kind != EventKind::Keys && e.kind != EventKind::Check) break;
    ++next_;
    // Applied without --check too, and before any check of the same frame, so profile_ always
    // matches the recording at this point.
    if (e.kind == EventKind::Keys) {
      for (const auto& [key, value] : e.keys)
        if (value) profile_[key] = *value;
        else profile_.erase(key);
      continue;
    }
    // After the first divergence the events are still consumed but no longer compared, so the
    // earliest one is what gets reported.
    if (!check_ || !divergence_.empty()) continue;
    std::string diff;
    if (e.kind == EventKind::Screen) {
      if (const std::string now = StateDigest::Screens(); now != e.text) diff = eng::Concat("screen is ", now, ", recorded ", e.text);
    } else {
      diff = StateDigest::Take().Difference(e.digest, &profile_);
    }
    if (!diff.empty()) divergence_ = eng::Concat("diverges at frame ", Grouped(frame), ": ", diff);
  }
  // The monkey held its rules after its frame: so does its replay.
  if (rules_ && broken_.empty()) {
    std::string broken = rules_->AfterFrame();
    // Asked only when the frame's own rules held, so one frame yields one broken rule.
    if (broken.empty() && quiet_) quiet_ = !rules_->QuietOver(&broken);
    if (!broken.empty()) Broken(broken, event_);
  }
}

int ReplayPlayer::Run(eng::FrameHost* host) {
  eng::InputTape::Set(this);
  // A known starting value; the recording's own overlap line for its first frame then sets the
  // real one.
  app_.SetOverlapPhysics(false);
  // Ends at the recorded length, at the first divergence or broken rule, or when the game or the
  // window asks to quit.
  while (app_.frame() < replay_.endFrame && divergence_.empty() && broken_.empty() && !app_.quitRequested() &&
         !(host && host->QuitRequested())) {
    app_.Frame(eng::App::kFixedStep);
    if (host) host->Present();
  }
  // The marks after the last frame (a monkey's last event's rules).
  if (divergence_.empty() && broken_.empty() && app_.frame() == replay_.endFrame) BeforeFrame(replay_.endFrame);
  eng::InputTape::Set(nullptr);
  // Taken once for both the final comparison and the printed hash.
  const StateDigest end = StateDigest::Take();
  const std::string recorded = eng::Concat("recorded with ", replay_.version, "; ");
  if (!broken_.empty()) {
    // As the monkey reported it: the rule on stdout's line, the state on stderr.
    std::printf("replay: %s%s\n", recorded.c_str(), broken_.c_str());
    std::fflush(stdout);
    if (canvas_) std::fprintf(stderr, "  state:\n%s", MonkeyChecks::Describe(*canvas_).c_str());
    return 1;
  }
  // Stopping early counts as a divergence even without --check. In that case the hash line below
  // is still printed, but the exit code is 1.
  if (divergence_.empty() && app_.frame() < replay_.endFrame)
    divergence_ = eng::Concat("stopped at frame ", Grouped(app_.frame()), " of ", Grouped(replay_.endFrame));
  if (divergence_.empty() && check_) {
    // The last event is the end line, whose digest is the recorded final state.
    const std::string diff = end.Difference(replay_.events.back().digest, &profile_);
    if (!diff.empty()) divergence_ = eng::Concat("diverges at frame ", Grouped(replay_.endFrame), " (the end): ", diff);
  }
  if (!divergence_.empty() && check_) {
    std::printf("replay: %s%s\n", recorded.c_str(), divergence_.c_str());
    std::fflush(stdout);
    return 1;
  }
  std::printf("replay: %s frames, hash %s%s\n", Grouped(app_.frame()).c_str(), end.HashText().c_str(),
              check_ ? ", as recorded" : "");
  std::fflush(stdout);
  // Without --check only an early stop can have set divergence_, as the other places that set it
  // test check_ first.
  return divergence_.empty() ? 0 : 1;
}

}  // namespace tt
