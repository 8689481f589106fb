/*
 * Holds the program's settings as typed values, checked against one table of declared keys. Table
 * gives each key its type, default and limits, and SettingsState keeps the current values at the
 * same indexes. They start as the defaults; Load replaces the whole set from a JSON file, and the
 * Set functions change one value at a time. Reads go through Find and Lookup, which log an error
 * for an undeclared key or a wrong type.
 */
#include "engine/core/Settings.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SaveDir.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

using Value = std::variant<std::string, bool, double>;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr size_t kMaxFileBytes = 1 << 20;  // the shipped file is under 2 KB

// def does double duty: the alternative it holds (index 0 string, 1 bool, 2 number) is also the
// type of the key, and Check, Lookup and Override test against it. A number with min and max left
// infinite has no limits.
struct Decl {
  const char* name;
  Value def;
  const char* meaning;
  double min = -kInf;  // numbers only, inclusive
  double max = kInf;
  std::vector<std::string> allowed = {};  // strings only; empty: any text
};

// The one table of settings. config/settings.json repeats every key with its default.
const std::vector<Decl>& Table() {
  // Position matters: SettingsState::values uses the same indexes, so one result of Find serves
  // both lists.
  static const std::vector<Decl> table = {
      {Settings::kRemoteValuesSource, std::string(""),
       "remote values: \"\" = built-in defaults only, else a local JSON file or an http(s):// URL"},
      {Settings::kServicesDependencyCheck, std::string(Settings::kDependencyAvailable),
       "forced result of the app-services dependency check (\"fail\" tests the failure path)", -kInf, kInf,
       {Settings::kDependencyAvailable, Settings::kDependencyFail}},
      {Settings::kConsentRequired, false, "whether the player must answer the consent form before ads"},
      {Settings::kSupportEmail, std::string("support@trinkettray.example"), "address of the feedback e-mail"},
      {Settings::kStoreLinkTemplate, std::string("https://store.example/apps/details?id={0}"),
       "store page link opened by Rate; \"{0}\" is replaced by app_id"},
      {Settings::kMoreGamesLink, std::string("https://store.example/apps/developer?id=trinkettray"),
       "store search link opened by More games; \"\" opens nothing"},
      {Settings::kAppId, std::string("com.example.trinkettray"), "the app's package identifier"},
      {Settings::kLeaderboardId, std::string("level_complete"), "leaderboard of levels completed; \"\" = off"},
      {Settings::kAdAppKey, std::string(""), "ad network app key; \"\" = ads off (committed builds carry no secret)"},
      {Settings::kAttributionKey, std::string(""), "attribution service dev key; \"\" = off"},
      {Settings::kAdFillRate, 0.9, "share of ad loads the local ad network fills, 0 to 1", 0.0, 1.0},
      {Settings::kAdLoadLatency, 1.5, "seconds the local ad network takes to load an ad", 0.0, kInf},
      {Settings::kAdShowFailRate, 0.0, "share of ad shows the local ad network fails, 0 to 1", 0.0, 1.0},
      {Settings::kAdCloseEarly, false, "the player closes every full-screen ad at the first chance (no reward)"},
      {Settings::kNetworkAvailable, true, "whether the device reports network reachability (false: offline, ad loads fail)"},
      {Settings::kAdInterstitialSeconds, 3.0, "seconds before an interstitial shows its close button", 0.0, 600.0},
      {Settings::kAdRewardedSeconds, 15.0, "length of a rewarded video, seconds", 0.0, 600.0},
      {Settings::kAnalyticsKey, std::string(""), "analytics service key; \"\" = that channel off"},
      {Settings::kSocialAppId, std::string(""), "social-network app id; \"\" = that channel off"},
      {Settings::kAttributionAppId, std::string(""), "attribution service app id; \"\" = off (with attribution_key)"},
      {Settings::kConsentFormDelay, 1.0, "seconds the consent service takes to answer and to load its form", 0.0, 600.0},
      {Settings::kConsentTimeout, 10.0, "seconds the loader waits for consent before it goes on without", 0.0, 3600.0},
      {Settings::kIpLookupUrl, std::string(""),
       "address lookup service, https base URL (the game asks <url>/json); \"\" = off"},
      {Settings::kIpLookupKey, std::string(""), "address lookup access key (15 letters or digits); \"\" = none"},
      {Settings::kServerTimeUrl, std::string(""),
       "first time server: world-time service base URL (the game asks <url>/api/ip); \"\" = off"},
      {Settings::kServerTimeClockUrl, std::string(""),
       "second time server: world-clock service base URL (<url>/api/json/utc/now); \"\" = off"},
      {Settings::kServerTimeZoneUrl, std::string(""),
       "third time server: time-zone database, https base URL (<url>/v2.1/get-time-zone); \"\" = off"},
      {Settings::kServerTimeZoneKey, std::string(""), "time-zone database access key (12 letters or digits)"},
      {Settings::kGamesServiceSignIn, std::string(Settings::kSignInSucceed),
       "result of signing in to the local games service (\"fail\" tests the failure path)", -kInf, kInf,
       {Settings::kSignInSucceed, Settings::kSignInFail}},
  };
  return table;
}

