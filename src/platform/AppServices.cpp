/*
 * Runs start-up jobs on worker threads and hands their results back on the main thread, with the
 * shared state in one ServicesState. The dependency check, the sign-in and the push token go
 * through RunAsync: the job runs on a worker, its completion is posted, and it takes effect only
 * if no reset came between. Sign-in and token both use IdentityValue, which finds or creates a
 * value in a JSON file of the save folder. Permissions and breadcrumbs live in memory only, so a
 * reset empties them.
 */
#include "platform/AppServices.h"

#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Settings.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/core/Workers.h"

namespace fs = std::filesystem;

namespace tt {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kUserIdKey = "userId";
constexpr const char* kPushTokenKey = "pushToken";
constexpr size_t kMaxBreadcrumbs = 64;
constexpr size_t kUserIdLength = 28;
constexpr size_t kPushTokenLength = 64;

// Only the breadcrumbs have a lock. The other fields must be touched from one thread, which is why
// workers capture what they need and leave reading this state to their posted completions.
struct ServicesState {
  uint64_t generation = 1;  // bumped by Reset: completions of older workers are dropped
  std::vector<std::thread> workers;
  AppServices::TokenHandler onToken;
  AppServices::MessageHandler onMessage;
  std::vector<std::string> permissions;
  int permissionRequests = 0;
  std::mutex breadcrumbMutex;  // breadcrumbs may come from the ad network's threads
  std::deque<std::string> breadcrumbs;

  // Waits for running workers as well as finished ones. Clearing the list afterwards is allowed
  // because no thread in it is joinable any more; destroying a joinable std::thread ends the
  // program.
  void Join() {
    for (auto& w : workers)
      if (w.joinable()) w.join();
    workers.clear();
  }
  // Joining does not cancel completions already posted. They carry the old number: a worker
  // started at generation 1 posts 1, the state now says 2, and the completion does nothing.
  void Reset() {
    ++generation;
    Join();
    onToken = nullptr;
    onMessage = nullptr;
    permissions.clear();
    permissionRequests = 0;
    std::lock_guard lock(breadcrumbMutex);
    breadcrumbs.clear();
  }
  ~ServicesState() { Join(); }
};
ServicesState& S() {
  static ServicesState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });
// Completions stay queued; the workers themselves are over when this returns.
const bool joinable = eng::Workers::RegisterOwner([] { S().Join(); });

// Runs `work` on a worker and its completion on the main thread, unless reset meanwhile.
template <class Result>
void RunAsync(std::function<Result()> work, std::function<void(const Result&)> done) {
  // The generation is taken here, when the job starts, and not on the worker, so a reset during
  // the job makes its result stale. Since the list is joined before a new worker is added, jobs
  // run one after another, and a call made while one is running waits for it.
  auto& s = S();
  const uint64_t generation = s.generation;
  // Finished workers are reaped here so the list stays short over a long run.
  s.Join();
  s.workers.push_back(eng::Workers::Start([generation, work = std::move(work), done = std::move(done)] {
    Result result = work();
    eng::MainThread::Post([generation, done, result = std::move(result)] {
      // An empty `done` is allowed: the job still runs and its result is discarded.
      if (S().generation == generation && done) done(result);
    });
  }));
}

std::string RandomText(size_t length, std::string_view alphabet) {
  std::random_device rd;  // not the game's seeded source: ids differ between installs
  // Both bounds are inclusive, hence the minus one: 62 letters and digits give indices 0 to 61.
  // The alphabet must not be empty, or the subtraction wraps around.
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string out(length, ' ');
  for (char& c : out) c = alphabet[pick(rd)];
  return out;
}

// The identity file is shared by the sign-in and the token workers.
std::mutex& IdentityMutex() {
  static std::mutex m;
  return m;
}

// The value under `key` in the identity file, made and stored on first use. Nullopt with
// `error` when it cannot be stored (no save folder, unwritable file).
std::optional<std::string> IdentityValue(const fs::path& dir, const char* key, size_t length, std::string_view alphabet,
                                         std::string& error) {
  if (dir.empty()) {
    error = "no save folder";
    return std::nullopt;
  }
  // Held from the read to the write. Otherwise two callers could each read the old document, and
  // the later write would lose the key the earlier one had added.
  std::lock_guard lock(IdentityMutex());
  const fs::path file = dir / AppServices::kIdentityFileName;
  Json doc = Json::object();
  std::error_code ec;
  // A file that cannot be read, does not parse or is not an object counts as an empty document, so
  // a new value is made and the write below replaces that file.
  if (fs::exists(file, ec)) {
    std::string readError;
    if (auto text = eng::AtomicFile::Read(file, 64 * 1024, &readError)) {
      if (auto parsed = eng::BoundedJson::Parse(*text); parsed && parsed->is_object()) doc = std::move(*parsed);
    }
  }
  // A value of another type or an empty string counts as absent and is made anew.
  if (auto it = doc.find(key); it != doc.end() && it->is_string() && !it->get<std::string>().empty())
    return it->get<std::string>();
  std::string value = RandomText(length, alphabet);
  // Only this key changes; the other members read from the file are written back with it, so
  // making a token keeps the user id.
  doc[key] = value;
  const auto text = eng::BoundedJson::Dump(doc, &error, 1, '\t');
  // The new value is returned only once it is on disk. Without that, a caller could use an id that
  // the next run would not find.
  if (!text || !eng::AtomicFile::Write(file, *text, &error)) return std::nullopt;
  return value;
}

