/*
 * Turns the text of a recorded run into a ReplayFile, or into one message saying what is wrong and
 * on which line. Read loads the file under a size limit and hands the text to Parse, which walks
 * it once: first line, header lines in fixed order, the word "events", then one event per line up
 * to the end line. The helpers report failure as false plus a reason in why, and Parse puts the
 * line number in front. Seal and ParseDigest share one hash function, so a digest can be
 * recomputed from its fields when it is read back.
 */
#include "app/Replay.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/FloatChars.h"
#include "engine/core/Settings.h"
#include "engine/core/Strings.h"
#include "persistence/GameData.h"
#include "services/DateTime.h"

// The replay file's reader and the check lines' hash: no game here, so a fuzz target can
// take it alone.
namespace tt {
namespace {

using Json = nlohmann::ordered_json;
using Kind = eng::InputEvent::Kind;
namespace fs = std::filesystem;

constexpr size_t kMaxFields = 32;
// Limits a whole name=value word of a digest, and also the name on a screen line and the value of
// a keys entry.
constexpr size_t kMaxFieldBytes = 256;
constexpr size_t kMaxRemoteBytes = ReplayFile::kMaxRemoteBytes;
constexpr auto Fnv = &StateDigest::Fnv;
constexpr uint64_t kFnvStart = StateDigest::kFnvStart;

// Hashes the text "k=v;" of the fields in vector order, so the same fields in another order give
// another hash. The separators keep neighbours apart: ("ab", "c") feeds "ab=c;" while ("a", "bc")
// feeds "a=bc;". With no fields the result is kFnvStart.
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

}  // namespace

// FNV-1a over the bytes, continuing from h, so calls chain: hashing "a" and then "b" equals
// hashing "ab". The multiplication wraps modulo 2^64, which is well defined for unsigned values.
uint64_t StateDigest::Fnv(uint64_t h, std::string_view text) {
  // The bytes are taken as unsigned char because a signed 0xE9 would be sign-extended and change
  // the upper 56 bits of the hash too.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Pads with zeros to 16 digits, so 255 becomes 00000000000000ff. ParseDigest refuses a hash of any
// other length.
std::string StateDigest::Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
  return buf;
}

// Has to run after the last change to fields: HashText and Format print the stored hash and do not
// recompute it.
void StateDigest::Seal() { hash = HashFields(fields); }

std::string StateDigest::HashText() const { return Hex(hash); }

// Writes the layout ParseDigest reads: the hash, then the fields separated by spaces. A name or
// value that holds a space would come back as two words.
std::string StateDigest::Format() const {
  std::string out = Hex(hash);
  for (const auto& [k, v] : fields) out += " " + k + "=" + v;
  return out;
}

// ---- reading

namespace {

// Accepts digits only, over the whole text: "12x", "-5", " 5" and values above 64 bits fail. For
// "12x" *out has already become 12, so callers must go by the result and not by the value.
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

// Splits at spaces without copying; the views point into line, which must outlive them. Runs of
// spaces and trailing spaces yield no empty words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  // The longest valid digest line has 3 + 32 = 35 words: frame, kind, hash and the fields. The
  // loop stops at 36, one more than that, so ParseDigest can still tell that there are too many
  // without the whole line being split.
  while (i < line.size() && out.size() <= kMaxFields + 3) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// Reads the hash at word index from and takes the words after it as fields. It appends to
// d->fields, so d must come in empty for the hash comparison to hold.
bool ParseDigest(const std::vector<std::string_view>& w, size_t from, StateDigest* d, std::string* why) {
  if (w.size() <= from) return (*why = "no hash"), false;
  if (w.size() > from + 1 + kMaxFields) return (*why = "too many fields"), false;
  const std::string_view hash = w[from];
  uint64_t h = 0;
  auto [end, ec] = std::from_chars(hash.data(), hash.data() + hash.size(), h, 16);
  // from_chars alone would accept a short hash such as "ff", so the length is tested as well.
  if (hash.size() != 16 || ec != std::errc() || end != hash.data() + hash.size())
    return (*why = "the hash is not 16 hex digits"), false;
  for (size_t i = from + 1; i < w.size(); ++i) {
    const size_t eq = w[i].find('=');
    // A field needs a name but not a value: "k=" passes and "=v" fails. The first '=' splits, so
    // "a=b=c" is the name a with the value "b=c".
    if (eq == std::string_view::npos || eq == 0 || w[i].size() > kMaxFieldBytes)
      return (*why = eng::Concat("bad field ", eng::Quoted(w[i].substr(0, 40)))), false;
    d->fields.emplace_back(std::string(w[i].substr(0, eq)), std::string(w[i].substr(eq + 1)));
  }
  d->hash = h;
  // The hash covers the text of the fields, so even a value respelled from 1 to 1.0 is refused.
  if (HashFields(d->fields) != h) return (*why = "the hash does not match the fields (edited?)"), false;
  return true;
}

// Each key present must be declared and have the declared type, with no conversion: 1 does not
// pass for a Bool. Settings that are absent are not reported, so an empty object is valid.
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

// The value is a string for each type, and the number in the middle says how it must read: 0 as an
// int, 1 as a float, 2 as any text. So ["k", 0, "12"] passes and ["k", 0, "1.5"] does not.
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
      // "nan" is let through by its spelling, whatever FromChars makes of it.
      if (v != "nan" && (ec != std::errc() || end != v.data() + v.size()))
        return (*why = "a profile float is not a number"), false;
    } else if (type != 2) {
      return (*why = "a profile entry has an unknown type"), false;
    }
  }
  return true;
}

