/*
 * Keeps score boards in one JSON file in the save directory and plays out sign-in from a setting.
 * Activate must precede Authenticate, and ReportScore refuses scores until the sign-in posted to
 * the main thread has run. Reports and loads go through ReadStore each time, so no scores are
 * cached between calls; a kept score rewrites the whole file. Its shape is an object "boards" that
 * maps a board id to an array of entries with player, name, score and time.
 */
#include "platform/LocalGamesService.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/AtomicFile.h"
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

struct ServiceState {
  bool activated = false;
  bool authenticated = false;
  std::function<void()> presenter;
  int shows = 0;
  void Reset() { *this = ServiceState{}; }
};
ServiceState& S() {
  static ServiceState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

// An empty path means there is no save directory: ReadStore then returns no boards and WriteStore
// fails.
fs::path StoreFile() {
  const fs::path& dir = eng::SaveDir::Current();
  return dir.empty() ? fs::path() : dir / LocalGamesService::kFileName;
}

std::string LocalPlayerId() {
  const std::string& id = eng::DeviceInfo::deviceUniqueIdentifier();
  return id.empty() ? std::string("local") : id;
}

// The stored boards, or an empty object when there is no usable file.
Json ReadStore() {
  const fs::path file = StoreFile();
  if (file.empty()) return Json::object();
  std::error_code ec;
  // symlink_status looks at the link itself, so a link is refused below as not regular, even if it
  // points to a regular file.
  const fs::file_status st = fs::symlink_status(file, ec);
  if (ec || st.type() == fs::file_type::not_found) return Json::object();
  if (st.type() != fs::file_type::regular) {
    eng::Log::Warning("games service: " + file.string() + " is not a regular file; scores start empty");
    return Json::object();
  }
  std::string error;
  auto text = eng::AtomicFile::Read(file, LocalGamesService::kMaxFileBytes, &error);
  // Parsing without exceptions yields a discarded value on bad text; that, a failed read and a
  // non-object root all fail the is_object test.
  Json j = text ? Json::parse(*text, nullptr, false) : Json();
  if (!j.is_object()) {
    eng::Log::Warning("games service: unreadable score file" + (error.empty() ? std::string() : ": " + error) +
                      "; scores start empty");
    return Json::object();
  }
  return j;
}

bool WriteStore(const Json& store) {
  const fs::path file = StoreFile();
  if (file.empty()) return false;
  std::error_code ec;
  // The temporary is opened by name: a link planted there must not redirect the write.
  const fs::path temp = eng::AtomicFile::TempPathFor(file);
  if (fs::is_symlink(fs::symlink_status(temp, ec))) fs::remove(temp, ec);
  const fs::file_status st = fs::symlink_status(file, ec);
  if (st.type() != fs::file_type::not_found && st.type() != fs::file_type::regular) {
    eng::Log::Warning("games service: " + file.string() + " is not a regular file; score not kept");
    return false;
  }
  const std::string bytes = store.dump();
  // Checked before writing, with the same cap ReadStore passes, so an oversized store leaves the
  // old file as it was.
  if (bytes.size() > LocalGamesService::kMaxFileBytes) {
    eng::Log::Warning("games service: score file would pass its size cap; score not kept");
    return false;
  }
  std::string error;
  if (!eng::AtomicFile::Write(file, bytes, &error)) {
    eng::Log::Error("games service: " + error);
    return false;
  }
  return true;
}

// Fields that are missing or of the wrong type, such as a score of 12.5, keep the defaults of
// Score instead of throwing.
LocalGamesService::Score ScoreOf(const Json& e) {
  LocalGamesService::Score s;
  if (!e.is_object()) return s;
  if (e.contains("player") && e["player"].is_string()) s.playerId = e["player"].get<std::string>();
  if (e.contains("name") && e["name"].is_string()) s.playerName = e["name"].get<std::string>();
  if (e.contains("score") && e["score"].is_number_integer()) s.value = e["score"].get<int64_t>();
  if (e.contains("time") && e["time"].is_number_integer()) s.timeUnix = e["time"].get<int64_t>();
  return s;
}

// Holds the local player's best score in one entry. With 500 stored, a report of 300 returns true
// without a write, while 700 replaces score and time in place.
bool KeepScore(std::string_view boardId, int64_t score) {
  Json store = ReadStore();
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
  // The cap stops new entries alone; a player already on a full board can still improve.
  if (list.size() >= LocalGamesService::kMaxScoresPerBoard) return false;
  list.push_back({{"player", me}, {"name", LocalGamesService::kLocalPlayerName}, {"score", score}, {"time", now}});
  return WriteStore(store);
}

}  // namespace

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
  if (!S().activated) throw std::logic_error("games service used before it was activated");
  const bool ok = eng::Settings::GetString(eng::Settings::kGamesServiceSignIn) != eng::Settings::kSignInFail;
  // ok is fixed at the call but takes effect when the task runs. authenticated is set before done,
  // so the callback can report a score at once.
  eng::MainThread::Post([ok, done = std::move(done)] {
    S().authenticated = ok;
    if (done) done(ok);
  });
}

bool LocalGamesService::IsAuthenticated() { return S().authenticated; }

// The score is written before this returns and just the result is deferred, so LoadScores right
// after the call already sees it. done gets false when signed out, on a refused id or when the
// score could not be kept.
void LocalGamesService::ReportScore(std::string_view boardId, int64_t score, std::function<void(bool)> done) {
  bool taken = false;
  if (!S().authenticated) eng::Log::Info("games service: score not reported, no signed-in user");
  else if (!IsValidBoardId(boardId)) eng::Log::Warning(eng::Concat("games service: refused board id '", boardId, "'"));
  else taken = KeepScore(boardId, score);
  if (done) eng::MainThread::Post([taken, done = std::move(done)] { done(taken); });
}

void LocalGamesService::SetLeaderboardPresenter(std::function<void()> presenter) { S().presenter = std::move(presenter); }

void LocalGamesService::ShowLeaderboardUI() {
  ++S().shows;
  if (S().presenter) S().presenter();
  else eng::Log::Info("games service: no leaderboard screen installed");
}

int LocalGamesService::leaderboardShows() { return S().shows; }

std::vector<LocalGamesService::Score> LocalGamesService::LoadScores(std::string_view boardId) {
  std::vector<Score> out;
  const Json store = ReadStore();
  // The const operator[] requires an existing key, so contains has to be tested first.
  if (!store.contains("boards") || !store["boards"].is_object()) return out;
  const Json& boards = store["boards"];
  const auto it = boards.find(std::string(boardId));
  if (it == boards.end() || !it->is_array()) return out;
  for (const Json& e : *it)
    if (Score s = ScoreOf(e); !s.playerId.empty()) out.push_back(std::move(s));
  // Highest first; equal scores keep their file order, so 500, 700, 500 becomes 700 and then the
  // two 500s as stored.
  std::stable_sort(out.begin(), out.end(), [](const Score& a, const Score& b) { return a.value > b.value; });
  return out;
}

}  // namespace tt
