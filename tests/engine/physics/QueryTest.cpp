/*
 * Checks ray casts, sphere casts and overlap queries against a few colliders whose positions and
 * sizes give the expected distances by hand. The queries are static calls that take no scene, so a
 * harness has to be alive while they run. Most tests build a fresh QueryScene, then move, disable
 * or add objects before asking. The last one starts from a bare harness to ask before a collider
 * exists.
 */
#include <gtest/gtest.h>

#include "engine/physics/CompoundCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsFixtures.h"
#include "support/GameHarness.h"

namespace eng {
namespace {

using test::MakeBox;
using test::MakeSphere;

// Along +z from the origin: a unit box (layer 0) whose near face is at z = 4.5, a trigger
// sphere (layer 0) whose near side is at z = 9.5, and off to the side (x = 3) a layer-9 box.
struct QueryScene {
  // Has to stay the first member: members are initialised in the order declared, and the
  // references below are created in this harness's scene.
  tt::test::GameHarness h;
  GameObject& box = MakeBox(h.scene(), {0, 0, 5}, glm::vec3(1.f), false, "Box");
  GameObject& trigger = MakeSphere(h.scene(), {0, 0, 10}, 0.5f, false, "Trigger");
  GameObject& dragable = MakeBox(h.scene(), {3, 0, 5}, glm::vec3(1.f), false, "Dragable");
  QueryScene() {
    trigger.GetComponent<Collider>()->SetIsTrigger(true);
    dragable.SetLayer(9);
  }
};

TEST(PhysicsQuery, RaycastCases) {
  struct Case {
    const char* name;
    glm::vec3 origin;
    float maxDistance;
    uint32_t mask;
    bool triggers;
    bool disableBox;
    const char* expect;  // null: no hit
    // Left at 0 in rows without a hit, where the loop moves on before reading it.
    float distance;
  };
  // The last row starts inside the box with triggers off, so the sphere behind cannot count. Its
  // miss shows that a ray does not report the box it starts in.
  const Case cases[] = {
      {"nearest of two", {0, 0, 0}, Physics::kInfinity, LayerMask::kAll, true, false, "Box", 4.5f},
      {"max distance short of it", {0, 0, 0}, 4.4f, LayerMask::kAll, true, false, nullptr, 0},
      {"layer masked out", {0, 0, 0}, 100, LayerMask::Of(9), true, false, nullptr, 0},
      {"disabled collider is passed", {0, 0, 0}, 100, LayerMask::kAll, true, true, "Trigger", 9.5f},
      {"triggers ignored on request", {0, 0, 0}, 100, LayerMask::kAll, false, true, nullptr, 0},
      {"layer 9 under the mask", {3, 0, 0}, 20, LayerMask::Of(9), true, false, "Dragable", 4.5f},
      {"origin inside the box", {0, 0, 5}, 100, LayerMask::kAll, false, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each row, so a box disabled in one row is back in the next.
    QueryScene s;
    s.box.GetComponent<Collider>()->SetEnabled(!c.disableBox);
    RaycastHit hit;
    const bool got = Physics::Raycast({c.origin, {0, 0, 1}}, hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(got, c.expect != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray runs along +z, so the distance adds straight onto the origin's z.
    EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    // The scene's objects are all built with dynamic = false, so there is no body to report.
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
}

TEST(PhysicsQuery, RaycastAllIsNearestFirstOncePerCollider) {
  QueryScene s;
  // A compound of two boxes one behind the other: crossed twice, reported once.
  GameObject& twin = s.h.scene().CreateGameObject("Twin");
  twin.transform().SetPosition({0, 0, 20});
  // Part positions are relative to the object at z = 20: the near part spans 19.5 to 20.5, the far
  // one 21.5 to 22.5.
  auto near = ShapePart::Box(glm::vec3(1.f)), far = ShapePart::Box(glm::vec3(1.f));
  far.position = {0, 0, 2};
  twin.AddComponent<CompoundCollider>().SetParts({near, far});
  auto hits = Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, 100);
  // The layer-9 box spans x = 2.5 to 3.5 and stays off this ray.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "Box");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "Trigger");
  EXPECT_EQ(hits[2].collider->gameObject().name(), "Twin");
  EXPECT_NEAR(hits[2].distance, 19.5f, 1e-3f);
}

TEST(PhysicsQuery, SphereCastMeetsWhatARayMisses) {
  QueryScene s;
  const Ray beside{{0.9f, 0, 0}, {0, 0, 1}};  // passes 0.4 beside the box
  EXPECT_FALSE(Physics::Raycast(beside, 100, LayerMask::Of(0), false));
  RaycastHit hit;
  // The radius of 0.5 is more than the 0.4 gap, so the sphere catches the box's edge at x = 0.5, z
  // = 4.5.
  ASSERT_TRUE(Physics::SphereCast(beside, 0.5f, hit, 100, LayerMask::Of(0), false));
  EXPECT_EQ(hit.collider->gameObject().name(), "Box");
  // The sphere touches the box's edge region: its centre stops short of the face at 4.5.
  EXPECT_GT(hit.distance, 4.0f - 1e-3f);
  // By Pythagoras the centre stops √(0.5² - 0.4²) = 0.3 before the face, at about 4.2.
  EXPECT_LT(hit.distance, 4.5f);
  EXPECT_NEAR(hit.point.z, 4.5f, 0.05f);
  RaycastHit head;
  ASSERT_TRUE(Physics::SphereCast({{0, 0, 0}, {0, 0, 1}}, 0.5f, head, 100));
  // Head on, the centre stops one radius before the face: 4.5 - 0.5 = 4.
  EXPECT_NEAR(head.distance, 4.0f, 1e-2f);
  EXPECT_NEAR(head.normal.z, -1.f, 1e-2f);
  // The limit applies to the centre's travel: after 3.9 the sphere's front is at 4.4, short of the
  // face.
  EXPECT_FALSE(Physics::SphereCast({{0, 0, 0}, {0, 0, 1}}, 0.5f, head, 3.9f));
}

TEST(PhysicsQuery, OverlapSphereFiltersAndSortsByDistance) {
  QueryScene s;
  GameObject& close = MakeSphere(s.h.scene(), {0, 0, 4}, 0.25f, true, "Close");
  GameObject& asleep = MakeBox(s.h.scene(), {0, 0.5f, 5.4f}, glm::vec3(0.5f), true, "Off");
  asleep.SetActive(false);
  auto found = Physics::OverlapSphere({0, 0, 4.5f}, 0.6f);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(&found[0]->gameObject(), &s.box);  // centre 0.5 away (vs 0.5: id breaks the tie)
  EXPECT_EQ(&found[1]->gameObject(), &close);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 4.5f}, 0.6f, LayerMask::Of(9)).empty());
  // With detection off on its body, the sphere drops out of the query and the box alone is left.
  close.GetComponent<RigidBody>()->SetDetectCollisions(false);
  std::vector<Collider*> out{nullptr, nullptr, nullptr};
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 4.5f}, 0.6f, out), 1u);
  // Only the trigger sphere is near z = 10, so the last argument alone decides between 0 and 1.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 10.f}, 0.1f, out, LayerMask::kAll, false), 0u);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 10.f}, 0.1f, out, LayerMask::kAll, true), 1u);
}

