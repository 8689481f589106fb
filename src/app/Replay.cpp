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
namespace fs = std::filesystem;

constexpr size_t kMaxFields = 32;
constexpr size_t kMaxFieldBytes = 256;
constexpr size_t kMaxRemoteBytes = 1u << 20;
constexpr size_t kShownValueBytes = 64;   // a longer profile value is shown by its size and hash
constexpr size_t kProfileKeysNamed = 3;   // a difference names this many keys at most

uint64_t Fnv(uint64_t h, std::string_view text) {
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}
constexpr uint64_t kFnvStart = 14695981039346656037ull;

std::string Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
  return buf;
}

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}


// 1820 -> "1,820"
std::string Grouped(uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

uint64_t HashFields(const std::vector<std::pair<std::string, std::string>>& fields) {
  uint64_t h = kFnvStart;
  for (const auto& [k, v] : fields) {
    h = Fnv(h, k);
    h = Fnv(h, "=");
    h = Fnv(h, v);
    h = Fnv(h, ";");
  }
  return h;
}

// No spaces in a value: the check line is split at them.
std::string Word(std::string text) {
  for (char& c : text)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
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

void AdvanceReplayClock(int64_t startTicks, uint64_t frame) {
  // Exact in ticks: frame * 10^7 / 60, rounded down.
  const int64_t ticks = static_cast<int64_t>((frame * static_cast<uint64_t>(DateTime::kTicksPerSecond)) / 60u);
  DeviceClock::Freeze(DateTime(startTicks + ticks));
}

// ---- state digest

StateDigest StateDigest::Take() {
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
  uint64_t profile = kFnvStart;
  for (const eng::Prefs::Entry& e : eng::Prefs::Entries()) {
    if (!InState(e.key)) continue;
    profile = Fnv(profile, e.key);
    profile = Fnv(profile, std::to_string(static_cast<int>(e.type)));
    profile = Fnv(profile, e.value);
  }
  add("profile", Hex(profile));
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

void StateDigest::Seal() { hash = HashFields(fields); }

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
  auto value = [](const std::string* v) {
    if (!v) return std::string("(none)");
    const std::string text = v->substr(v->find(':') + 1);
    return text.empty() ? std::string("\"\"") : text;
  };
  auto note = [&](const std::string& key, const std::string* a, const std::string* b) {
    if (++differing > kProfileKeysNamed) return;
    said.push_back(eng::Concat(said.empty() ? "profile key " : "key ", eng::Quoted(key), " is ", value(a), ", recorded ", value(b)));
  };
  auto a = now.begin(), b = recorded.begin();
  while (a != now.end() || b != recorded.end()) {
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

std::string StateDigest::HashText() const { return Hex(hash); }

std::string StateDigest::Format() const {
  std::string out = Hex(hash);
  for (const auto& [k, v] : fields) out += " " + k + "=" + v;
  return out;
}

std::string StateDigest::Difference(const StateDigest& recorded, const ShownProfile* recordedProfile) const {
  auto field = [](const StateDigest& d, const std::string& key) {
    for (const auto& [k, v] : d.fields)
      if (k == key) return v;
    return std::string("(none)");
  };
  // The profile by its keys when the recording says what they were, else by its hash.
  auto profile = [&](const std::string& now, const std::string& was) {
    std::string keys = recordedProfile ? ProfileDifference(ShowProfile(eng::Prefs::Entries()), *recordedProfile) : "";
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
  if (hash != recorded.hash) return eng::Concat("hash ", Hex(hash), ", recorded ", Hex(recorded.hash));
  return {};
}

// ---- reading

namespace {

bool ParseU64(std::string_view text, uint64_t* out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseCoordinate(std::string_view text, double* out) {
  // from_chars: exact round trip of what the recorder printed.
  auto [end, ec] = eng::FromChars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(*out) &&
         std::fabs(*out) <= ReplayFile::kMaxCoordinate;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size() && out.size() <= kMaxFields + 3) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

bool ParseDigest(const std::vector<std::string_view>& w, size_t from, StateDigest* d, std::string* why) {
  if (w.size() <= from) return (*why = "no hash"), false;
  if (w.size() > from + 1 + kMaxFields) return (*why = "too many fields"), false;
  const std::string_view hash = w[from];
  uint64_t h = 0;
  auto [end, ec] = std::from_chars(hash.data(), hash.data() + hash.size(), h, 16);
  if (hash.size() != 16 || ec != std::errc() || end != hash.data() + hash.size())
    return (*why = "the hash is not 16 hex digits"), false;
  for (size_t i = from + 1; i < w.size(); ++i) {
    const size_t eq = w[i].find('=');
    if (eq == std::string_view::npos || eq == 0 || w[i].size() > kMaxFieldBytes)
      return (*why = eng::Concat("bad field ", eng::Quoted(w[i].substr(0, 40)))), false;
    d->fields.emplace_back(std::string(w[i].substr(0, eq)), std::string(w[i].substr(eq + 1)));
  }
  d->hash = h;
  if (HashFields(d->fields) != h) return (*why = "the hash does not match the fields (edited?)"), false;
  return true;
}

bool CheckSettings(const Json& j, std::string* why) {
  if (!j.is_object()) return (*why = "settings is not an object"), false;
  const auto declared = eng::Settings::Declared();
  for (const auto& [key, value] : j.items()) {
    const eng::Settings::KeyInfo* info = nullptr;
    for (const auto& d : declared)
      if (d.name == key) info = &d;
    if (!info) return (*why = eng::Concat("unknown setting ", eng::Quoted(key))), false;
    const bool ok = (info->type == eng::Settings::Type::String && value.is_string()) ||
                    (info->type == eng::Settings::Type::Bool && value.is_boolean()) ||
                    (info->type == eng::Settings::Type::Number && value.is_number() && std::isfinite(value.get<double>()));
    if (!ok) return (*why = eng::Concat("setting ", eng::Quoted(key), " has the wrong type")), false;
  }
  return true;
}

bool CheckProfile(const Json& j, std::string* why) {
  if (!j.is_array()) return (*why = "profile is not an array"), false;
  for (const Json& e : j) {
    if (!e.is_array() || e.size() != 3 || !e[0].is_string() || !e[1].is_number_integer() || !e[2].is_string())
      return (*why = "a profile entry is not [key, type, value]"), false;
    const int type = e[1].get<int>();
    const std::string v = e[2].get<std::string>();
    if (type == 0) {
      int n = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || end != v.data() + v.size()) return (*why = "a profile int is not a number"), false;
    } else if (type == 1) {
      float f = 0;
      auto [end, ec] = eng::FromChars(v.data(), v.data() + v.size(), f);
      if (v != "nan" && (ec != std::errc() || end != v.data() + v.size()))
        return (*why = "a profile float is not a number"), false;
    } else if (type != 2) {
      return (*why = "a profile entry has an unknown type"), false;
    }
  }
  return true;
}

bool ParseOptionalText(std::string_view rest, std::optional<std::string>* out, std::string* why) {
  auto j = eng::BoundedJson::Parse(rest, why);
  if (!j) return false;
  if (j->is_null()) return true;
  if (!j->is_string() || j->get_ref<const std::string&>().size() > kMaxRemoteBytes)
    return (*why = "not a string of at most 1 MB, nor null"), false;
  *out = j->get<std::string>();
  return true;
}

bool ParseStart(std::string_view rest, ReplayFile* r, std::string* why) {
  auto j = eng::BoundedJson::Parse(rest, why);
  if (!j) return false;
  const Json& s = *j;
  auto intIn = [&](const char* key, int64_t lo, int64_t hi, int64_t* out) {
    if (!s.contains(key) || !s[key].is_number_integer()) return (*why = eng::Concat(key, " missing or not a whole number")), false;
    const int64_t v = s[key].get<int64_t>();
    if (v < lo || v > hi) return (*why = eng::Concat(key, " out of range")), false;
    *out = v;
    return true;
  };
  if (!s.is_object()) return (*why = "start is not an object"), false;
  if (!s.contains("window") || !s["window"].is_array() || s["window"].size() != 2 || !s["window"][0].is_number_integer() ||
      !s["window"][1].is_number_integer())
    return (*why = "window is not [width, height]"), false;
  const int64_t w = s["window"][0].get<int64_t>(), h = s["window"][1].get<int64_t>();
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return (*why = "window size out of range"), false;
  r->windowWidth = static_cast<int>(w);
  r->windowHeight = static_cast<int>(h);
  int64_t v = 0;
  if (!intIn("notch", 0, 1000, &v)) return false;
  r->notch = static_cast<int>(v);
  if (!intIn("playLevel", -1, GameData::kMaxLevelIndex, &v)) return false;
  r->playLevel = static_cast<int>(v);
  if (!intIn("clock", 0, DateTime::kMaxTicks - 10 * DateTime::kTicksPerDay, &v)) return false;
  r->clockTicks = v;
  if (!s.contains("allPacks") || !s["allPacks"].is_boolean()) return (*why = "allPacks is not true or false"), false;
  r->allPacks = s["allPacks"].get<bool>();
  if (!s.contains("popup") || !s["popup"].is_string() || s["popup"].get_ref<const std::string&>().size() > 64)
    return (*why = "popup is not a short name"), false;
  r->popup = s["popup"].get<std::string>();
  if (!intIn("monkey", 0, int64_t{1} << 40, &v)) return false;
  r->monkeyEvents = v;
  return true;
}

// The keys line: {"key": [type, shown], "removed": null, ...}.
bool ParseKeys(std::string_view rest, ReplayFile::Event* e, std::string* why) {
  auto j = eng::BoundedJson::Parse(rest, why);
  if (!j) return false;
  if (!j->is_object()) return (*why = "not an object"), false;
  for (const auto& [key, value] : j->items()) {
    if (value.is_null()) {
      e->keys.emplace_back(key, std::nullopt);
      continue;
    }
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_string() ||
        value[0].get<int64_t>() < 0 || value[0].get<int64_t>() > 2 ||
        value[1].get_ref<const std::string&>().size() > kMaxFieldBytes)
      return (*why = eng::Concat("the entry of ", eng::Quoted(key.substr(0, 40)), " is not [type, value] nor null")), false;
    e->keys.emplace_back(key, eng::Concat(value[0].get<int64_t>(), ":", value[1].get<std::string>()));
  }
  return true;
}

}  // namespace

std::optional<ReplayFile> ReplayFile::Read(const fs::path& file, std::string* error) {
  std::string why;
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    *error = eng::Concat("replay ", eng::Quoted(file.string()), " does not exist");
    return std::nullopt;
  }
  auto text = eng::AtomicFile::Read(file, kMaxBytes, &why);
  if (!text) {
    *error = eng::Concat("replay ", eng::Quoted(file.string()), " cannot be read (a regular file of at most ",
                         kMaxBytes >> 20, " MB): ", why);
    return std::nullopt;
  }
  auto r = Parse(*text, &why);
  if (!r) *error = eng::Concat("replay ", eng::Quoted(file.string()), ": ", why);
  return r;
}

std::optional<ReplayFile> ReplayFile::Parse(std::string_view text, std::string* error) {
  ReplayFile r;
  size_t lineNo = 0, pos = 0;
  auto fail = [&](const std::string& why) {
    *error = eng::Concat("line ", lineNo, ": ", why);
    return std::nullopt;
  };
  // Header lines in this order, each "key rest".
  static constexpr const char* kHeader[] = {"version", "seed", "start", "settings", "remote", "cache", "profile"};
  size_t header = 0;
  bool inEvents = false, ended = false;
  uint64_t lastFrame = 0;
  while (pos < text.size()) {
    ++lineNo;
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) return fail("the line does not end (the file is cut short)");
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    if (line.size() > kMaxLineBytes) return fail("the line is too long");
    if (line.find('\0') != std::string_view::npos || line.find('\r') != std::string_view::npos)
      return fail("the line holds a control character");
    if (ended) return fail("text after the end line");
    if (lineNo == 1) {
      // An older format is said so: it was a replay, of a build that wrote it otherwise.
      constexpr std::string_view kFamily = "trinket-tray replay ";
      uint64_t format = 0;
      if (line != kMagic && line.substr(0, kFamily.size()) == kFamily &&
          ParseU64(line.substr(kFamily.size()), &format) && format < static_cast<uint64_t>(kFormat))
        return fail(eng::Concat("a replay in the older format ", format, " (this build reads format ", kFormat,
                                "): record it again"));
      if (line != kMagic) return fail(eng::Concat("not a replay (the first line is not ", eng::Quoted(kMagic), ")"));
      continue;
    }
    if (!inEvents) {
      if (header == std::size(kHeader)) {
        if (line != "events") return fail("expected \"events\" after the header");
        inEvents = true;
        continue;
      }
      const std::string_view key = kHeader[header];
      if (line.substr(0, key.size()) != key || line.size() <= key.size() || line[key.size()] != ' ')
        return fail(eng::Concat("expected the header line ", eng::Quoted(key)));
      const std::string_view rest = line.substr(key.size() + 1);
      std::string why;
      ++header;
      if (key == "version") {
        if (rest.empty() || rest.size() > 64) return fail("bad version");
        r.version = std::string(rest);
      } else if (key == "seed") {
        if (!ParseU64(rest, &r.seed)) return fail("the seed is not a whole number");
      } else if (key == "start") {
        if (!ParseStart(rest, &r, &why)) return fail("start: " + why);
      } else if (key == "settings") {
        auto j = eng::BoundedJson::Parse(rest, &why);
        if (!j || !CheckSettings(*j, &why)) return fail("settings: " + why);
        r.settings = std::move(*j);
      } else if (key == "remote") {
        if (!ParseOptionalText(rest, &r.remoteSource, &why)) return fail("remote: " + why);
      } else if (key == "cache") {
        if (!ParseOptionalText(rest, &r.remoteCache, &why)) return fail("cache: " + why);
      } else if (key == "profile") {
        auto j = eng::BoundedJson::Parse(rest, &why);
        if (!j || !CheckProfile(*j, &why)) return fail("profile: " + why);
        r.profile = std::move(*j);
      }
      continue;
    }
    const auto w = Words(line);
    if (w.size() < 2) return fail("expected \"FRAME WHAT ...\"");
    // What follows the second word, whole (a JSON text may hold spaces).
    const size_t restAt = static_cast<size_t>(w[1].data() - line.data()) + w[1].size() + 1;
    const std::string_view rest = restAt <= line.size() ? line.substr(restAt) : std::string_view();
    Event e;
    if (!ParseU64(w[0], &e.frame)) return fail(eng::Concat("the frame ", eng::Quoted(w[0].substr(0, 40)), " is not a whole number"));
    if (e.frame > kMaxFrames) return fail(eng::Concat("frame ", e.frame, " is past the limit of ", kMaxFrames));
    if (e.frame < lastFrame) return fail(eng::Concat("frame ", e.frame, " comes after frame ", lastFrame));
    lastFrame = e.frame;
    const std::string_view what = w[1];
    auto point = [&](Kind kind) -> bool {
      double x = 0, y = 0;
      if (w.size() != 4 || !ParseCoordinate(w[2], &x) || !ParseCoordinate(w[3], &y)) return false;
      e.input.kind = kind;
      e.input.at = {static_cast<float>(x), static_cast<float>(y)};
      e.canvas = {x, y};
      return true;
    };
    auto bare = [&](Kind kind) {
      e.input.kind = kind;
      return w.size() == 2;
    };
    bool ok = true;
    if (what == "down") ok = point(Kind::PointerDown);
    else if (what == "move") ok = point(Kind::PointerMove);
    else if (what == "up") ok = point(Kind::PointerUp);
    else if (what == "back") ok = bare(Kind::Back);
    else if (what == "background") ok = bare(Kind::Background);
    else if (what == "foreground") ok = bare(Kind::Foreground);
    else if (what == "size") {
      uint64_t sw = 0, sh = 0;
      ok = w.size() == 4 && ParseU64(w[2], &sw) && ParseU64(w[3], &sh) && sw >= 1 && sh >= 1 && sw <= 16384 && sh <= 16384;
      e.input.kind = Kind::ScreenSize;
      e.input.size = glm::ivec2(static_cast<int>(sw), static_cast<int>(sh));
    } else if (what == "overlap") {
      e.kind = Event::Kind::Overlap;
      ok = w.size() == 3 && (w[2] == "0" || w[2] == "1");
      e.overlap = ok && w[2] == "1";
    } else if (what == "screen") {
      e.kind = Event::Kind::Screen;
      ok = w.size() == 3 && w[2].size() <= kMaxFieldBytes;
      if (ok) e.text = std::string(w[2]);
    } else if (what == "keys") {
      e.kind = Event::Kind::Keys;
      if (std::string why; !ParseKeys(rest, &e, &why)) return fail("keys: " + why);
    } else if (what == "remote") {
      e.kind = Event::Kind::Remote;
      ok = w.size() >= 4 && (w[2] == "ok" || w[2] == "failed");
      if (ok) {
        e.ok = w[2] == "ok";
        std::optional<std::string> text;
        std::string why;
        if (!ParseOptionalText(rest.substr(w[2].size() + 1), &text, &why) || !text)
          return fail("remote: " + (why.empty() ? std::string("not a string") : why));
        e.text = std::move(*text);
      }
    } else if (what == "event") {
      e.kind = Event::Kind::MonkeyEvent;
      uint64_t n = 0;
      ok = w.size() == 3 && ParseU64(w[2], &n) && n >= 1 && n <= (uint64_t{1} << 40);
      e.number = static_cast<int64_t>(n);
    } else if (what == "event-end") {
      e.kind = Event::Kind::MonkeyEventEnd;
      ok = w.size() == 2;
    } else if (what == "quiet") {
      e.kind = Event::Kind::Quiet;
      ok = w.size() == 2;
    } else if (what == "check" || what == "end") {
      e.kind = what == "check" ? Event::Kind::Check : Event::Kind::End;
      std::string why;
      if (!ParseDigest(w, 2, &e.digest, &why)) return fail(eng::Concat(what, ": ", why));
      if (e.kind == Event::Kind::End) {
        ended = true;
        r.endFrame = e.frame;
      }
    } else {
      return fail(eng::Concat("unknown input ", eng::Quoted(what.substr(0, 40))));
    }
    if (!ok) return fail(eng::Concat("bad ", eng::Quoted(what), " line"));
    r.events.push_back(std::move(e));
  }
  ++lineNo;
  if (!inEvents) return fail("the file ends inside the header");
  if (!ended) return fail("the file ends without its end line (cut short?)");
  return r;
}

// ---- the start of a run

void ReplayStart::Capture(const Options& options) {
  StartState& s = Start();
  s.clockTicks = DeviceClock::Now().ticks();
  s.active = true;
  AdvanceReplayClock(s.clockTicks, 0);
  Json start = {{"window", {options.windowWidth, options.windowHeight}},
                {"notch", options.notch},
                {"allPacks", options.allPacks},
                {"playLevel", options.playLevel},
                {"popup", options.popup},
                {"clock", s.clockTicks},
                {"monkey", options.monkeyEvents}};
  Json settings = Json::object();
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
  if (!source.empty() && RemoteConfigFetcher::KindOf(source) == RemoteConfigFetcher::Kind::File)
    if (auto text = eng::AtomicFile::Read(source, kMaxRemoteBytes)) {
      remote = *text;
      // The text travels in the file; the folder it came from is this machine's business.
      settings[eng::Settings::kRemoteValuesSource] = fs::path(source).filename().string();
    }
  if (auto text = eng::AtomicFile::Read(RemoteConfigService::CacheFile(), kMaxRemoteBytes)) cache = *text;
  Json profile = Json::array();
  const auto entries = eng::Prefs::Entries();
  for (const eng::Prefs::Entry& e : entries) profile.push_back({e.key, static_cast<int>(e.type), e.value});
  s.profile = ShowProfile(entries);
  s.header = eng::Concat(ReplayFile::kMagic, "\n", "version ", CommandLine::VersionLine().substr(std::strlen("trinket-tray ")),
                         "\n", "seed ", eng::Random::seed(), "\n", "start ", start.dump(), "\n", "settings ",
                         settings.dump(), "\n", "remote ", remote.dump(), "\n", "cache ", cache.dump(), "\n", "profile ",
                         profile.dump(-1, ' ', false, Json::error_handler_t::replace), "\n", "events\n");
}

const std::string& ReplayStart::header() { return Start().header; }

void ReplayStart::Restore(const ReplayFile& r) {
  for (const auto& [key, value] : r.settings.items()) {
    if (value.is_string()) eng::Settings::SetString(key, value.get<std::string>());
    else if (value.is_boolean()) eng::Settings::SetBool(key, value.get<bool>());
    else eng::Settings::SetNumber(key, value.get<double>());
  }
  // The recorded source stays named (a fetch is asked for as it was) but is never reached:
  // every fetch waits for the answer the recording holds.
  RemoteConfigService::HoldFetches(true);
  if (r.remoteCache) eng::AtomicFile::Write(RemoteConfigService::CacheFile(), *r.remoteCache);
  eng::Prefs::DeleteAll();
  for (const Json& e : r.profile) {
    const std::string key = e[0].get<std::string>(), value = e[2].get<std::string>();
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
  return static_cast<double>(pixels) / static_cast<double>(eng::Canvas::ExpandScale(eng::Input::ScreenSize()));
}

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
    if (fd >= 0) {
      why = std::strerror(errno);
      ::close(fd);
    }
    *error = eng::Concat("cannot write the replay ", eng::Quoted(file.string()), ": ", why);
    return false;
  }
  path_ = file;
  profile_ = Start().profile;
  std::fputs(ReplayStart::header().c_str(), out_);
  // A fetch's answer is input from outside: the replay is handed it at the same frame.
  RemoteConfigService::SetAnswerObserver([this](const RemoteConfigService::Answer& a) {
    if (eng::InputTape::Current() != this) return;
    const eng::App* app = eng::App::Current();
    const std::string& text = a.result.ok() ? a.text : a.result.error;
    Line(eng::Concat(app ? app->frame() : 0, " remote ", a.result.ok() ? "ok " : "failed ",
                     Json(text).dump(-1, ' ', false, Json::error_handler_t::replace)));
  });
  return true;
}

ReplayRecorder::~ReplayRecorder() {
  if (eng::InputTape::Current() == this) eng::InputTape::Set(nullptr);
  if (out_) {
    RemoteConfigService::SetAnswerObserver(nullptr);
    std::fclose(out_);
  }
}

void ReplayRecorder::Line(const std::string& line) {
  if (!out_) return;
  if (std::fputs(line.c_str(), out_) < 0 || std::fputc('\n', out_) < 0) failed_ = true;
}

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
    default: Line(eng::Concat(frame, " ", KindWord(e.kind))); break;
  }
  return true;
}

