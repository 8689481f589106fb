/*
 * Checks how a row of cards is cleared and where it is laid out. Cards are ordinary pooled board
 * objects placed by the row manager; clearing either slides them off with a sound or, when going
 * home, returns them at once in silence. The layout test needs its own camera and walls, because
 * the row's origin depends on the screen's shape.
 */
#include "board/CardListManager.h"

#include "board/BoardFixture.h"
#include "board/WallManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

namespace tt::test {
namespace {

class CardRow : public BoardFixture {
 protected:
  // The base constructor has already built the pool and run a frame; the row is added later and so
  // needs a frame of its own.
  CardRow() {
    cards = &scene().CreateGameObject("Cards").AddComponent<CardListManager>();
    h.StepFrames(1);
  }
  // Uses n both as the object's kind and as its place in the row.
  DragableObject* Card(int n) {
    DragableObject* c = Make(n);
    cards->PlaceCard(c, n, 12);
    return c;
  }
  CardListManager* cards = nullptr;
};

TEST_F(CardRow, ClearingAnEmptyRowIsSilent) {
  cards->ClearList(false);
  EXPECT_EQ(eng::Audio::activeVoices(), 0);
}

TEST_F(CardRow, LevelStartSlidesCardsOffWithAWhoosh) {
  DragableObject* a = Card(0);
  DragableObject* b = Card(1);
  EXPECT_FALSE(a->Rig()->detectCollisions());
  const float ax = a->transform().position().x;
  cards->ClearList(false);
  // The list empties at once, although the objects stay active until their slide ends, at most
  // 0.35 s later in this test.
  EXPECT_TRUE(cards->DragableObjects().empty());
  EXPECT_EQ(eng::Audio::activeVoices(), 1);
  EXPECT_TRUE(a->gameObject().activeSelf());  // still sliding
  h.Step(0.1f);
  EXPECT_NE(a->transform().position().x, ax);
  h.Step(0.25f);
  for (DragableObject* c : {a, b}) {
    EXPECT_FALSE(c->gameObject().activeSelf());
    // Scale must be restored before reuse, since the pool hands the same objects out again.
    EXPECT_EQ(c->transform().localScale(), c->OriginScale());
  }
}

TEST_F(CardRow, GoingHomeRemovesCardsAtOnceWithoutSound) {
  DragableObject* a = Card(0);
  const glm::vec3 at = a->transform().position();
  cards->ClearList(true);
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_EQ(a->transform().position(), at);  // no motion
  EXPECT_EQ(a->transform().localEulerAngles(), glm::vec3(0.f));
  EXPECT_EQ(eng::Audio::activeVoices(), 0);
}

TEST_F(CardRow, OriginFollowsTheScreenShape) {
  // Must come before UpdateOriginPoint, which works from the current screen shape.
  eng::Input::SetScreenSize({1536, 2048});  // 3:4, wider than 9:16
  auto& camGo = scene().CreateGameObject("Camera");
  camGo.transform().SetPosition({0.f, 15.f, 0.f});
  camGo.transform().SetEulerAngles({90.f, 0.f, 0.f});
  auto& cam = camGo.AddComponent<eng::Camera>();
  auto* walls = &scene().CreateGameObject("Walls").AddComponent<WallManager>();
  walls->camera = &cam;
  auto* row = &scene().CreateGameObject("Row").AddComponent<CardListManager>();
  row->UpdateOriginPoint();
  // 1536 / 2048 = 0.75, and 0.75 / 0.5625 × 2.8 is about 3.733. The origin uses the full ratio of
  // 1.333, while RatioScale stops at 1.
  EXPECT_NEAR(CardListManager::originalPosition.x, (0.75f / 0.5625f) * 2.8f, 1e-4f);  // before the cap
  EXPECT_FLOAT_EQ(row->RatioScale(), 1.f);
  EXPECT_NEAR(CardListManager::originalPosition.z, walls->ScreenBounds().z * 0.5f + 0.2f, 1e-4f);
  const glm::vec3 third = row->CardPosition(3, 10);  // fewer than 20 triples space as 20
  // Each place moves 30 / 20 × 0.17 = 0.255 to the left, so place 3 lies 0.765 from the origin.
  // Dividing by the real count of 10 would double that.
  EXPECT_NEAR(third.x, CardListManager::originalPosition.x - 30.f / 20.f * 0.17f * 3.f, 1e-4f);
  EXPECT_NEAR(third.y, 5.003f, 1e-5f);
}

}  // namespace
}  // namespace tt::test