std::vector<Value> Defaults() {
  std::vector<Value> v;
  for (const Decl& d : Table()) v.push_back(d.def);
  return v;
}

struct SettingsState {
  std::vector<Value> values = Defaults();  // parallel to Table()
  void Reset() { values = Defaults(); }
};
// Built on first use, so the values and the table they are copied from exist even when another
// static initializer asks for a setting.
SettingsState& S() {
  static SettingsState s;
  return s;
}
const bool registered = StaticState::Register([] { S().Reset(); });

// Gives the shared index of a key, or -1 when it is not declared. Callers must test for -1 before
// they index with it.
int Find(std::string_view key) {
  const auto& t = Table();
  for (size_t i = 0; i < t.size(); ++i)
    if (key == t[i].name) return static_cast<int>(i);
  return -1;
}

const char* TypeName(const Value& v) {
  switch (v.index()) {
    case 0: return "string";
    case 1: return "bool";
    default: return "number";
  }
}

// The declared value of `key` as T, or null (with an error logged).
template <class T>
const T* Lookup(std::string_view key) {
  (void)registered;
  const int i = Find(key);
  if (i < 0) {
    Log::Error(Concat("settings: undeclared key ", Quoted(key)));
    return nullptr;
  }
  // Null here means the caller asked for the wrong type, since Load and Override store only values
  // of the declared type. The pointer is good until Load or a reset replaces the vector, so the
  // getters copy from it at once.
  const T* v = std::get_if<T>(&S().values[static_cast<size_t>(i)]);
  if (!v) Log::Error(Concat("settings: key ", Quoted(key), " is a ", TypeName(Table()[static_cast<size_t>(i)].def)));
  return v;
}

// Checks only the key and its type; min, max and allowed are applied to values read by Load. A
// refused call returns false, logs nothing and changes nothing. An accepted value lasts until the
// next Set, successful Load or reset.
template <class T>
bool Override(std::string_view key, T value) {
  const int i = Find(key);
  if (i < 0 || !std::holds_alternative<T>(Table()[static_cast<size_t>(i)].def)) return false;
  S().values[static_cast<size_t>(i)] = std::move(value);
  return true;
}

std::string FormatNumber(double v) { return Concat(v); }

// Why `j` is no good for `d`; empty when it is.
std::string Check(const Decl& d, const nlohmann::ordered_json& j, Value* out) {
  // Each case writes *out only after its last test has passed.
  switch (d.def.index()) {
    case 0: {
      if (!j.is_string()) return "expected a string";
      std::string s = j.get<std::string>();
      if (!d.allowed.empty()) {
        bool ok = false;
        for (const auto& a : d.allowed) ok = ok || a == s;
        if (!ok) {
          std::string list;
          // Joins the choices into a phrase: two give "a" or "b", three give "a", "b" or "c".
          for (size_t k = 0; k < d.allowed.size(); ++k)
            list += Concat(k == 0 ? "" : (k + 1 == d.allowed.size() ? " or " : ", "), "\"", d.allowed[k], "\"");
          return Concat("expected ", list);
        }
      }
      *out = std::move(s);
      return "";
    }
    case 1:
      if (!j.is_boolean()) return "expected true or false";
      *out = j.get<bool>();
      return "";
    default: {
      // range ends both error messages below, so a wrong type and a number outside the limits read
      // alike. With limits 0 and 1, the value 1 passes and 1.2 is refused.
      const bool bounded = d.min > -kInf || d.max < kInf;
      std::string range;
      if (d.min > -kInf && d.max < kInf) range = Concat(" from ", FormatNumber(d.min), " to ", FormatNumber(d.max));
      else if (d.min > -kInf) range = Concat(" >= ", FormatNumber(d.min));
      else if (d.max < kInf) range = Concat(" <= ", FormatNumber(d.max));
      if (!j.is_number()) return Concat("expected a number", range);
      const double v = j.get<double>();
      // Written as a negated in-range test so that NaN, for which both comparisons are false,
      // would be refused too.
      if (bounded && !(v >= d.min && v <= d.max)) return Concat("expected a number", range);
      *out = v;
      return "";
    }
  }
}

}  // namespace