void ReplayRecorder::BeginFrame(uint64_t frame, float* delta) {
  // The game's time is frames, never the window's clock: the replay then needs no deltas.
  *delta = eng::App::kFixedStep;
  AdvanceReplayClock(Start().clockTicks, frame);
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
  if ((frame + 1) % kCheckEvery == 0) {
    // The entries changed since the last check, so a replay that differs can name them.
    ShownProfile now = ShowProfile(eng::Prefs::Entries());
    Json keys = Json::object();
    for (const auto& [key, value] : now)
      if (auto it = profile_.find(key); it == profile_.end() || it->second != value) {
        const size_t colon = value.find(':');
        keys[key] = Json::array({std::stoi(value.substr(0, colon)), value.substr(colon + 1)});
      }
    for (const auto& [key, value] : profile_)
      if (!now.count(key)) keys[key] = nullptr;
    if (!keys.empty()) Line(eng::Concat(frame, " keys ", keys.dump(-1, ' ', false, Json::error_handler_t::replace)));
    profile_ = std::move(now);
    Line(eng::Concat(frame, " check ", StateDigest::Take().Format()));
    if (out_) std::fflush(out_);
  }
}

void ReplayRecorder::Finish(const eng::App& app) {
  if (!out_) return;
  if (eng::InputTape::Current() == this) eng::InputTape::Set(nullptr);
  RemoteConfigService::SetAnswerObserver(nullptr);
  Line(eng::Concat(app.frame(), " end ", StateDigest::Take().Format()));
  if (std::fclose(out_) != 0) failed_ = true;
  out_ = nullptr;
  if (failed_) std::fprintf(stderr, "trinket-tray: the replay %s could not be written whole\n", eng::Quoted(path_.string()).c_str());
}

