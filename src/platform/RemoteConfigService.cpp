/*
 * Keeps three sets of values in one main-thread state: defaults, active ones and fetched ones
 * waiting for Activate. A fetch first loads the cache into the active set, then a worker reads and
 * parses the source and posts the outcome to the main thread, where it becomes the fetched set.
 * Activate moves that set to active and writes the cache; GetValue looks in active, then defaults.
 * The worker works on captured copies and never touches the shared state, which is why no lock is
 * needed.
 */
#include "platform/RemoteConfigService.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <thread>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Settings.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/core/Workers.h"
#include "platform/RemoteConfigFetcher.h"

namespace tt {
namespace {

using Json = nlohmann::ordered_json;

struct ServiceState {
  RemoteConfigService::Values defaults;
  RemoteConfigService::Values active;
  std::optional<RemoteConfigService::Values> fetched;  // awaiting Activate
  bool cacheRead = false;
  bool inFlight = false;
  double timeoutSeconds = RemoteConfigService::kDefaultFetchTimeoutSeconds;
  uint64_t generation = 1;  // bumped by Reset: completions of older fetches are dropped
  std::thread worker;
  bool hold = false;  // replaying: fetches wait for their recorded answers
  std::deque<std::function<void(RemoteConfigService::Answer)>> held;
  std::function<void(const RemoteConfigService::Answer&)> observer;

  void Join() {
    if (worker.joinable()) worker.join();
  }
  void Reset() {
    // Raised before the join: a worker that finishes during it still posts its completion, and
    // that completion must find a different number. A fetch begun under 1 sees 2 and is dropped.
    ++generation;
    Join();
    defaults.clear();
    active.clear();
    fetched.reset();
    cacheRead = false;
    inFlight = false;
    timeoutSeconds = RemoteConfigService::kDefaultFetchTimeoutSeconds;
    hold = false;
    held.clear();
    observer = nullptr;
  }
  // Destroying a std::thread that is still joinable ends the program.
  ~ServiceState() { Join(); }
};
ServiceState& S() {
  static ServiceState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });
// A fetch still under way is cut short: nobody is left to wait for its answer.
const bool joinable = eng::Workers::RegisterOwner([] {
  // With no worker to wait for, nothing is cancelled, since a cancel would also end transfers
  // started by others.
  if (!S().worker.joinable()) return;
  RemoteConfigFetcher::CancelTransfers();
  S().Join();
});

// Gives the text a value is stored as. Strings lose their quotes, so "5" and 5 both become 5; an
// array stays compact JSON such as [1,2]. Null has no text. Invalid UTF-8 inside nested values is
// replaced, because dump would throw on it by default.
std::optional<std::string> ValueText(const Json& v) {
  switch (v.type()) {
    case Json::value_t::string: return v.get<std::string>();
    case Json::value_t::boolean: return std::string(v.get<bool>() ? "true" : "false");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
    case Json::value_t::object:
    case Json::value_t::array: return v.dump(-1, ' ', false, Json::error_handler_t::replace);
    default: return std::nullopt;
  }
}

void ReadCacheOnce() {
  auto& s = S();
  if (s.cacheRead) return;
  // Set before the attempt, so a missing or broken cache is not tried again until a reset.
  s.cacheRead = true;
  const auto file = RemoteConfigService::CacheFile();
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return;
  std::string error;
  auto text = eng::AtomicFile::Read(file, RemoteConfigFetcher::kMaxBytes, &error);
  std::string why;
  auto values = text ? RemoteConfigService::ParseValues(*text, &why) : std::nullopt;
  if (!values) {
    eng::Log::Warning(eng::Concat("cached remote values ignored: ", text ? why : error));
    return;
  }
  // Cannot overwrite newer values: Activate needs a fetched set, and every fetch from a source
  // passes through here before it starts.
  s.active = std::move(*values);
}

// Every value is written as a JSON string, even one that began as a number or array. ParseValues
// returns strings unchanged, so [1,2] saved as "[1,2]" reads back as the same text.
void WriteCache(const RemoteConfigService::Values& values) {
  const auto file = RemoteConfigService::CacheFile();
  if (file.empty()) return;
  Json doc = Json::object();
  for (const auto& [k, v] : values) doc[k] = v;
  std::string error;
  if (!eng::AtomicFile::Write(file, doc.dump(1, '\t', false, Json::error_handler_t::replace), &error))
    eng::Log::Warning(eng::Concat("remote values not cached: ", error));
}

}  // namespace

void RemoteConfigService::SetConfigSettings(double fetchTimeoutSeconds) {
  (void)registered;
  (void)joinable;
  // 1.5 stays 1.5, 10 becomes 3, and 0, negatives and NaN give the default, as none of them is
  // greater than 0.
  S().timeoutSeconds = fetchTimeoutSeconds > 0 ? std::min(fetchTimeoutSeconds, kDefaultFetchTimeoutSeconds)
                                               : kDefaultFetchTimeoutSeconds;
}

// Unlike ParseValues, this skips a null member and keeps the rest. Anything but an object leaves
// the defaults empty.
void RemoteConfigService::SetDefaults(const Json& defaults) {
  auto& s = S();
  s.defaults.clear();
  if (!defaults.is_object()) return;
  for (const auto& [k, v] : defaults.items())
    if (auto text = ValueText(v)) s.defaults[k] = std::move(*text);
}

