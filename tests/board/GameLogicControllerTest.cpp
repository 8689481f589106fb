#include "board/GameLogicController.h"
#include <string>

#include <algorithm>
#include <cmath>

#include "board/GameLogicControllerFixture.h"
#include "engine/physics/RigidBody.h"
#include "levels/LevelHelper.h"

namespace tt::test {
namespace {

using Board = BoardSceneFixture;

// Kinds in spawn order, one per triple, read back from the objects themselves.
std::vector<int> TripleKinds(const GameLogicController& board) {
  std::vector<int> kinds;
  const auto& objs = board.DragableObjects();
  for (size_t i = 0; i + 2 < objs.size(); i += 3) {
    EXPECT_EQ(objs[i]->Index(), objs[i + 1]->Index());
    EXPECT_EQ(objs[i]->Index(), objs[i + 2]->Index());
    kinds.push_back(objs[i]->Index());
  }
  return kinds;
}

// ---- spawning

TEST_F(Board, SpawnsThreeObjectsPerTripleForTheLevelTable) {
  Build();
  for (int levelIndex : {1, 6, 15}) {
    SCOPED_TRACE(levelIndex);
    level->level = levelIndex;
    board->DeSpawnDraggableObjects();
    const int triples = LevelHelper::GetObjectCountByLevel(levelIndex);
    ASSERT_GT(triples, 0);
    Spawn(triples);
    EXPECT_EQ(board->DragableObjects().size(), 3u * static_cast<size_t>(triples));
    EXPECT_EQ(board->PairCount(), triples);
    const std::vector<int> kinds = TripleKinds(*board);
    EXPECT_EQ(kinds, board->spawnedKinds());
    // Repeats off: each triple keeps the kind or moves on to the next one.
    const int m = static_cast<int>(loader->GetPrefabs().size());
    ASSERT_EQ(kinds.front(), 0);
    for (size_t i = 1; i < kinds.size(); ++i) {
      const int step = kinds[i] - kinds[i - 1];
      EXPECT_TRUE(step == 0 || step == 1 || (kinds[i] == 0 && kinds[i - 1] == m - 1)) << i;
    }
    for (const DragableObject* o : board->DragableObjects()) EXPECT_TRUE(o->gameObject().activeSelf());
  }
}

TEST_F(Board, RepeatBudgetZeroGivesAFreshKindToEveryTriple) {
  RemoteConfigMgr::enableRepeatObject = true;
  RemoteConfigMgr::loopObjectInLevel = 0;
  Build();
  Spawn(4);
  EXPECT_EQ(TripleKinds(*board), (std::vector<int>{0, 1, 2, 3}));
  const auto& main = loader->GetPrefabs();
  for (const DragableObject* o : board->DragableObjects())
    EXPECT_EQ(pools->GetPrefab(&o->gameObject()), main[static_cast<size_t>(o->Index())]);
}

TEST_F(Board, KindsMapToTemplatesThroughStartIndexAndFeaturedPack) {
  RemoteConfigMgr::enableRepeatObject = true;
  RemoteConfigMgr::loopObjectInLevel = 0;  // kinds 0, 1, 2, ... in order
  Build();
  const auto main = loader->GetPrefabs();
  const int m = static_cast<int>(main.size());
  ASSERT_GE(m, 6);
  auto templateOf = [&](int kind) -> const eng::Prefab* {
    for (const DragableObject* o : board->DragableObjects())
      if (o->Index() == kind) return pools->GetPrefab(&o->gameObject());
    return nullptr;
  };

  // Start index 5: kind 0 uses M[5] and kind m - 5 wraps round to M[0].
  Spawn(m - 4, 5);
  EXPECT_EQ(templateOf(0), main[5]);
  EXPECT_EQ(templateOf(m - 5), main[0]);

  // A featured pack comes first; the main list continues at the start index.
  loader->UpDateTempPrefabs("Pack01");
  const auto temp = loader->GetTempPrefabs();
  const auto mainAfter = loader->GetPrefabs();
  ASSERT_FALSE(temp.empty());
  const int t = static_cast<int>(temp.size());
  board->DeSpawnDraggableObjects();
  Spawn(t + 1, 7);
  for (int k = 0; k < t; ++k) EXPECT_EQ(templateOf(k), temp[static_cast<size_t>(k)]) << k;
  EXPECT_EQ(templateOf(t), mainAfter[static_cast<size_t>(7 % static_cast<int>(mainAfter.size()))]);
}

TEST_F(Board, RepeatOddsFallWithTheLevelIndex) {
  const std::pair<int, float> cases[] = {{0, 0.9f}, {1, 0.9f}, {2, 0.8f}, {3, 0.8f}, {4, 0.702f}, {200, 0.8f}, {5000, 0.8f}};
  for (auto [levelIndex, threshold] : cases) EXPECT_NEAR(GameLogicController::LoopThreshold(levelIndex), threshold, 1e-5f);
  RemoteConfigMgr::loopObjectInLevel = 2;
  std::array<int, 3> seen{};
  for (int i = 0; i < 300; ++i) {
    const int n = GameLogicController::GetLoopObject();
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 2);
    ++seen[static_cast<size_t>(n)];
  }
  EXPECT_GT(seen[2], 0);  // the top of the budget is reachable
}

TEST_F(Board, EmptyCatalogueEndsTheSpawnWithoutBlockingPlay) {
  Build({1080, 1920}, false);
  LogCapture log;
  board->StartRoutine(board->SpawnDraggableObject(5, 0));
  h.Step(1.f);
  EXPECT_FALSE(level->spawning);
  EXPECT_TRUE(board->DragableObjects().empty());
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

class BoardOnScreen : public Board, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(BoardOnScreen, SettledHeapLiesInsideTheWallsAndOnScreen) {
  Build(GetParam());
  level->level = 20;
  Spawn(40);
  h.Step(6.f);
  const float bx = walls->ScreenBounds().x;
  for (const DragableObject* o : board->DragableObjects()) {
    const glm::vec3 p = o->transform().position();
    EXPECT_FALSE(o->IsOut()) << p.x << "," << p.y << "," << p.z;
    EXPECT_LT(std::abs(p.x), bx + 0.2f) << "out of sight at x " << p.x;
    EXPECT_GT(p.y, -0.5f);
    EXPECT_LT(p.y, 3.f);
  }
}

INSTANTIATE_TEST_SUITE_P(Aspects, BoardOnScreen,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1080, 2340), glm::ivec2(1536, 2048)));

