#pragma once
// GamesServiceMgr: the game's one leaderboard (the level the player has reached) on the
// games service (LocalGamesService here). Signs the player in, posts the level after every
// cleared level, and opens the leaderboard screen from the leaderboard buttons.
//
//   scene.CreateGameObject("GamesServiceMgr").AddComponent<tt::GamesServiceMgr>();
//   tt::GamesServiceMgr::PostTotalLevel(tt::GameData::GetCurrentLevel() + 1);  // after a win
//   tt::GamesServiceMgr::OnLeaderboardClicked();                                // a button
//
// Whether the player ever signed in is the profile flag "isLoginLB": sign-in is silent at
// start only for a player who signed in before, and a failed attempt clears the flag, so
// start-up stops trying until a leaderboard button is pressed again. A press by a player not
// signed in signs in, and once that succeeds the board opens; every successful sign-in
// posts the level the player stands at, so levels cleared before it count. Failures are
// silent to the player. The board id is the build setting "leaderboard_id" (Constant::LB_LEVEL_COMPLETE).
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Singleton.h"

namespace tt {

class GamesServiceMgr : public eng::SingletonMono<GamesServiceMgr> {
 public:
  // Crash-reporter breadcrumbs of a sign-in that threw.
  static constexpr const char* kSignInException = "Login leaderboard exception";
  static constexpr const char* kSignInException2 = "Login leaderboard exception2";

  struct Hooks {
    // Before the trip into the leaderboard screen: that trip is not a return to the app,
    // so no app-return advertisement may follow it (the ads layer fills this).
    std::function<void()> DisableAppReturnAd;
  };
  static Hooks& Events();

  // The last sign-in attempt of this run succeeded.
  static bool isSignIn();

  static void SignIn();
  static void SignIn01();
  static void AddScoreToLeaderboard(std::string_view leaderboardId, int64_t score);
  static void PostTotalLevel(int64_t totalLevel);
  static void OnLeaderboardClicked();
  static void ShowLeaderboardsUI();

 protected:
  void Start() override;
};

}  // namespace tt
