#include "board/BoxManager.h"

#include "board/BoardFixture.h"
#include "engine/physics/RigidBody.h"

namespace tt::test {
namespace {

using BoxManagerTest = BoardFixture;

TEST_F(BoxManagerTest, ArrivalOrderGivesGroupedSlotOrder) {
  struct Case {
    std::vector<int> arrivals;
    std::vector<int> tray;
  } cases[] = {
      {{5, 2, 5}, {2, 5, 5}},
      {{1, 3, 1, 2}, {1, 1, 2, 3}},
      {{4, 4, 0, 4, 0}, {0, 0, 4, 4, 4}},  // the three 4s are found but stay until removal
  };
  for (const auto& c : cases) {
    for (int k : c.arrivals) tray->Add(Make(k));
    EXPECT_EQ(TrayKinds(), c.tray);
    EventManager::TriggerEvent(GameEvents::OnPlayNewGame);
    EXPECT_TRUE(tray->Blocks().empty());
    EXPECT_EQ(tray->runningIndex(), 0);
  }
}

TEST_F(BoxManagerTest, ThreeMergeOnTheTimeline) {
  for (int k : {5, 2, 5}) tray->Add(Make(k));
  DragableObject* third = Make(5);
  tray->Add(third);
  ASSERT_EQ(TrayKinds(), (std::vector<int>{2, 5, 5, 5}));
  DragableObject* centre = tray->Blocks()[2];
  EXPECT_TRUE(centre->WillDestroy());
  EXPECT_TRUE(third->IsOnBox());
  EXPECT_TRUE(third->Rig()->isKinematic());

  h.Step(0.15f);
  EXPECT_EQ(tray->Blocks().size(), 4u);  // still listed until the removal step
  h.Step(0.07f);
  EXPECT_EQ(TrayKinds(), (std::vector<int>{2}));
  EXPECT_TRUE(matches.empty());
  h.Step(0.2f);  // ~0.42 s: the centre starts shrinking and the match is raised
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_NEAR(matches[0].x, centre->transform().position().x, 1e-3f);
  EXPECT_NEAR(matches[0].x, tray->GetPosition(2).x, 1e-3f);  // the three meet on the middle one
  EXPECT_NEAR(matches[0].y, BoxManager::kSlotHeight, 1e-3f);
  h.Step(0.25f);
  EXPECT_FALSE(centre->gameObject().activeSelf());  // back in its pool
  EXPECT_TRUE(endGames.empty());
}

TEST_F(BoxManagerTest, SevenDifferentKindsEndTheLevelAtOnce) {
  for (int k = 0; k < 6; ++k) tray->Add(Make(k));
  EXPECT_TRUE(endGames.empty());
  tray->Add(Make(6));
  EXPECT_EQ(endGames, std::vector<bool>{false});
  h.Step(0.5f);  // the re-arrangement after the last arrival finds the same full tray
  EXPECT_EQ(endGames.size(), 1u) << "one loss, one sad sound";
}

TEST_F(BoxManagerTest, SeventhThatCompletesAThreeDoesNotEndTheLevel) {
  for (int k : {0, 1, 2, 3, 4, 4}) tray->Add(Make(k));
  tray->Add(Make(4));
  EXPECT_TRUE(endGames.empty());
  h.Step(0.3f);
  EXPECT_TRUE(endGames.empty());
  EXPECT_EQ(tray->Blocks().size(), 4u);
}

TEST_F(BoxManagerTest, AddingWhileAMatchIsStillListedCanFillTheTray) {
  for (int k : {0, 1, 2, 2}) tray->Add(Make(k));
  tray->Add(Make(2));   // match found: 5 listed
  tray->Add(Make(7));   // 6 listed
  EXPECT_TRUE(endGames.empty());
  tray->Add(Make(8));   // 7 listed, three of them leaving
  EXPECT_EQ(endGames, std::vector<bool>{false});
}

TEST_F(BoxManagerTest, TwoPairsMatchOnlyTheCompletedKind) {
  for (int k : {1, 1, 3, 3}) tray->Add(Make(k));
  tray->Add(Make(3));
  int marked = 0;
  for (auto* o : tray->Blocks()) marked += o->WillDestroy() ? 1 : 0;
  EXPECT_EQ(marked, 3);
  for (auto* o : tray->Blocks()) {
    if (o->Index() == 1) {
      EXPECT_FALSE(o->WillDestroy());
    }
  }
}

TEST_F(BoxManagerTest, AddingTheSameObjectTwiceKeepsOneEntry) {
  auto* o = Make(1);
  tray->Add(o);
  tray->Add(o);
  EXPECT_EQ(tray->Blocks().size(), 1u);
}

TEST_F(BoxManagerTest, HintQuestions) {
  level->level = 3;
  EXPECT_FALSE(tray->CanHint());
  level->level = 4;
  EXPECT_TRUE(tray->CanHint());
  for (int k = 0; k < 6; ++k) tray->Add(Make(k));
  EXPECT_FALSE(tray->CanHint());  // six kinds, none twice

  EventManager::TriggerEvent(GameEvents::OnPlayNewGame);
  EXPECT_FALSE(tray->GetBlockCanHint().has_value());
  for (int k : {1, 1, 3, 3}) tray->Add(Make(k));
  auto hint = tray->GetBlockCanHint();
  ASSERT_TRUE(hint.has_value());
  EXPECT_EQ(hint->first, tray->Blocks()[0]);
  EXPECT_EQ(hint->second, 2);
}

TEST_F(BoxManagerTest, LevelStartInsideTheMergeDelayCancelsTheMerge) {
  LogCapture log;
  for (int k : {3, 3, 3}) tray->Add(Make(k));
  EventManager::TriggerEvent(GameEvents::OnPlayNewGame);  // before the 0.2 s removal step
  h.Step(0.7f);
  EXPECT_TRUE(matches.empty());  // no match raised into the new level
  EXPECT_EQ(log.Count(eng::LogLevel::Error, GPoolManager::kUnknownDespawn), 0u);
  EXPECT_EQ(pool->pools()[0]._objectPool.size(), 3u);
}

// Within a kind the tray keeps arrival order, and every object flies to the slot of its place,
// the first to slot 0.
TEST_F(BoxManagerTest, ObjectsOfOneKindKeepArrivalOrderAndFillSlotsFromTheFirst) {
  DragableObject* a = Make(2);
  DragableObject* b = Make(5);
  DragableObject* c = Make(2);
  DragableObject* d = Make(2);
  tray->Add(a);
  tray->Add(b);
  tray->Add(c);
  EXPECT_EQ(tray->Blocks(), (std::vector<DragableObject*>{a, c, b}));
  tray->Add(std::vector<DragableObject*>{d});
  EXPECT_EQ(tray->Blocks()[0], a);
  EXPECT_EQ(tray->Blocks()[1], c);
  EXPECT_EQ(tray->Blocks()[2], d);
  EventManager::TriggerEvent(GameEvents::OnPlayNewGame);
  DragableObject* e = Make(1);
  DragableObject* f = Make(3);
  tray->Add(f);
  tray->Add(e);
  h.Step(0.3f);
  for (int i = 0; i < 2; ++i) {
    const glm::vec3 at = tray->Blocks()[static_cast<size_t>(i)]->transform().position();
    const glm::vec3 slot = tray->GetPosition(i);
    EXPECT_NEAR(at.x, slot.x, 1e-3f) << i;
    EXPECT_NEAR(at.z, slot.z, 1e-3f) << i;
    DragableObject* o = tray->Blocks()[static_cast<size_t>(i)];
    EXPECT_NEAR(o->transform().localScale().x, o->OriginScale().x * BoxManager::kTrayScale * tray->ratioScale(), 1e-3f);
  }
}

// After each merge the objects left close the gap, the second merge as the first.
TEST_F(BoxManagerTest, EveryMergeClosesTheGap) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    DragableObject* last = Make(8);
    tray->Add(last);
    for (int i = 0; i < 3; ++i) tray->Add(Make(round + 1));
    h.Step(0.6f);
    ASSERT_EQ(tray->Blocks().size(), 1u);
    EXPECT_NEAR(last->transform().position().x, tray->GetPosition(0).x, 1e-3f);
    EventManager::TriggerEvent(GameEvents::OnPlayNewGame);
  }
}

// The hint is refused with more than seven objects listed (a three still leaving counts), and
// with seven it needs a kind it could complete.
TEST_F(BoxManagerTest, HintRefusedBeyondSevenListedObjects) {
  level->level = 6;
  for (int k : {0, 1, 2, 3, 3}) tray->Add(Make(k));
  EXPECT_TRUE(tray->CanHint());  // five or fewer: always
  tray->Add(Make(4));
  EXPECT_TRUE(tray->CanHint());  // six with a pair
  tray->Add(Make(3));
  EXPECT_TRUE(tray->CanHint());  // seven with a three
  tray->Add(Make(9));
  ASSERT_EQ(tray->Blocks().size(), 8u);  // 0 1 2 3 3 3 4 9, the three still leaving
  EXPECT_FALSE(tray->CanHint());
}

TEST_F(BoxManagerTest, ExitKeepsTheRunningIndex) {
  for (int k : {1, 2}) tray->Add(Make(k));
  EventManager::TriggerEvent(GameEvents::OnExitGame);
  EXPECT_TRUE(tray->Blocks().empty());
  EXPECT_EQ(tray->runningIndex(), 2);
}

}  // namespace
}  // namespace tt::test
