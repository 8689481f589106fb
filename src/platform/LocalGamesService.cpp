/*
 * Keeps leaderboard scores for one local player in a JSON file in the save directory and imitates
 * the sign-in of an online games service. A reported score passes the sign-in and board id checks,
 * then the whole file is read, changed and written back; loading scores reads the file afresh.
 * Activate has to come before Authenticate, and reports are refused until the sign-in result has
 * arrived. Completion callbacks are posted to the main thread instead of being called directly.
 */
#include "platform/LocalGamesService.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Settings.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/device/DeviceInfo.h"

namespace fs = std::filesystem;

namespace tt {
namespace {

using Json = nlohmann::ordered_json;

// State of the running process only. Scores live in the file, so a reset drops the sign-in, the
// presenter and the show count but no scores.
struct ServiceState {
  bool activated = false;
  bool authenticated = false;
  std::function<void()> presenter;
  int shows = 0;
  void Reset() { *this = ServiceState{}; }
};
// A function-local static is built on first use, so it does not depend on the order in which
// static objects of different files are initialised.
ServiceState& S() {
  static ServiceState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

// An empty path means there is no save directory: reading then gives no scores and writing reports
// failure.
fs::path StoreFile() {
  const fs::path& dir = eng::SaveDir::Current();
  return dir.empty() ? fs::path() : dir / LocalGamesService::kFileName;
}

// The fallback keeps the id from being empty, which matters because LoadScores leaves out entries
// without a player id.
std::string LocalPlayerId() {
  const std::string& id = eng::DeviceInfo::deviceUniqueIdentifier();
  return id.empty() ? std::string("local") : id;
}

// The stored boards: an empty object when there is no file, nullopt (with *why set) when
// something unusable lies there (not a regular file, a link, too big, not a JSON object, or
// nested past the JSON bound).
std::optional<Json> ReadStore(std::string* why) {
  const fs::path file = StoreFile();
  if (file.empty()) return Json::object();
  std::error_code ec;
  // symlink_status looks at the link itself, not its target, so a link fails the regular-file
  // check below and is not followed.
  const fs::file_status st = fs::symlink_status(file, ec);
  if (ec || st.type() == fs::file_type::not_found) return Json::object();
  if (st.type() != fs::file_type::regular) {
    *why = "not a regular file";
    return std::nullopt;
  }
  auto text = eng::AtomicFile::Read(file, LocalGamesService::kMaxFileBytes, why);
  if (!text) return std::nullopt;
  auto j = eng::BoundedJson::Parse(*text, why);
  if (j && !j->is_object()) *why = "not a JSON object";
  if (!j || !j->is_object()) return std::nullopt;
  return j;
}

// For reading: an unusable file shows no scores (it is moved aside by the next write).
Json ReadStoreOrEmpty() {
  std::string why;
  auto store = ReadStore(&why);
  if (store) return std::move(*store);
  eng::Log::Warning(eng::Concat("games service: unusable score file ", eng::Quoted(StoreFile().string()), " (", why,
                                "); no scores shown"));
  return Json::object();
}

// For writing: an unusable file is moved aside as the preferences store does with a damaged
// one (kept for a person to look at, never overwritten or written through), and the scores
// start empty. nullopt when it cannot be moved.
std::optional<Json> ReadStoreForWrite() {
  std::string why;
  if (auto store = ReadStore(&why)) return store;
  std::string error;
  const fs::path aside = eng::AtomicFile::MoveAside(StoreFile(), &error);
  if (aside.empty()) {
    eng::Log::Warning(eng::Concat("games service: unusable score file (", why, ") ", error, "; score not kept"));
    return std::nullopt;
  }
  eng::Log::Warning(eng::Concat("games service: unusable score file (", why, ") moved aside to ",
                                eng::Quoted(aside.string()), "; scores start empty"));
  return Json::object();
}

bool WriteStore(const Json& store) {
  const fs::path file = StoreFile();
  if (file.empty()) return false;
  const auto bytes = eng::BoundedJson::Dump(store);
  // The same cap applies when reading. A larger file would be judged unusable on the next read, so
  // the write is refused and the old file stays.
  if (!bytes || bytes->size() > LocalGamesService::kMaxFileBytes) {
    eng::Log::Warning("games service: score file would pass its size cap; score not kept");
    return false;
  }
  std::string error;
  if (!eng::AtomicFile::Write(file, *bytes, &error)) {
    eng::Log::Error("games service: " + error);
    return false;
  }
  return true;
}

// Checks the type of each field before reading it, because get throws on a mismatch. A damaged
// entry keeps defaults for the bad fields: with "score" stored as text, the player id is still
// read and the value stays at its default.
LocalGamesService::Score ScoreOf(const Json& e) {
  LocalGamesService::Score s;
  if (!e.is_object()) return s;
  if (e.contains("player") && e["player"].is_string()) s.playerId = e["player"].get<std::string>();
  if (e.contains("name") && e["name"].is_string()) s.playerName = e["name"].get<std::string>();
  if (e.contains("score") && e["score"].is_number_integer()) s.value = e["score"].get<int64_t>();
  if (e.contains("time") && e["time"].is_number_integer()) s.timeUnix = e["time"].get<int64_t>();
  return s;
}

// The store has the form {"boards": {id: [{"player", "name", "score", "time"}]}}, with one entry
// per player holding the best score. With 900 stored, a report of 850 returns true and leaves the
// file alone, while 1200 replaces both score and time.
bool KeepScore(std::string_view boardId, int64_t score) {
  auto read = ReadStoreForWrite();
  if (!read) return false;
  Json& store = *read;
  // Indexing adds a null when the key is missing, and the type check then turns a null or a value
  // of the wrong kind into an empty container. The same pattern serves the board's list.
  Json& boards = store["boards"];
  if (!boards.is_object()) boards = Json::object();
  Json& list = boards[std::string(boardId)];
  if (!list.is_array()) list = Json::array();
  const std::string me = LocalPlayerId();
  const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  for (Json& e : list)
    if (ScoreOf(e).playerId == me) {
      if (ScoreOf(e).value >= score) return true;
      e["score"] = score;
      e["time"] = now;
      return WriteStore(store);
    }
  // The limit stops new entries only; a player already on a full board was handled in the loop and
  // can still improve.
  if (list.size() >= LocalGamesService::kMaxScoresPerBoard) return false;
  list.push_back({{"player", me}, {"name", LocalGamesService::kLocalPlayerName}, {"score", score}, {"time", now}});
  return WriteStore(store);
}

}  // namespace

// Accepts 1 to 64 ASCII characters. The ranges are spelled out, so the result does not depend on
// the locale.
bool LocalGamesService::IsValidBoardId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
  });
}

