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
