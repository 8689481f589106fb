#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsFixtures.h"
#include "support/GameHarness.h"

namespace eng {
namespace {

using test::MakeBox;
using test::MakeFloor;
using test::MakeSphere;

// Records every callback as "<kind> <other object>" with the frame it came in.
struct Recorder : Component {
  struct Event {
    std::string what;
    uint64_t frame;
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity;
  };
  std::vector<Event> events;
  int updatesSeen = 0;
  void Add(const char* kind, const Collider& other, const Collision* c = nullptr) {
    Event e{std::string(kind) + " " + other.gameObject().name(), Time::frameCount(), {}, {}};
    if (c) {
      e.contacts.assign(c->contacts.begin(), c->contacts.end());
      e.relativeVelocity = c->relativeVelocity;
    }
    events.push_back(std::move(e));
  }
  void OnCollisionEnter(const Collision& c) override { Add("enter", *c.collider, &c); }
  void OnCollisionExit(const Collision& c) override { Add("exit", *c.collider, &c); }
  void OnTriggerEnter(Collider& other) override { Add("trigger-enter", other); }
  void OnTriggerExit(Collider& other) override { Add("trigger-exit", other); }
  size_t Count(const std::string& what) const {
    size_t n = 0;
    for (const Event& e : events) n += e.what == what ? 1 : 0;
    return n;
  }
  const Event* First(const std::string& what) const {
    for (const Event& e : events)
      if (e.what == what) return &e;
    return nullptr;
  }
};

TEST(PhysicsContact, LandingAndLiftingFireEnterAndExitOnceOnBothSides) {
  tt::test::GameHarness h;
  auto& floorLog = MakeFloor(h.scene()).AddComponent<Recorder>();
  GameObject& box = MakeBox(h.scene(), {0, 1.5f, 0});
  auto& boxLog = box.AddComponent<Recorder>();
  h.Step(3.f);  // lands (y 1.5 → 0.5 takes about 0.45 s) and settles
  ASSERT_EQ(boxLog.Count("enter Floor"), 1u);
  ASSERT_EQ(floorLog.Count("enter Box"), 1u);
  const auto& landing = *boxLog.First("enter Floor");
  EXPECT_NEAR(landing.frame, 27u, 2u);  // √(2 · 1 m / g) ≈ 0.45 s at 60 frames a second
  ASSERT_FALSE(landing.contacts.empty());
  for (const ContactPoint& p : landing.contacts) {
    EXPECT_NEAR(p.point.y, 0.f, 0.02f);   // on the floor's surface
    EXPECT_NEAR(p.normal.y, 1.f, 1e-3f);  // pushing the box up
    EXPECT_LE(std::abs(p.point.x), 0.51f);
  }
  // Seen from the box, the floor comes up at the impact speed (√(2 g · 1 m) ≈ 4.4 m/s).
  EXPECT_NEAR(landing.relativeVelocity.y, 4.4f, 0.4f);
  const auto& floorSide = *floorLog.First("enter Box");
  EXPECT_EQ(floorSide.frame, landing.frame);
  EXPECT_NEAR(floorSide.contacts.front().normal.y, -1.f, 1e-3f);
  EXPECT_NEAR(floorSide.contacts.front().point.y, 0.f, 0.04f);  // the box's bottom face
  EXPECT_EQ(boxLog.Count("exit Floor"), 0u);
  // Lift it clear: one exit each, delivered in the next frame's physics stage.
  box.transform().SetPosition({0, 5, 0});
  h.StepFrames(1);
  EXPECT_EQ(boxLog.Count("exit Floor"), 1u);
  EXPECT_EQ(floorLog.Count("exit Box"), 1u);
  EXPECT_TRUE(boxLog.First("exit Floor")->contacts.empty());
}

TEST(PhysicsContact, TriggersReportWithoutPushing) {
  tt::test::GameHarness h;
  GameObject& zone = MakeBox(h.scene(), {0, 0, 0}, {4, 1, 4}, false, "Zone");
  zone.GetComponent<Collider>()->SetIsTrigger(true);
  auto& zoneLog = zone.AddComponent<Recorder>();
  GameObject& ball = MakeSphere(h.scene(), {0, 2, 0}, 0.25f, true, "Ball");
  auto& ballLog = ball.AddComponent<Recorder>();
  h.Step(1.2f);  // falls through the zone (y 0.5 .. -0.5) and out below
  EXPECT_LT(ball.transform().position().y, -1.f);
  EXPECT_NEAR(ball.GetComponent<RigidBody>()->velocity().y, -9.81f * 1.2f, 0.3f);  // never slowed
  EXPECT_EQ(zoneLog.Count("trigger-enter Ball"), 1u);
  EXPECT_EQ(zoneLog.Count("trigger-exit Ball"), 1u);
  EXPECT_EQ(ballLog.Count("trigger-enter Zone"), 1u);
  EXPECT_EQ(ballLog.Count("trigger-exit Zone"), 1u);
  EXPECT_EQ(ballLog.Count("enter Zone"), 0u);
  EXPECT_LT(zoneLog.First("trigger-enter Ball")->frame, zoneLog.First("trigger-exit Ball")->frame);
}

// A collider that turns into a trigger while touching (the continue jump) stops pushing,
// and the pair reports as a trigger from then on.
TEST(PhysicsContact, SwitchingToTriggerWhileTouching) {
  tt::test::GameHarness h;
  MakeFloor(h.scene());
  GameObject& box = MakeBox(h.scene(), {0, 0.5f, 0});
  auto& log = box.AddComponent<Recorder>();
  h.Step(0.5f);
  ASSERT_EQ(log.Count("enter Floor"), 1u);
  box.GetComponent<Collider>()->SetIsTrigger(true);
  h.Step(0.3f);
  EXPECT_EQ(log.Count("exit Floor"), 1u);
  EXPECT_EQ(log.Count("trigger-enter Floor"), 1u);
  EXPECT_LT(box.transform().position().y, 0.2f);  // sinking through
}

TEST(PhysicsContact, DeactivatedObjectsGetNoCallbacks) {
  tt::test::GameHarness h;
  auto& floorLog = MakeFloor(h.scene()).AddComponent<Recorder>();
  GameObject& box = MakeBox(h.scene(), {0, 0.5f, 0});
  auto& boxLog = box.AddComponent<Recorder>();
  h.Step(0.5f);
  box.SetActive(false);
  h.Step(0.5f);
  EXPECT_EQ(floorLog.Count("exit Box"), 1u);  // the floor learns it left
  EXPECT_EQ(boxLog.Count("exit Floor"), 0u);  // the inactive box hears nothing
  box.SetActive(true);
  h.Step(0.5f);
  EXPECT_EQ(boxLog.Count("enter Floor"), 2u);
}

}  // namespace
}  // namespace eng
