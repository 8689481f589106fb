#include "board/GameLogicControllerFixture.h"
#include "engine/physics/Collider.h"

namespace tt::test {
namespace {

using TrayContinueTest = BoardSceneFixture;

// A full tray of seven kinds, continued: everything jumps back onto the board.
TEST_F(TrayContinueTest, ContinuePutsTheWholeTrayBackOnTheBoard) {
  Build();
  Spawn(24);  // a kind may take several triples in a row; two dozen hold seven kinds
  std::vector<DragableObject*> picked;
  auto& list = board->DragableObjects();
  for (size_t i = 0; i < list.size() && picked.size() < 7;) {
    DragableObject* o = list[i];
    const bool newKind = std::none_of(picked.begin(), picked.end(), [&](auto* p) { return p->Index() == o->Index(); });
    if (!newKind) {
      ++i;
      continue;
    }
    picked.push_back(o);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    tray->Add(o);
  }
  ASSERT_EQ(picked.size(), 7u);
  ASSERT_EQ(endGames, std::vector<bool>{false});
  const size_t onBoard = board->DragableObjects().size();

  EventManager::TriggerEvent(GameEvents::OnContinue);
  EXPECT_TRUE(tray->Blocks().empty());
  EXPECT_EQ(tray->runningIndex(), 0);
  EXPECT_EQ(board->DragableObjects().size(), onBoard + 7);
  for (DragableObject* o : picked) {
    EXPECT_FALSE(o->IsOnBox());
    EXPECT_EQ(o->UniqueId(), 0);
    EXPECT_FALSE(o->Rig()->isKinematic());
    EXPECT_GT(glm::length(o->Rig()->velocity()), 1.f);  // jumping out of the tray
  }
  h.Step(0.25f);
  for (DragableObject* o : picked) EXPECT_FALSE(o->GetComponent<eng::Collider>()->isTrigger());
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

// A continue pressed while a three is merging (its 0.2 s) leaves the three in the tray to
// finish: they merge, "OnMatch" is raised, and only the other objects go back to the board.
TEST_F(TrayContinueTest, ContinueDuringAMatchLetsTheThreeFinishMerging) {
  Build();
  Spawn(12);
  auto& list = board->DragableObjects();
  const int kind = list.front()->Index();
  std::vector<DragableObject*> three, others;
  for (DragableObject* o : list) {
    if (o->Index() == kind && three.size() < 3) three.push_back(o);
    else if (o->Index() != kind && others.size() < 2 &&
             std::none_of(others.begin(), others.end(), [&](auto* p) { return p->Index() == o->Index(); }))
      others.push_back(o);
  }
  ASSERT_EQ(three.size(), 3u);
  ASSERT_EQ(others.size(), 2u);
  struct Counter {
    int n = 0;
    void On(const EventMessage*) { ++n; }
  } matches;
  EventManager::StartListening(GameEvents::OnMatch, EventListener::Of<&Counter::On>(&matches));
  for (DragableObject* o : others) {
    std::erase(list, o);
    tray->Add(o);
  }
  for (DragableObject* o : three) std::erase(list, o);
  tray->Add(three);
  h.Step(0.1f);
  EventManager::TriggerEvent(GameEvents::OnContinue);
  for (DragableObject* o : three) {
    EXPECT_EQ(std::count(list.begin(), list.end(), o), 0);
    EXPECT_TRUE(InTray(o));
  }
  for (DragableObject* o : others) EXPECT_EQ(std::count(list.begin(), list.end(), o), 1);
  h.Step(0.6f);
  EXPECT_EQ(matches.n, 1);
  EventManager::StopListening(GameEvents::OnMatch, EventListener::Of<&Counter::On>(&matches));
  EXPECT_TRUE(tray->Blocks().empty());
  for (DragableObject* o : three) EXPECT_FALSE(o->gameObject().activeSelf());
}

}  // namespace
}  // namespace tt::test