TEST(PhysicsQuery, QueriesSeeTransformChangesAndScaleAtOnce) {
  QueryScene s;
  // No frame is stepped between these changes and the cast, so the query itself has to pick up the
  // new transform.
  s.box.transform().SetPosition({0, 0, 2});
  s.box.transform().SetLocalScale({1, 1, 2});  // now 2 deep: near face at z = 1
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_NEAR(hit.distance, 1.f, 1e-3f);
  s.box.SetActive(false);
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &s.trigger);
}

TEST(PhysicsQuery, NoWorldOrBadInputHitsNothing) {
  tt::test::GameHarness h;
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
  // From here on a box lies on the ray, so the misses below come from the bad input and not from
  // an empty scene.
  MakeBox(h.scene(), {0, 0, 5}, glm::vec3(1.f), false);
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 0}}, hit));
  EXPECT_FALSE(Physics::Raycast({{0, 0, NAN}, {0, 0, 1}}, hit));
  EXPECT_FALSE(Physics::SphereCast({{0, 0, 0}, {0, 0, 1}}, -1.f, hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, NAN}, 1.f).empty());
  EXPECT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 3}}, hit));  // direction need not be unit
  // Distance is in world units, not in multiples of the direction's length, which would give 4.5 /
  // 3 = 1.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

}  // namespace
}  // namespace eng
