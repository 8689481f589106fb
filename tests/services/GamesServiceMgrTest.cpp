// The leaderboard manager: silent sign-in only for a player who signed in before, the flag
// cleared by a failure, posting only positive levels of a signed-in player, and a button
// that signs in first and opens the board the next time.
#include "services/GamesServiceMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/StaticState.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Settings.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "platform/AppServices.h"
#include "platform/LocalGamesService.h"
#include "support/GameHarness.h"

namespace tt {
namespace {

class GamesServiceMgrTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenProfile(); }
  void OpenProfile() {
    ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
    eng::SaveDir::Set(h.saveDir());
    LocalGamesService::SetLeaderboardPresenter([this] { ++boardsShown; });
  }
  // A run of the game: the manager starts, its sign-in answers.
  void StartRun() {
    if (mgr) h.scene().Destroy(*mgr);
    mgr = &h.scene().CreateGameObject("GamesServiceMgr");
    mgr->AddComponent<GamesServiceMgr>();
    h.StepFrames(2);
    eng::MainThread::Drain();
  }
  static void FailSignIns() { eng::Settings::SetString(eng::Settings::kGamesServiceSignIn, eng::Settings::kSignInFail); }
  static size_t Posted() { return LocalGamesService::LoadScores(Constant::LB_LEVEL_COMPLETE()).size(); }

  test::GameHarness h;
  eng::GameObject* mgr = nullptr;
  int boardsShown = 0;
};

TEST_F(GamesServiceMgrTest, FreshInstallDoesNotSignInAtStart) {
  StartRun();
  EXPECT_TRUE(mgr->dontDestroyOnLoad());  // kept across scene loads
  EXPECT_FALSE(LocalGamesService::IsAuthenticated());
  EXPECT_FALSE(GamesServiceMgr::isSignIn());
  GamesServiceMgr::PostTotalLevel(3);
  EXPECT_EQ(Posted(), 0u);
}

TEST_F(GamesServiceMgrTest, ButtonSignsInThenOpensTheBoardWithTheLevelsClearedBefore) {
  StartRun();
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 4);  // four levels cleared while signed out
  int tripsOut = 0;
  GamesServiceMgr::Events().DisableAppReturnAd = [&] { ++tripsOut; };
  GamesServiceMgr::OnLeaderboardClicked();
  EXPECT_EQ(boardsShown, 0);
  eng::MainThread::Drain();
  EXPECT_EQ(boardsShown, 1) << "the press that signed in opens the board";
  EXPECT_TRUE(GameData::IsLoginedLB());
  EXPECT_TRUE(GamesServiceMgr::isSignIn());
  auto posted = LocalGamesService::LoadScores(Constant::LB_LEVEL_COMPLETE());
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].value, 5);  // the level the player stands at, as after a win
  GamesServiceMgr::OnLeaderboardClicked();
  EXPECT_EQ(boardsShown, 2);
  EXPECT_EQ(tripsOut, 2);

  GamesServiceMgr::AddScoreToLeaderboard("other_board", 0);  // posts nothing
  EXPECT_TRUE(LocalGamesService::LoadScores("other_board").empty());
  GamesServiceMgr::AddScoreToLeaderboard("other_board", 1);
  EXPECT_EQ(LocalGamesService::LoadScores("other_board").size(), 1u);
  GamesServiceMgr::PostTotalLevel(7);
  auto scores = LocalGamesService::LoadScores(Constant::LB_LEVEL_COMPLETE());
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].value, 7);
}

TEST_F(GamesServiceMgrTest, SigningInWithNothingClearedPostsNothing) {
  StartRun();
  GamesServiceMgr::OnLeaderboardClicked();
  eng::MainThread::Drain();
  EXPECT_EQ(boardsShown, 1);
  EXPECT_EQ(Posted(), 0u);
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 1);  // one level cleared: the next sign-in posts it
  GamesServiceMgr::SignIn();
  eng::MainThread::Drain();
  ASSERT_EQ(Posted(), 1u);
  EXPECT_EQ(boardsShown, 1) << "a silent sign-in opens nothing";
}

TEST_F(GamesServiceMgrTest, SignedInPlayerSignsInSilentlyUntilAnAttemptFails) {
  GameData::LoginLB();
  StartRun();
  EXPECT_TRUE(LocalGamesService::IsAuthenticated());
  GamesServiceMgr::PostTotalLevel(9);
  EXPECT_EQ(Posted(), 1u);

  // Next start: the service refuses; the flag is cleared silently.
  eng::StaticState::ResetAll();
  OpenProfile();
  FailSignIns();
  StartRun();
  EXPECT_FALSE(GameData::IsLoginedLB());
  EXPECT_FALSE(GamesServiceMgr::isSignIn());
  EXPECT_EQ(boardsShown, 0);

  // And the start after that does not try at all (a working service stays unasked).
  eng::StaticState::ResetAll();
  OpenProfile();
  StartRun();
  EXPECT_FALSE(LocalGamesService::IsAuthenticated());
}

TEST_F(GamesServiceMgrTest, SignInThatThrowsClearsTheFlagAndLeavesABreadcrumb) {
  GameData::LoginLB();
  GamesServiceMgr::SignIn();  // the service was never activated: the attempt throws
  EXPECT_FALSE(GameData::IsLoginedLB());
  GamesServiceMgr::SignIn01();
  const auto crumbs = AppServices::CrashReporterBreadcrumbs();
  ASSERT_GE(crumbs.size(), 2u);
  EXPECT_EQ(crumbs[crumbs.size() - 2], GamesServiceMgr::kSignInException);
  EXPECT_EQ(crumbs.back(), GamesServiceMgr::kSignInException2);
}

}  // namespace
}  // namespace tt