TEST_F(Board, DespawnReturnsEveryObjectToItsPool) {
  Build();
  Spawn(3);
  std::vector<DragableObject*> objs = board->DragableObjects();
  board->DeSpawnDraggableObjects();
  EXPECT_TRUE(board->DragableObjects().empty());
  for (DragableObject* o : objs) {
    EXPECT_FALSE(o->gameObject().activeSelf());
    EXPECT_EQ(pools->GetPrefab(&o->gameObject()), nullptr);  // no longer in use
  }
}

TEST_F(Board, EmptyingTheBoardAlsoReturnsAPickOnItsWayToTheTray) {
  Build();
  Spawn(2);
  DragableObject* picked = board->DragableObjects()[0];
  board->AddObjectToBoxManager(false, {picked});
  board->DeSpawnDraggableObjects();  // a new level starts within the hand-off delay
  h.Step(0.1f);
  EXPECT_TRUE(tray->Blocks().empty());
  EXPECT_FALSE(picked->gameObject().activeSelf());
  EXPECT_EQ(pools->GetPrefab(&picked->gameObject()), nullptr);
}

TEST_F(Board, TutorialLaysOutNineObjectsAtFixedPlaces) {
  Build();
  board->TutorialObjects.assign(loader->GetPrefabs().begin(), loader->GetPrefabs().begin() + 4);
  board->SpawnTutorial();
  ASSERT_EQ(board->DragableObjects().size(), 9u);  // a fourth template is not used
  const glm::vec3 first = board->DragableObjects()[0]->transform().position();
  EXPECT_NEAR(first.x, -2.f, 1e-4f);
  EXPECT_NEAR(first.z, 0.2f, 1e-4f);
  EXPECT_EQ(board->DragableObjects()[8]->Index(), 2);
}

// ---- pointer selection, through the real ray queries

class Pointer : public Board {
 protected:
  void SetUp() override {
    Build();
    board->TutorialObjects.assign(loader->GetPrefabs().begin(), loader->GetPrefabs().begin() + 3);
    board->SpawnTutorial();  // three rows of three at known places, 2 units apart
    h.Step(1.f);
    a = board->DragableObjects()[0];
    b = board->DragableObjects()[1];
  }
  DragableObject* a = nullptr;
  DragableObject* b = nullptr;
};

TEST_F(Pointer, TapPicksTheObjectAndHighlightsItFirst) {
  Press(ScreenOf(a));
  EXPECT_EQ(board->CurrentDragableObject(), a);  // highlighted on the first tracked frame
  Release(ScreenOf(a));
  h.Step(0.1f);
  EXPECT_TRUE(InTray(a));
  EXPECT_EQ(std::count(board->DragableObjects().begin(), board->DragableObjects().end(), a), 0);
  EXPECT_FALSE(board->isTouching());
}