// Replaces all settings or none: every check works on local data, and S() is changed only just
// before the successful return. A key absent from the file gets its default, not its earlier
// value, so a Set made before a load is lost.
std::string Settings::Load(const fs::path& file) {
  (void)registered;
  const std::string prefix = Concat("settings file ", Quoted(file.string()), ": ");
  std::error_code ec;
  // Asked first, so a directory gets its own message instead of a read error.
  if (fs::is_directory(file, ec)) return prefix + "is a directory";
  // Regular files only, read without blocking and up to a size no settings file comes near:
  // a FIFO or /dev/zero named with --settings must not hang the start.
  if (!fs::exists(file, ec)) return Concat(prefix, "cannot be read (", std::strerror(ENOENT), ")");
  std::string readError;
  const auto text = AtomicFile::Read(file, kMaxFileBytes, &readError);
  if (!text) return Concat(prefix, "cannot be read (", readError, ")");

  // Duplicate top-level keys would silently keep the last one; refuse them instead.
  std::set<std::string> seen;
  std::string duplicate;
  // The parser reports keys of the outermost object at depth 1. For {"a":1,"a":2} the second
  // insert fails and duplicate becomes "a"; only the first repeated key is kept for the message.
  // Returning true keeps every parsed item.
  auto callback = [&](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed) {
    if (depth == 1 && event == nlohmann::ordered_json::parse_event_t::key && duplicate.empty()) {
      auto name = parsed.get<std::string>();
      if (!seen.insert(name).second) duplicate = std::move(name);
    }
    return true;
  };
  std::string why;
  const auto parsed = BoundedJson::Parse(*text, &why, BoundedJson::kMaxDepth, callback);
  if (!parsed) return prefix + why;
  const nlohmann::ordered_json& j = *parsed;
  if (!j.is_object()) return prefix + "expected a JSON object of settings";
  if (!duplicate.empty()) return Concat(prefix, "key ", Quoted(duplicate), " appears twice");

  // Starting from the defaults fills in whatever the file leaves out. Check then writes each value
  // into this copy at the key's table index.
  std::vector<Value> values = Defaults();
  for (const auto& [key, value] : j.items()) {
    const int i = Find(key);
    if (i < 0) return Concat(prefix, "unknown key ", Quoted(key));
    const std::string why = Check(Table()[static_cast<size_t>(i)], value, &values[static_cast<size_t>(i)]);
    if (!why.empty()) return Concat(prefix, "key ", Quoted(key), ": ", why);
  }
  S().values = std::move(values);
  return "";
}

fs::path Settings::DefaultFile() {
  const fs::path dir = Resources::ExecutableDir();
  const fs::path rel = fs::path("config") / "settings.json";
  // Covers an executable beside config, one in a subfolder next to config, and an installed
  // layout. With the executable in /usr/bin, the third becomes
  // /usr/share/trinket-tray/config/settings.json once lexically_normal has removed the "..".
  const fs::path candidates[] = {dir / rel, dir / ".." / rel, dir / ".." / "share" / SaveDir::kAppFolder / rel};
  std::error_code ec;
  for (const fs::path& c : candidates)
    if (fs::is_regular_file(c, ec)) return c.lexically_normal();
  // With no file found the first candidate is still returned, so a Load of it fails with a message
  // that names a concrete path.
  return candidates[0];
}

std::vector<Settings::KeyInfo> Settings::Declared() {
  std::vector<KeyInfo> out;
  // Keeps the table's order and derives each type from the default value, so a new row in Table
  // needs no change here.
  for (const Decl& d : Table())
    out.push_back({d.name, d.def.index() == 0 ? Type::String : d.def.index() == 1 ? Type::Bool : Type::Number, d.meaning});
  return out;
}

// An undeclared key or a wrong type gives an empty string here, false from GetBool and 0 from
// GetNumber. Those can also be real values, so the error logged by Lookup is what tells the cases
// apart.
std::string Settings::GetString(std::string_view key) {
  const auto* v = Lookup<std::string>(key);
  return v ? *v : std::string();
}
bool Settings::GetBool(std::string_view key) {
  const auto* v = Lookup<bool>(key);
  return v && *v;
}
double Settings::GetNumber(std::string_view key) {
  const auto* v = Lookup<double>(key);
  return v ? *v : 0.0;
}

// Override deduces its type from the argument, and that type must match the declared one exactly.
// An integer passed to SetNumber is already a double by then, so it fits a number key.
bool Settings::SetString(std::string_view key, std::string value) { return Override(key, std::move(value)); }
bool Settings::SetBool(std::string_view key, bool value) { return Override(key, value); }
bool Settings::SetNumber(std::string_view key, double value) { return Override(key, value); }

}  // namespace eng