// ---- playing

using EventKind = ReplayFile::Event::Kind;

ReplayPlayer::ReplayPlayer(const ReplayFile& replay, eng::App& app, bool check)
    : replay_(replay), app_(app), check_(check) {
  for (const Json& e : replay.profile) {
    const std::string key = e[0].get<std::string>();
    if (InState(key)) profile_[key] = Shown(e[1].get<int>(), e[2].get<std::string>());
  }
}

ReplayPlayer::~ReplayPlayer() = default;

void ReplayPlayer::HoldMonkeyRules(const eng::Canvas& canvas) {
  if (replay_.monkeyEvents <= 0) return;
  canvas_ = &canvas;
  rules_ = std::make_unique<MonkeyRules>(app_, canvas);
}

void ReplayPlayer::Broken(const std::string& what, int64_t event) {
  if (!broken_.empty()) return;
  broken_ = rules_->Heading(what, event, replay_.monkeyEvents, replay_.seed);
}

// What comes before frame `frame` latches its input: the monkey's marks, inputs, the
// physics overlap, fetch answers.
void ReplayPlayer::BeforeFrame(uint64_t frame) {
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
        RemoteConfigService::Deliver(a);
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
          quiet_ = !rules_->QuietOver(&broken);
          if (!broken.empty()) Broken(broken, event_);
        }
        break;
      case EventKind::Input: {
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
  AdvanceReplayClock(replay_.clockTicks, frame);
  BeforeFrame(frame);
}

