/*
 * Exercises one draggable object at a time, made by the fixture's Make() and advanced by stepping
 * the harness clock. Calls on the object change its body, outline and flags at once, while scale
 * and outline width move by tweens and need time to pass before they are checked. Timed checks
 * therefore step first and then compare, some with a tolerance.
 */
#include "board/DragableObject.h"

#include "board/BoardFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "platform/Haptics.h"

namespace tt::test {
namespace {

using DragableObjectTest = BoardFixture;

TEST_F(DragableObjectTest, InitStep1ConfiguresAFrozenInactiveBody) {
  DragableObject* o = Make(3);
  o->InitStep1(3);  // Make activated it; a fresh InitStep1 leaves it inactive
  EXPECT_FALSE(o->gameObject().activeSelf());
  EXPECT_EQ(o->Index(), 3);
  EXPECT_EQ(o->gameObject().layer(), DragableObject::DRAGABLE_LAYER_INDEX);
  EXPECT_TRUE(o->gameObject().CompareTag(DragableObject::DRAGABLE_TAG));
  // The body is held still by its constraints and not by being kinematic, which the kinematic
  // check below confirms.
  EXPECT_EQ(o->Rig()->constraints(), eng::RigidbodyConstraints::FreezeAll);
  EXPECT_FLOAT_EQ(o->Rig()->drag(), 1.f);
  EXPECT_FLOAT_EQ(o->Rig()->angularDrag(), 10.f);
  EXPECT_FALSE(o->Rig()->isKinematic());
  EXPECT_EQ(o->transform().localScale(), o->OriginScale());
}

TEST_F(DragableObjectTest, TrayAndBoardSwitchPhysicsAndOutline) {
  DragableObject* o = Make(1);
  o->ShowOutline();
  EXPECT_TRUE(o->outlineEnabled());
  // The outline is still on here, so going into the tray has to switch it off without a separate
  // call.
  o->SetOnBox();
  EXPECT_TRUE(o->IsOnBox());
  EXPECT_FALSE(o->outlineEnabled());
  EXPECT_TRUE(o->Rig()->isKinematic());
  EXPECT_FALSE(o->Rig()->detectCollisions());
  o->SetOnBoard();
  // Physics is checked only after both calls, so the pair together must undo what SetOnBox() did
  // to the body.
  o->EnableRig();
  EXPECT_FALSE(o->IsOnBox());
  EXPECT_FALSE(o->Rig()->isKinematic());
  EXPECT_TRUE(o->Rig()->detectCollisions());
}

TEST_F(DragableObjectTest, ShowOutlineTwiceDoesNotRestartTheWidthTween) {
  DragableObject* o = Make(1);
  o->ShowOutline();
  h.Step(0.05f);
  const float halfway = o->outlineWidth();
  EXPECT_GT(halfway, 0.f);
  o->ShowOutline();
  // The steps add up to 0.15 s since the first call. A tween restarted by the second call would
  // have had only 0.1 s to reach full width.
  h.Step(0.1f);
  EXPECT_FLOAT_EQ(o->outlineWidth(), DragableObject::OUTLINE_WIDTH);
  for (auto* r : o->gameObject().GetComponentsInChildren<eng::MeshRenderer>()) EXPECT_TRUE(r->drawsOutline());
}

TEST_F(DragableObjectTest, DragHighlightsAndDeselectRestores) {
  DragableObject* o = Make(2);
  o->OnDrag();
  h.Step(0.15f);
  EXPECT_NEAR(o->transform().localScale().x, o->OriginScale().x * 1.2f, 1e-3f);
  EXPECT_EQ(o->Rig()->constraints(), eng::RigidbodyConstraints::FreezeRotation);
  o->OnDeselect();
  h.Step(0.15f);
  EXPECT_NEAR(o->transform().localScale().x, o->OriginScale().x, 1e-3f);
  EXPECT_FALSE(o->outlineEnabled());
  EXPECT_EQ(o->Rig()->constraints(), eng::RigidbodyConstraints::None);
}

TEST_F(DragableObjectTest, FarBelowTheBoardIsOut) {
  DragableObject* o = Make(2);
  o->transform().SetPosition({0.f, -10.5f, 0.f});
  EXPECT_TRUE(o->IsOut());
  // The position stays at -10.5 and only the active flag changes, so an inactive object does not
  // count as out however low it lies.
  o->gameObject().SetActive(false);
  EXPECT_FALSE(o->IsOut());
}

TEST_F(DragableObjectTest, EvenSpawnNumbersVibrate) {
  // The counter is static and may already hold earlier vibrations, so the test compares the
  // difference.
  const int before = Haptics::count(HapticKind::Light);
  for (int i = 0; i < 4; ++i) {
    DragableObject* o = Make(i);
    o->InitStep2({0, 1, 0}, nullptr, true, i, true);
  }
  // Of the spawn numbers 0, 1, 2 and 3, the even ones are 0 and 2, hence two vibrations.
  EXPECT_EQ(Haptics::count(HapticKind::Light) - before, 2);
}

TEST_F(DragableObjectTest, FlyingStopsAtAWallAndExpires) {
  DragableObject* o = Make(2);
  o->EndDrag();
  EXPECT_TRUE(o->IsFlying());
  auto& wall = scene().CreateGameObject("Wall");
  wall.SetTag(DragableObject::kWallTag);
  auto& wallCollider = wall.AddComponent<eng::BoxCollider>();
  o->Rig()->SetVelocity({3, 0, 0});
  o->OnTriggerEnter(wallCollider);
  EXPECT_FALSE(o->IsFlying());
  // With the wall inactive, the second flight can end by time alone.
  wall.SetActive(false);
  o->EndDrag();
  // The two steps bracket the time limit: still flying at 2.9 s, finished by 3.1 s.
  h.Step(2.9f);
  EXPECT_TRUE(o->IsFlying());
  h.Step(0.2f);
  EXPECT_FALSE(o->IsFlying());
}

}  // namespace
}  // namespace tt::test