TEST_F(Pointer, SlidingOntoAnotherObjectPicksThatOne) {
  Press(ScreenOf(a));
  Move((ScreenOf(a) + ScreenOf(b)) * 0.5f + glm::vec2(0.f, 0.f));
  Move(ScreenOf(b));
  EXPECT_EQ(board->CurrentDragableObject(), b);
  Release(ScreenOf(b));
  h.Step(0.3f);
  EXPECT_TRUE(InTray(b));
  EXPECT_FALSE(InTray(a));
  EXPECT_NEAR(a->transform().localScale().x, a->OriginScale().x, 1e-3f);  // back to normal
  EXPECT_FALSE(a->outlineEnabled());
}

TEST_F(Pointer, SlidingOffTheHeapPicksNothing) {
  Press(ScreenOf(a));
  const glm::vec2 empty = ScreenOf(a) + glm::vec2(0.f, -400.f);  // well above the top row
  Move(empty);
  EXPECT_EQ(board->CurrentSelectedObject(), nullptr);
  EXPECT_EQ(board->CurrentDragableObject(), nullptr);
  Release(empty);
  h.Step(0.3f);
  EXPECT_TRUE(tray->Blocks().empty());
  EXPECT_EQ(board->DragableObjects().size(), 9u);
  EXPECT_NEAR(a->transform().localScale().x, a->OriginScale().x, 1e-3f);
}

TEST_F(Pointer, PressOnEmptyBoardStartsNothing) {
  const glm::vec2 empty = ScreenOf(a) + glm::vec2(0.f, -400.f);
  Press(empty);
  EXPECT_FALSE(board->isTouching());
  Move(ScreenOf(a));
  Release(ScreenOf(a));
  h.Step(0.1f);
  EXPECT_TRUE(tray->Blocks().empty());
}

// ---- after a match

TEST_F(Board, ClearedBoardWinsOnceUnlessTimeIsUp) {
  struct Case {
    bool timeUp;
    int clears;
  };
  for (Case c : {Case{false, 1}, Case{true, 0}}) {
    SCOPED_TRACE(c.timeUp);
    BoardHooks::Get().Reset();
    std::vector<std::string> calls;
    auto& hk = BoardHooks::Get();
    hk.clearSnapshot = [&] { calls.push_back("clearSnapshot"); };
    hk.setInputShield = [&](bool on) { calls.push_back(on ? "shieldOn" : "shieldOff"); };
    hk.endTutorial = [&] { calls.push_back("endTutorial"); };
    hk.clockOnClear = [&] { calls.push_back("clockOnClear"); };
    hk.comboLevelComplete = [&] { calls.push_back("comboLevelComplete"); };
    hk.clockIsTimeUp = [&] { return c.timeUp; };
    if (!board) Build();
    level->clears = 0;
    board->SetIsComplete(false);
    board->DeSpawnDraggableObjects();
    Spawn(1);
    h.Step(1.5f);  // landed
    for (DragableObject* o : std::vector<DragableObject*>(board->DragableObjects())) Tap(o);
    h.Step(1.f);  // the merge raises "OnMatch" 0.4 s after the third arrives
    EXPECT_EQ(level->clears, c.clears);
    EXPECT_EQ(board->IsComplete(), !c.timeUp);
    if (!c.timeUp)
      EXPECT_EQ(calls, (std::vector<std::string>{"clearSnapshot", "shieldOn", "endTutorial", "clockOnClear",
                                                 "comboLevelComplete"}));
    else
      EXPECT_TRUE(calls.empty());
    board->OnDraggableObjectsRemove();  // a second empty-board update wins nothing more
    EXPECT_EQ(level->clears, c.clears);
  }
  // The hint's end check on an empty board raises the win event.
  endGames.clear();
  board->CheckEndGame();
  EXPECT_EQ(endGames, std::vector<bool>{true});
}

TEST_F(Board, SevenKindsInTheTrayEndTheLevel) {
  RemoteConfigMgr::enableRepeatObject = true;
  RemoteConfigMgr::loopObjectInLevel = 0;
  Build();
  Spawn(7);
  std::vector<DragableObject*> oneOfEach;
  for (size_t i = 0; i < 21; i += 3) oneOfEach.push_back(board->DragableObjects()[i]);
  for (DragableObject* o : oneOfEach) board->AddObjectToBoxManager(false, {o});
  EXPECT_EQ(board->DragableObjects().size(), 14u);  // off the board at once
  EXPECT_TRUE(tray->Blocks().empty());              // in the tray a moment later
  h.Step(0.1f);
  EXPECT_EQ(tray->Blocks().size(), 7u);
  EXPECT_EQ(endGames, std::vector<bool>{false});
}