constexpr std::string_view kIdAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kHex = "0123456789abcdef";

}  // namespace

const char* AppServices::ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "?";
}

void AppServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  (void)registered;
  (void)joinable;
  // Settings are main-thread state: read here, answer from the worker.
  const bool fail = eng::Settings::GetString(eng::Settings::kServicesDependencyCheck) == eng::Settings::kDependencyFail;
  // The wrapper around `done` is never empty itself, so RunAsync's own check cannot catch an empty
  // callback; the wrapper has to test it.
  RunAsync<DependencyStatus>(
      [fail] { return fail ? DependencyStatus::UnavailableOther : DependencyStatus::Available; },
      [done = std::move(done)](const DependencyStatus& s) {
        if (done) done(s);
      });
}

void AppServices::SignInAnonymouslyAsync(std::function<void(const SignInResult&)> done) {
  // Fixed before the worker starts, so the job keeps this folder even if the current one changes
  // meanwhile.
  const fs::path dir = eng::SaveDir::Current();
  RunAsync<SignInResult>(
      [dir] {
        // Starts as Failed by default, so only the success branch sets a status; the other one
        // just adds the reason.
        SignInResult r;
        std::string error;
        if (auto id = IdentityValue(dir, kUserIdKey, kUserIdLength, kIdAlphabet, error)) {
          r.status = SignInResult::Status::Success;
          r.userId = std::move(*id);
        } else {
          r.error = eng::Concat("cannot keep the user id: ", error);
        }
        return r;
      },
      std::move(done));
}

void AppServices::SubscribeMessaging(TokenHandler onToken, MessageHandler onMessage) {
  auto& s = S();
  // Both handlers are in place before the worker starts, and the completion looks onToken up at
  // delivery instead of capturing it, so the token goes to whichever handler is current then.
  s.onToken = std::move(onToken);
  s.onMessage = std::move(onMessage);
  const fs::path dir = eng::SaveDir::Current();
  RunAsync<std::optional<std::string>>(
      [dir]() -> std::optional<std::string> {
        std::string error;
        auto token = IdentityValue(dir, kPushTokenKey, kPushTokenLength, kHex, error);
        if (!token) eng::Log::Warning(eng::Concat("push token unavailable: ", error));
        return token;
      },
      [](const std::optional<std::string>& token) {
        if (token && S().onToken) S().onToken(*token);
      });
}

void AppServices::DeliverMessage(Message message) {
  // A reset between this call and the delivery drops the message. The handler is looked up at
  // delivery, so one subscribed in between still receives it.
  eng::MainThread::Post([generation = S().generation, message = std::move(message)] {
    if (S().generation == generation && S().onMessage) S().onMessage(message);
  });
}

bool AppServices::HasUserPermission(std::string_view permission) {
  for (const auto& p : S().permissions)
    if (p == permission) return true;
  return false;
}

void AppServices::RequestUserPermission(std::string_view permission) {
  auto& s = S();
  // Counts requests, not grants: asking twice for the same permission gives 2 here but one entry
  // in the list.
  ++s.permissionRequests;
  eng::Log::Info(eng::Concat("permission requested: ", permission));
  if (!HasUserPermission(permission)) s.permissions.emplace_back(permission);
}

int AppServices::permissionRequests() { return S().permissionRequests; }

void AppServices::CrashReporterLog(std::string_view line) {
  auto& s = S();
  {
    std::lock_guard lock(s.breadcrumbMutex);
    s.breadcrumbs.emplace_back(line);
    // One line goes in and at most one comes out: the 65th entry pushes out the oldest and leaves
    // 64.
    if (s.breadcrumbs.size() > kMaxBreadcrumbs) s.breadcrumbs.pop_front();
  }
  eng::Log::Info(eng::Concat("crash reporter: ", line));
}

std::vector<std::string> AppServices::CrashReporterBreadcrumbs() {
  std::lock_guard lock(S().breadcrumbMutex);
  // Copies the lines while the lock is held, so the caller's list does not change when more are
  // logged.
  return {S().breadcrumbs.begin(), S().breadcrumbs.end()};
}

void AppServices::JoinWorkers() { S().Join(); }

}  // namespace tt