void ReplayPlayer::EndFrame(uint64_t frame) {
  while (next_ < replay_.events.size() && replay_.events[next_].frame == frame) {
    const auto& e = replay_.events[next_];
    if (e.kind != EventKind::Screen && e.kind != EventKind::Keys && e.kind != EventKind::Check) break;
    ++next_;
    if (e.kind == EventKind::Keys) {
      for (const auto& [key, value] : e.keys)
        if (value) profile_[key] = *value;
        else profile_.erase(key);
      continue;
    }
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
    if (broken.empty() && quiet_) quiet_ = !rules_->QuietOver(&broken);
    if (!broken.empty()) Broken(broken, event_);
  }
}

int ReplayPlayer::Run(eng::FrameHost* host) {
  eng::InputTape::Set(this);
  app_.SetOverlapPhysics(false);
  while (app_.frame() < replay_.endFrame && divergence_.empty() && broken_.empty() && !app_.quitRequested() &&
         !(host && host->QuitRequested())) {
    app_.Frame(eng::App::kFixedStep);
    if (host) host->Present();
  }
  // The marks after the last frame (a monkey's last event's rules).
  if (divergence_.empty() && broken_.empty() && app_.frame() == replay_.endFrame) BeforeFrame(replay_.endFrame);
  eng::InputTape::Set(nullptr);
  const StateDigest end = StateDigest::Take();
  const std::string recorded = eng::Concat("recorded with ", replay_.version, "; ");
  if (!broken_.empty()) {
    // As the monkey reported it: the rule on stdout's line, the state on stderr.
    std::printf("replay: %s%s\n", recorded.c_str(), broken_.c_str());
    std::fflush(stdout);
    if (canvas_) std::fprintf(stderr, "  state:\n%s", MonkeyChecks::Describe(*canvas_).c_str());
    return 1;
  }
  if (divergence_.empty() && app_.frame() < replay_.endFrame)
    divergence_ = eng::Concat("stopped at frame ", Grouped(app_.frame()), " of ", Grouped(replay_.endFrame));
  if (divergence_.empty() && check_) {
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
  return divergence_.empty() ? 0 : 1;
}

}  // namespace tt