// A seventh object that completes a three keeps all seven slots taken for 0.2 s: a tap then
// is refused (the object stays on the board), never an eighth object and a loss.
TEST_F(Board, TapWhileTheSevenSlotsAreTakenLeavesTheObjectOnTheBoard) {
  RemoteConfigMgr::enableRepeatObject = true;
  RemoteConfigMgr::loopObjectInLevel = 0;
  Build();
  Spawn(6);
  h.Step(2.f);  // landed
  auto& objs = board->DragableObjects();
  const std::vector<DragableObject*> spawned = objs;  // triple i is kind i
  for (int i : {0, 3, 6, 9, 12, 13}) board->AddObjectToBoxManager(false, {spawned[i]});
  h.Step(0.1f);
  board->AddObjectToBoxManager(false, {spawned[14]});  // the third of its kind: a three, seven in the tray
  h.StepFrames(2);
  ASSERT_EQ(tray->Blocks().size(), 7u);
  const size_t onBoard = objs.size();
  Tap(objs.back());
  h.StepFrames(2);
  EXPECT_EQ(objs.size(), onBoard);
  EXPECT_LE(tray->Blocks().size(), 7u);
  EXPECT_FALSE(board->isTouching());
  h.Step(0.5f);  // the three has left: four in the tray, and taps pick again
  EXPECT_TRUE(endGames.empty());
  Tap(objs.back());
  h.Step(0.1f);
  EXPECT_EQ(objs.size(), onBoard - 1);
  EXPECT_EQ(tray->Blocks().size(), 5u);
  // Picks on their way count as taken: five in the tray and a hint's two in flight leave no room.
  board->AddObjectToBoxManager(true, {spawned[1], spawned[4]});
  const size_t left = objs.size();
  Tap(objs.back());
  EXPECT_EQ(objs.size(), left);
  h.Step(0.5f);
  EXPECT_EQ(tray->Blocks().size(), 7u);
}

TEST_F(Board, ObjectBelowTheBoardIsPutBackAfterTheNextMatch) {
  Build();
  Spawn(2);
  h.Step(2.f);
  DragableObject* fallen = board->DragableObjects()[0];
  fallen->transform().SetPosition({0.f, -20.f, 0.f});
  EventManager::TriggerEvent(GameEvents::OnMatch);  // no message: ignored
  EXPECT_LT(fallen->transform().position().y, -10.f);
  EventMessage msg{{GameEvents::MatchPosition, glm::vec3(0.f, 0.f, -8.f)}};
  EventManager::TriggerEvent(GameEvents::OnMatch, &msg);
  const glm::vec3 p = fallen->transform().position();
  EXPECT_GT(p.y, 1.9f);
  EXPECT_LE(std::abs(p.x), 5.f);
  EXPECT_FALSE(fallen->IsOut());
}

TEST_F(Board, AdBreakNeedsMoreThanSixObjectsLeft) {
  for (int left : {7, 6}) {
    SCOPED_TRACE(left);
    BoardHooks::Get().Reset();
    int opened = 0;
    std::function<void()> resume;
    BoardHooks::Get().adBreakAllowed = [] { return true; };
    BoardHooks::Get().clockTimeLeft = [] { return 40.f; };
    BoardHooks::Get().openAdBreak = [&](std::function<void()> cb) {
      ++opened;
      resume = std::move(cb);
      return true;
    };
    if (!board) Build();
    level->touchDisabled = false;
    board->DeSpawnDraggableObjects();
    Spawn(3);
    while (static_cast<int>(board->DragableObjects().size()) > left) board->DragableObjects().pop_back();
    board->OnDraggableObjectsRemove();
    EXPECT_EQ(opened, left == 7 ? 1 : 0);
    EXPECT_EQ(level->touchDisabled, left == 7);
    if (resume) resume();
    EXPECT_FALSE(level->touchDisabled);
  }
}