// A JSON null succeeds and leaves *out as it was, so with an empty *out the caller can tell null
// from the empty string "".
bool ParseOptionalText(std::string_view rest, std::optional<std::string>* out, std::string* why) {
  auto j = eng::BoundedJson::Parse(rest, why);
  if (!j) return false;
  if (j->is_null()) return true;
  if (!j->is_string() || j->get_ref<const std::string&>().size() > kMaxRemoteBytes)
    return (*why = "not a string of at most 1 MB, nor null"), false;
  *out = j->get<std::string>();
  return true;
}

// Fills r as each check passes, so a failure leaves it half set; Parse then drops the whole
// result. Keys it does not know are ignored.
bool ParseStart(std::string_view rest, ReplayFile* r, std::string* why) {
  auto j = eng::BoundedJson::Parse(rest, why);
  if (!j) return false;
  const Json& s = *j;
  auto intIn = [&](const char* key, int64_t lo, int64_t hi, int64_t* out) {
    // contains must come before s[key]: s is const, and looking up an absent key on a const JSON
    // object is undefined behaviour.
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
  // A clock at the upper bound still has ten days of ticks left before DateTime::kMaxTicks.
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
    // A null entry is kept as a key with no value, which differs from a key whose value is empty.
    if (value.is_null()) {
      e->keys.emplace_back(key, std::nullopt);
      continue;
    }
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_string() ||
        value[0].get<int64_t>() < 0 || value[0].get<int64_t>() > 2 ||
        value[1].get_ref<const std::string&>().size() > kMaxFieldBytes)
      return (*why = eng::Concat("the entry of ", eng::Quoted(key.substr(0, 40)), " is not [type, value] nor null")), false;
    // Joins type and value into one string: [0, "12"] becomes "0:12". The type is a single digit,
    // so the first colon is the divider even when the value has colons of its own.
    e->keys.emplace_back(key, eng::Concat(value[0].get<int64_t>(), ":", value[1].get<std::string>()));
  }
  return true;
}

}  // namespace

std::optional<ReplayFile> ReplayFile::Read(const fs::path& file, std::string* error) {
  std::string why;
  std::error_code ec;
  // The overload with an error code does not throw on a file system error; such a path is reported
  // as not existing.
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

// Gives a complete replay or none, and writes *error only on failure. The result holds copies, so
// text may be released afterwards.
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
  // These two flags and header form the parser's state: header lines until all of kHeader is read,
  // then events, then nothing more once ended is set.
  bool inEvents = false, ended = false;
  uint64_t lastFrame = 0;
  while (pos < text.size()) {
    ++lineNo;
    size_t nl = text.find('\n', pos);
    // Even the last line needs its newline. Otherwise a file cut inside a number, 12 left of 123,
    // would read as a valid line.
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
      // Only a smaller format number gets the message about an older format; a larger or
      // unreadable one falls through to the general message below.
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
      // The size test guards the index after it, and the space test refuses a longer word such as
      // "seeds 5" for seed.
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
    // Equal frames are allowed, so several inputs can share a frame and keep their order in the
    // file.
    if (e.frame < lastFrame) return fail(eng::Concat("frame ", e.frame, " comes after frame ", lastFrame));
    lastFrame = e.frame;
    const std::string_view what = w[1];
    // Stores the point twice: narrowed to float in input.at, and as the parsed doubles in canvas.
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
      // Testing ok first keeps w[2] from being read on a line with too few words.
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
        // Skips "ok " or "failed " to reach the JSON text. Unlike the header's remote line, null
        // is refused here: it parses but leaves text empty, and the empty why then selects "not a
        // string".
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
        // The end line is stored as an event too, and from here on even an empty line is an error.
        ended = true;
        r.endFrame = e.frame;
      }
    } else {
      return fail(eng::Concat("unknown input ", eng::Quoted(what.substr(0, 40))));
    }
    // The branches that only set ok share this message; those with a more exact reason have
    // already returned.
    if (!ok) return fail(eng::Concat("bad ", eng::Quoted(what), " line"));
    r.events.push_back(std::move(e));
  }
  ++lineNo;
  if (!inEvents) return fail("the file ends inside the header");
  if (!ended) return fail("the file ends without its end line (cut short?)");
  return r;
}

}  // namespace tt