void LocalGamesService::Activate() {
  (void)registered;
  S().activated = true;
}
bool LocalGamesService::isActivated() { return S().activated; }

void LocalGamesService::Authenticate(std::function<void(bool)> done) {
  // Calling this too early is a programming error and throws, whereas a failed sign-in is reported
  // through done.
  if (!S().activated) throw std::logic_error("games service used before it was activated");
  const bool ok = eng::Settings::GetString(eng::Settings::kGamesServiceSignIn) != eng::Settings::kSignInFail;
  // The outcome is fixed now but takes effect in the posted task, just before done is called, so
  // done already sees the new state. Code after this call should not count on it.
  eng::MainThread::Post([ok, done = std::move(done)] {
    S().authenticated = ok;
    if (done) done(ok);
  });
}

bool LocalGamesService::IsAuthenticated() { return S().authenticated; }

// The file work finishes before this returns, and only the callback is deferred; the board id view
// therefore need not outlive the call. done gets false for a missing sign-in, a refused id or a
// score that could not be stored.
void LocalGamesService::ReportScore(std::string_view boardId, int64_t score, std::function<void(bool)> done) {
  bool taken = false;
  if (!S().authenticated) eng::Log::Info("games service: score not reported, no signed-in user");
  else if (!IsValidBoardId(boardId)) eng::Log::Warning(eng::Concat("games service: refused board id '", boardId, "'"));
  else taken = KeepScore(boardId, score);
  if (done) eng::MainThread::Post([taken, done = std::move(done)] { done(taken); });
}

void LocalGamesService::SetLeaderboardPresenter(std::function<void()> presenter) { S().presenter = std::move(presenter); }

void LocalGamesService::ShowLeaderboardUI() {
  // Counted before the presenter is looked at, so requests without an installed screen count too.
  ++S().shows;
  if (S().presenter) S().presenter();
  else eng::Log::Info("games service: no leaderboard screen installed");
}

int LocalGamesService::leaderboardShows() { return S().shows; }

std::vector<LocalGamesService::Score> LocalGamesService::LoadScores(std::string_view boardId) {
  std::vector<Score> out;
  const Json store = ReadStoreOrEmpty();
  // The store is const, and indexing a const JSON object with a missing key is undefined, so
  // contains has to come first.
  if (!store.contains("boards") || !store["boards"].is_object()) return out;
  const Json& boards = store["boards"];
  const auto it = boards.find(std::string(boardId));
  if (it == boards.end() || !it->is_array()) return out;
  for (const Json& e : *it)
    if (Score s = ScoreOf(e); !s.playerId.empty()) out.push_back(std::move(s));
  // Highest score first; the stable sort leaves ties in file order, so a 300, b 500, c 300 becomes
  // b, a, c.
  std::stable_sort(out.begin(), out.end(), [](const Score& a, const Score& b) { return a.value > b.value; });
  return out;
}

}  // namespace tt