// The game may be killed while the break is up: the level is saved before it opens, and also
// when no interstitial turns out to be ready.
TEST_F(Board, AdBreakSavesTheSnapshotBeforeItOpens) {
  std::vector<std::string> order;
  BoardHooks::Get().adBreakAllowed = [] { return true; };
  BoardHooks::Get().clockTimeLeft = [] { return 40.f; };
  BoardHooks::Get().saveSnapshot = [&] { order.push_back("save"); };
  bool ready = true;
  BoardHooks::Get().openAdBreak = [&](std::function<void()>) {
    order.push_back("open");
    return ready;
  };
  Build();
  Spawn(4);
  board->OnDraggableObjectsRemove();
  EXPECT_EQ(order, (std::vector<std::string>{"save", "open"}));
  order.clear();
  ready = false;
  level->touchDisabled = false;
  board->OnDraggableObjectsRemove();
  EXPECT_EQ(order, (std::vector<std::string>{"save", "open"}));
  EXPECT_FALSE(level->touchDisabled);
}

// Picks on their way to the tray belong to the level being emptied: returned to their pools
// once, however often the board is emptied after.
TEST_F(Board, EmptyingTheBoardReturnsPicksInFlightOnce) {
  Build();
  Spawn(2);
  LogCapture log;
  DragableObject* picked = board->DragableObjects().front();
  board->AddObjectToBoxManager(false, {picked});
  board->DeSpawnDraggableObjects();
  board->DeSpawnDraggableObjects();
  h.Step(0.1f);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, GPoolManager::kUnknownDespawn), 0u);
  EXPECT_FALSE(picked->gameObject().activeSelf());
  EXPECT_TRUE(tray->Blocks().empty());
}

// A booster that took objects away wins the level only when the board is empty and nothing
// is still on its way to the tray.
TEST_F(Board, ClearedBoardCheckWinsOnlyAnEmptyBoard) {
  Build();
  Spawn(2);
  board->CheckClearedBoard();
  EXPECT_EQ(level->clears, 0);
  std::vector<DragableObject*> all = board->DragableObjects();
  board->AddObjectToBoxManager(false, {all.front()});
  board->DragableObjects().clear();
  board->CheckClearedBoard();
  EXPECT_EQ(level->clears, 0);  // one pick still flying
  h.Step(0.1f);
  board->DragableObjects().clear();
  board->CheckClearedBoard();
  EXPECT_EQ(level->clears, 1);
  EXPECT_TRUE(board->IsComplete());
}

// Which template a kind copies: the featured pack's kinds first, then the main list rotated
// by the start index (spawning and the snapshot's restore share the rule).
TEST(TemplateRule, FeaturedKindsFirstThenTheRotatedMainList) {
  BoxPrefab m0, m1, m2, m3, t0, t1;
  const std::vector<const eng::Prefab*> main = {&m0, &m1, &m2, &m3}, temp = {&t0, &t1}, none;
  struct Case {
    int kind, start;
    bool featured;
    const eng::Prefab* expected;
  } cases[] = {
      {0, 0, false, &m0}, {1, 2, false, &m3}, {3, 2, false, &m1}, {5, 0, false, &m1},
      {0, 7, true, &t0},  {1, 7, true, &t1},  {2, 0, true, &m0},  {3, 1, true, &m2}, {6, 3, true, &m3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " start " << c.start << " featured " << c.featured);
    EXPECT_EQ(GameLogicController::TemplateFor(c.kind, c.start, main, c.featured ? temp : none), c.expected);
  }
}

// Match stars come from the level index 2 on (the first two levels have their own).
// Every level's matches bring stars, the tutorial's too (the screen decides how many).
TEST_F(Board, MatchStarsOnEveryLevel) {
  int stars = 0;
  BoardHooks::Get().onMatchStars = [&](glm::vec3) { ++stars; };
  Build();
  Spawn(3);
  EventMessage msg{{GameEvents::MatchPosition, glm::vec3(0.f, 0.f, -8.f)}};
  for (int levelIndex : {0, 1, 2}) {
    level->level = levelIndex;
    EventManager::TriggerEvent(GameEvents::OnMatch, &msg);
  }
  EXPECT_EQ(stars, 3);
}

TEST_F(Board, GoingHomeEmptiesBoardAndRowAtOnce) {
  Build();
  Spawn(2);
  DragableObject* card = board->DragableObjects().back();
  board->DragableObjects().pop_back();
  cards->PlaceCard(card, 0, 2);
  board->OnGobackHome();
  EXPECT_TRUE(board->DragableObjects().empty());
  EXPECT_TRUE(cards->DragableObjects().empty());
  EXPECT_FALSE(card->gameObject().activeSelf());
  EXPECT_EQ(card->transform().localScale(), card->OriginScale());
}

}  // namespace
}  // namespace tt::test
