/*
 * Runs the sandbox scene under the test harness in two forms. Built from options, the sandbox taps
 * by itself until its run ends; added by hand with the tapper off, it leaves the pointer or the
 * board to the test. Tests step frames until spawning is over or the run has ended, then compare
 * the result, the counts and the summary line. The summary and the exit code are static, so the
 * summary can still be read once the scene is gone. The last test covers the command-line option
 * that selects the level.
 */
#include "app/Sandbox.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "app/BoardScene.h"
#include "app/CommandLine.h"
#include "board/BoxManager.h"
#include "board/DragableObject.h"
#include "board/GameLogicController.h"
#include "board/SoundSpawnObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "levels/LevelHelper.h"
#include "persistence/GameData.h"
#include "support/GameHarness.h"

namespace tt::test {
namespace {

class SandboxRun : public ::testing::Test {
 protected:
  // The board scene with a sandbox that only listens to the pointer (no tapper).
  Sandbox& Manual(int levelIndex) {
    // With this size the tap at (540, 960) lands in the middle of the screen.
    eng::Input::SetScreenSize({1080, 1920});
    BoardScene::Build(h->scene());
    return h->scene().CreateGameObject("Sandbox").AddComponent<Sandbox>(levelIndex, false);
  }
  // Checks the condition before each frame, so nothing is stepped if it already holds. It also
  // returns quietly at the frame limit, so callers assert the condition afterwards.
  void StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
    for (int i = 0; i < maxFrames && !done(); ++i) h->StepFrames(1);
  }
  // GoogleTest makes a new fixture object for each test, so no scene carries over. Holding a
  // pointer lets a test destroy the harness early.
  std::unique_ptr<GameHarness> h = std::make_unique<GameHarness>();
};

TEST_F(SandboxRun, HeadlessTapperPlaysTheLevelToAnEnd) {
  Options o;
  o.headless = true;
  o.sandboxLevel = 2;
  Sandbox::Build(h->scene(), o);
  Sandbox* sb = h->scene().FindObjectOfType<Sandbox>();
  ASSERT_NE(sb, nullptr);
  StepUntil([&] { return sb->ended(); }, 60 * 600);
  ASSERT_TRUE(sb->ended());
  // The tapper may win or lose, so both endings pass; the summary's zero is required only of a
  // cleared board.
  EXPECT_TRUE(sb->result() == Sandbox::kCleared || sb->result() == Sandbox::kTrayFull) << sb->result();
  EXPECT_GT(sb->taps(), 0);
  const int triples = LevelHelper::GetObjectCountByLevel(2);
  const std::string& line = Sandbox::LastSummary();
  EXPECT_NE(line.find("level 2 (Lv. 3)"), std::string::npos) << line;
  EXPECT_NE(line.find("triples spawned " + std::to_string(triples)), std::string::npos) << line;
  if (sb->result() == Sandbox::kCleared) {
    EXPECT_NE(line.find("objects left 0,"), std::string::npos) << line;
  }
  EXPECT_TRUE(h->app().quitRequested());
  EXPECT_EQ(Sandbox::ExitCode(), 0);
}

TEST_F(SandboxRun, MouseTapPicksThroughTheRealPointerPath) {
  Sandbox& sb = Manual(1);
  GameLogicController* board = GameLogicController::I();
  h->StepFrames(2);
  ASSERT_TRUE(sb.isSpawning());
  eng::Camera* cam = eng::Camera::main();
  auto tapAt = [&](glm::vec2 p) {
    eng::Input::FeedPointerDown(p);
    h->StepFrames(1);
    eng::Input::FeedPointerUp(p);
    h->StepFrames(3);
  };
  // While the heap spawns, presses are ignored.
  tapAt({540.f, 960.f});
  EXPECT_FALSE(board->isTouching());
  StepUntil([&] { return !sb.isSpawning(); });
  h->Step(1.5f);
  EXPECT_EQ(SoundSpawnObjects::I()->played(), 4);  // the landing patter ran once through
  const size_t before = board->DragableObjects().size();
  // The object nearest the camera's view of it: the ray through its centre finds it first.
  DragableObject* target = nullptr;
  // Starts far below the heap so that the first object examined becomes the target.
  float highest = -1e9f;
  for (DragableObject* o : board->DragableObjects())
    if (o->transform().position().y > highest) highest = (target = o)->transform().position().y;
  ASSERT_NE(target, nullptr);
  const glm::vec3 s = cam->WorldToScreenPoint(target->transform().position());
  tapAt({s.x, s.y});
  EXPECT_EQ(board->DragableObjects().size(), before - 1);
  EXPECT_EQ(BoxManager::I()->Blocks().size(), 1u);
}

TEST_F(SandboxRun, FullTrayEndsTheRunWithItsSummary) {
  Sandbox& sb = Manual(39);
  // Waiting on both conditions keeps the loop from stopping on an empty board with no spawning
  // under way.
  StepUntil([&] { return !sb.isSpawning() && !GameLogicController::I()->DragableObjects().empty(); });
  GameLogicController* board = GameLogicController::I();
  // Counted before the picks: objects waiting in the tray still count as left at the end.
  const int objects = static_cast<int>(board->DragableObjects().size());
  std::set<int> kinds;
  std::vector<DragableObject*> picks;
  // insert().second is true only for a kind not seen yet, so kinds 3, 3, 5 yield two picks. Seven
  // different kinds cannot form a triple, so nothing merges and the tray fills.
  for (DragableObject* o : board->DragableObjects())
    if (picks.size() < 7 && kinds.insert(o->Index()).second) picks.push_back(o);
  ASSERT_EQ(picks.size(), 7u) << "the level needs seven kinds";
  for (DragableObject* o : picks) board->AddObjectToBoxManager(false, {o});
  h->Step(0.1f);
  ASSERT_TRUE(sb.ended());
  EXPECT_EQ(sb.result(), Sandbox::kTrayFull);
  EXPECT_EQ(sb.objectsLeft(), objects);
  EXPECT_NE(Sandbox::LastSummary().find("result tray full"), std::string::npos);
  EXPECT_TRUE(board->IsOutOfBox());
}

TEST_F(SandboxRun, ARunCutShortStillReportsOnce) {
  Manual(3);
  h->StepFrames(10);
  // Destroys the scene in the middle of the run; the summary must be written during that teardown.
  h.reset();
  EXPECT_NE(Sandbox::LastSummary().find("result stopped"), std::string::npos) << Sandbox::LastSummary();
}

TEST(SandboxCommandLine, TakesALevelIndex) {
  EXPECT_EQ(CommandLine::Parse({"--sandbox", "7"}).options.sandboxLevel, 7);
  // -1 stands for no sandbox, which is why the option itself refuses negative numbers.
  EXPECT_EQ(CommandLine::Parse({"--headless"}).options.sandboxLevel, -1);
  for (const char* bad : {"-1", "x", "", "3.5"}) EXPECT_FALSE(CommandLine::Parse({"--sandbox", bad}).error.empty()) << bad;
}

}  // namespace
}  // namespace tt::test