// All or nothing: values collect in a local map that is returned only after the last member
// converts, so one null discards the whole document.
std::optional<RemoteConfigService::Values> RemoteConfigService::ParseValues(std::string_view text, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<Values> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Bounded before anything prints a nested value back to text (which recurses).
  std::string parseWhy;
  const auto parsed = eng::BoundedJson::Parse(text, &parseWhy);
  if (!parsed) return fail(eng::Concat("not JSON: ", parseWhy));
  const Json& doc = *parsed;
  if (!doc.is_object()) return fail("not a JSON object");
  Values out;
  for (const auto& [k, v] : doc.items()) {
    auto value = ValueText(v);
    if (!value) return fail(eng::Concat("value of ", eng::Quoted(k), " is null"));
    out[k] = std::move(*value);
  }
  return out;
}

std::filesystem::path RemoteConfigService::CacheFile() {
  const auto& dir = eng::SaveDir::Current();
  return dir.empty() ? std::filesystem::path() : dir / kCacheFileName;
}

// Every route, whether no source, held or worker, ends in the same finish closure, run from the
// main-thread queue. The source and time-out are taken at the call, so later changes affect only
// later fetches.
void RemoteConfigService::FetchAsync(std::function<void(const FetchResult&)> done) {
  auto& s = S();
  const std::string source = eng::Settings::GetString(eng::Settings::kRemoteValuesSource);
  const uint64_t generation = s.generation;
  auto finish = [generation, done = std::move(done)](FetchResult result, std::optional<Values> values,
                                                     std::string text) {
    auto& st = S();
    if (st.generation != generation) return;  // reset since: a stale fetch
    st.inFlight = false;
    // Replaced only by a good document; after a failed fetch, an earlier set still waiting for
    // Activate stays available.
    if (values) st.fetched = std::move(values);
    if (result.status == FetchResult::Status::NoSource)
      eng::Log::Info(eng::Concat("remote values off: ", result.error));
    else if (!result.ok())
      eng::Log::Warning(eng::Concat("remote values fetch failed: ", result.error));
    // The observer hears the answer before the caller's callback acts on it, so a recording has
    // the answer ahead of its effects.
    if (st.observer && result.status != FetchResult::Status::NoSource) st.observer({result, std::move(text)});
    if (done) done(result);
  };
  if (source.empty()) {
    eng::MainThread::Post([finish] { finish({FetchResult::Status::NoSource, "no remote values source set"}, std::nullopt, {}); });
    return;
  }
  ReadCacheOnce();
  // Assigning over a joinable thread would end the program. If the previous fetch is still
  // running, this blocks the main thread until it finishes.
  s.Join();
  s.inFlight = true;
  // The document's text to the values, as a fetched one is read.
  auto answer = [source](std::string text, FetchResult* result) {
    std::optional<Values> values;
    if (std::string why; !(values = ParseValues(text, &why))) {
      result->status = FetchResult::Status::Failure;
      result->error = eng::Concat("malformed remote values from ", eng::Quoted(source), ": ", why);
    }
    return values;
  };
  if (s.hold) {
    // A recorded success goes through the same parsing as a live one, so a malformed document
    // fails in a replay too.
    s.held.push_back([finish, answer](Answer a) {
      std::optional<Values> values;
      if (a.result.ok()) values = answer(a.text, &a.result);
      finish(std::move(a.result), std::move(values), std::move(a.text));
    });
    return;
  }
  const double timeout = s.timeoutSeconds;
  s.worker = eng::Workers::Start([source, timeout, finish, answer, startedAt = RemoteConfigFetcher::Generation()] {
    FetchResult result;
    std::optional<Values> values;
    auto loaded = RemoteConfigFetcher::Load(source, timeout, startedAt);
    if (!loaded.ok) {
      // Only the error needs setting, since FetchResult starts as Failure.
      result.error = loaded.error;
    } else {
      result.status = FetchResult::Status::Success;
      values = answer(loaded.text, &result);
    }
    // Mutable so that the captured result, values and text can be moved on instead of copied.
    eng::MainThread::Post([finish, result = std::move(result), values = std::move(values),
                           text = std::move(loaded.text)]() mutable {
      finish(std::move(result), std::move(values), std::move(text));
    });
  });
}

void RemoteConfigService::SetAnswerObserver(std::function<void(const Answer&)> observer) {
  S().observer = std::move(observer);
}

// Switching the hold off affects new fetches only; those already held stay queued for Deliver.
void RemoteConfigService::HoldFetches(bool hold) { S().hold = hold; }

bool RemoteConfigService::Deliver(const Answer& answer) {
  auto& s = S();
  if (s.held.empty()) return false;
  auto fetch = std::move(s.held.front());
  s.held.pop_front();
  eng::MainThread::Post([fetch = std::move(fetch), answer] { fetch(answer); });
  return true;
}

// The fetched set is used up, so a second call without a new fetch returns false. A cache that
// cannot be written only logs a warning: the values are active all the same.
bool RemoteConfigService::Activate() {
  auto& s = S();
  if (!s.fetched) return false;
  s.active = std::move(*s.fetched);
  s.fetched.reset();
  WriteCache(s.active);
  return true;
}

// The map's transparent comparison lets the string_view key be looked up without building a
// string.
RemoteConfigValue RemoteConfigService::GetValue(std::string_view key) {
  const auto& s = S();
  if (auto it = s.active.find(key); it != s.active.end()) return {it->second, RemoteConfigValue::Source::Remote};
  if (auto it = s.defaults.find(key); it != s.defaults.end()) return {it->second, RemoteConfigValue::Source::Default};
  return {};
}

bool RemoteConfigService::fetchInFlight() { return S().inFlight; }

void RemoteConfigService::JoinWorker() { S().Join(); }

}  // namespace tt
