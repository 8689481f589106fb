#include "services/GamesServiceMgr.h"

#include <exception>
#include <string>

#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "persistence/GameData.h"
#include "platform/AppServices.h"
#include "platform/LocalGamesService.h"

namespace tt {
namespace {

struct MgrState {
  GamesServiceMgr::Hooks hooks;
  bool isSignIn = false;
  void Reset() { *this = MgrState{}; }
};
MgrState& S() {
  static MgrState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

// A sign-in that succeeds posts the level the player stands at at once: levels cleared
// while signed out were never posted. One started from a button then opens the board, so
// the press that signed in is answered.
void OnSignInResult(bool success, bool showBoard) {
  S().isSignIn = success;
  if (!success) {
    GameData::NotLoginLB();
    return;
  }
  GameData::LoginLB();
  if (GameData::GetCurrentLevel() > 0) GamesServiceMgr::PostTotalLevel(GameData::GetCurrentLevel() + 1);
  if (showBoard) LocalGamesService::ShowLeaderboardUI();
}

void Attempt(const char* breadcrumb, bool showBoard) {
  try {
    LocalGamesService::Authenticate([showBoard](bool success) { OnSignInResult(success, showBoard); });
  } catch (const std::exception& e) {
    S().isSignIn = false;
    GameData::NotLoginLB();
    eng::Log::Error(std::string("leaderboard sign-in: ") + e.what());
    AppServices::CrashReporterLog(breadcrumb);
  }
}

}  // namespace

GamesServiceMgr::Hooks& GamesServiceMgr::Events() {
  (void)registered;
  return S().hooks;
}

bool GamesServiceMgr::isSignIn() { return S().isSignIn; }

void GamesServiceMgr::Start() {
  gameObject().SetDontDestroyOnLoad(true);
  // The service is activated before the sign-in below uses it.
  LocalGamesService::Activate();
  if (GameData::IsLoginedLB()) SignIn();
}

void GamesServiceMgr::SignIn() { Attempt(kSignInException, false); }
void GamesServiceMgr::SignIn01() { Attempt(kSignInException2, true); }

void GamesServiceMgr::AddScoreToLeaderboard(std::string_view leaderboardId, int64_t score) {
  // Zero and negative scores are dropped without a log entry.
  if (score <= 0) return;
  LocalGamesService::ReportScore(leaderboardId, score);  // fire and forget
}

void GamesServiceMgr::PostTotalLevel(int64_t totalLevel) {
  // Asks the service itself rather than isSignIn, which only holds the last reported result.
  if (!LocalGamesService::IsAuthenticated()) return;
  const std::string board = Constant::LB_LEVEL_COMPLETE();
  if (board.empty()) return;  // this build has no leaderboard
  AddScoreToLeaderboard(board, totalLevel);
}

void GamesServiceMgr::OnLeaderboardClicked() {
  if (S().hooks.DisableAppReturnAd) S().hooks.DisableAppReturnAd();
  ShowLeaderboardsUI();
}

void GamesServiceMgr::ShowLeaderboardsUI() {
  if (GameData::IsLoginedLB()) LocalGamesService::ShowLeaderboardUI();
  else SignIn01();
}

}  // namespace tt
