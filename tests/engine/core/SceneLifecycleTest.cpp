/*
 * Pins down the exact order in which the engine calls component hooks, and when. A test component
 * writes one line per hook through a global pointer into the fixture's log. Each test changes the
 * scene by hand or steps frames through the harness, then takes the lines logged so far and
 * compares them with a full list, so an extra, missing or misplaced call fails. Object lookup and
 * sibling order are checked on the returned pointers and indexes instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "support/GameHarness.h"

namespace eng {
namespace {

// Say writes through this without a check, so it must point at a live log before a Probe hook can
// run; SetUp points it at the current test's log.
std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
  std::string id;
  explicit Probe(std::string i = "p") : id(std::move(i)) {}
  void Say(const char* what) { g_log->push_back(id + ":" + what); }
  void Awake() override { Say("Awake"); }
  void OnEnable() override { Say("OnEnable"); }
  void Start() override { Say("Start"); }
  void Update() override { Say("Update"); }
  void LateUpdate() override { Say("LateUpdate"); }
  void OnDisable() override { Say("OnDisable"); }
  void OnDestroy() override { Say("OnDestroy"); }
};

class SceneLifecycleTest : public ::testing::Test {
 protected:
  // The harness is declared after the log, so teardown hooks still have somewhere to write.
  void SetUp() override { g_log = &log; }
  // Empties the log as it returns it, so each comparison sees only the lines since the previous
  // call. A bare Take() throws away lines from the setup.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
  tt::test::GameHarness h;
};

using Lines = std::vector<std::string>;

TEST_F(SceneLifecycleTest, AddToActiveObjectAwakesAtOnceAndStartsBeforeFirstUpdate) {
  auto& go = h.scene().CreateGameObject("A");
  go.AddComponent<Probe>();
  // No frame has run yet: both hooks fire inside AddComponent, while Start waits for a frame.
  EXPECT_EQ(Take(), (Lines{"p:Awake", "p:OnEnable"}));
  h.StepFrames(2);
  // Start appears only in the first of the two frames, ahead of that frame's Update.
  EXPECT_EQ(Take(), (Lines{"p:Start", "p:Update", "p:LateUpdate", "p:Update", "p:LateUpdate"}));
}

// Objects made mid-frame can be started at once (before this frame draws), and only once.
TEST_F(SceneLifecycleTest, PendingStartsCanRunMidFrameAndDoNotRepeat) {
  auto& go = h.scene().CreateGameObject("A");
  go.AddComponent<Probe>();
  Take();
  h.scene().RunPendingStarts();
  EXPECT_EQ(Take(), (Lines{"p:Start"}));
  h.StepFrames(1);
  EXPECT_EQ(Take(), (Lines{"p:Update", "p:LateUpdate"}));
}

TEST_F(SceneLifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
  auto& go = h.scene().CreateGameObject("A");
  // Must come before AddComponent, which would otherwise call Awake on the spot.
  go.SetActive(false);
  go.AddComponent<Probe>();
  h.StepFrames(1);
  EXPECT_TRUE(Take().empty());
  go.SetActive(true);
  // The Awake held back since AddComponent fires inside SetActive, without a frame in between.
  EXPECT_EQ(Take(), (Lines{"p:Awake", "p:OnEnable"}));
}

TEST_F(SceneLifecycleTest, DisabledComponentAwakesButDoesNotEnableOrStart) {
  auto& go = h.scene().CreateGameObject("A");
  // Keeps Awake and OnEnable back until the component has been disabled; on an active object
  // AddComponent would already have logged both.
  go.SetActive(false);
  auto& p = go.AddComponent<Probe>();
  p.SetEnabled(false);
  go.SetActive(true);
  h.StepFrames(1);
  // Awake depends on the object being active, OnEnable and Start also on the component being
  // enabled.
  EXPECT_EQ(Take(), (Lines{"p:Awake"}));
  p.SetEnabled(true);
  h.StepFrames(1);
  EXPECT_EQ(Take(), (Lines{"p:OnEnable", "p:Start", "p:Update", "p:LateUpdate"}));
}

TEST_F(SceneLifecycleTest, DeactivatingParentDisablesChildrenAndReactivatingRestoresThem) {
  auto& parent = h.scene().CreateGameObject("P");
  auto& child = h.scene().CreateGameObject("C", &parent.transform());
  auto& inactiveChild = h.scene().CreateGameObject("I", &parent.transform());
  // Switched off by its own flag before it gets a Probe, so "hidden" must not show up in any list
  // below, not even when the parent comes back.
  inactiveChild.SetActive(false);
  parent.AddComponent<Probe>("parent");
  child.AddComponent<Probe>("child");
  inactiveChild.AddComponent<Probe>("hidden");
  h.StepFrames(1);
  Take();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag stays on while its parent is off. That is what tells it apart from
  // inactiveChild when the parent is reactivated.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(Take(), (Lines{"parent:OnDisable", "child:OnDisable"}));
  h.StepFrames(1);
  EXPECT_TRUE(Take().empty());
  parent.SetActive(true);
  // Only OnEnable returns; Awake is not repeated.
  EXPECT_EQ(Take(), (Lines{"parent:OnEnable", "child:OnEnable"}));
}

TEST_F(SceneLifecycleTest, ReparentingUnderInactiveParentDisables) {
  auto& hidden = h.scene().CreateGameObject("Hidden");
  hidden.SetActive(false);
  auto& go = h.scene().CreateGameObject("A");
  go.AddComponent<Probe>();
  Take();
  // Moving an active object under an inactive one counts as deactivating it, and the hook fires
  // within SetParent itself.
  go.transform().SetParent(&hidden.transform());
  EXPECT_EQ(Take(), (Lines{"p:OnDisable"}));
}

TEST_F(SceneLifecycleTest, DestroyTakesEffectAtEndOfFrameChildrenIncluded) {
  auto& parent = h.scene().CreateGameObject("P");
  auto& child = h.scene().CreateGameObject("C", &parent.transform());
  parent.AddComponent<Probe>("parent");
  child.AddComponent<Probe>("child");
  h.StepFrames(1);
  Take();
  // Watches the child, though only the parent is destroyed, to show that the whole subtree goes. A
  // plain reference could not be checked after the flush.
  WeakRef<GameObject> ref(&child);
  h.scene().Destroy(parent);
  EXPECT_NE(ref.get(), nullptr);  // still there until the frame ends
  EXPECT_TRUE(Take().empty());
  // Ends the objects' lives without running a frame, so no Update lines mix with the teardown
  // lines.
  h.scene().FlushDestroyed();
  // The whole subtree is disabled before the first OnDestroy, parent ahead of child in both
  // passes.
  EXPECT_EQ(Take(), (Lines{"parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"}));
  EXPECT_EQ(ref.get(), nullptr);
  // The true also searches inactive objects, so null here means gone and not merely hidden.
  EXPECT_EQ(h.scene().Find("P", true), nullptr);
}

TEST_F(SceneLifecycleTest, DestroyedDuringUpdateGetsNoFurtherUpdates) {
  struct Killer : Component {
    GameObject* victim = nullptr;
    void Update() override {
      if (victim) scene().Destroy(*victim);
      // Cleared so that the second frame does not destroy an object that has already gone.
      victim = nullptr;
    }
  };
  auto& a = h.scene().CreateGameObject("A");
  auto& b = h.scene().CreateGameObject("B");
  a.AddComponent<Killer>().victim = &b;
  b.AddComponent<Probe>();
  Take();
  h.StepFrames(2);
  // Start runs before the frame's updates, so it is still logged. Killer's Update then destroys B
  // before the Probe's turn, which drops its Update and LateUpdate, and the end of the frame adds
  // the last two lines. The second frame adds nothing.
  EXPECT_EQ(Take(), (Lines{"p:Start", "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(SceneLifecycleTest, FindByNamePathTagAndType) {
  auto& canvas = h.scene().CreateGameObject("Canvas");
  auto& home = h.scene().CreateGameObject("Home", &canvas.transform());
  auto& play = h.scene().CreateGameObject("Play", &home.transform());
  play.SetTag("Button");
  play.AddComponent<Probe>("play");
  // A path need not begin at a root object: Home is itself a child of Canvas.
  EXPECT_EQ(h.scene().Find("Home/Play"), &play);
  EXPECT_EQ(h.scene().Find("Canvas/Home/Play"), &play);
  EXPECT_EQ(h.scene().Find("Play"), &play);
  EXPECT_EQ(h.scene().FindWithTag("Button"), &play);
  EXPECT_EQ(h.scene().FindObjectOfType<Probe>()->id, "play");
  // Play's own flag stays on, but it is now inactive through its parent. The default lookups below
  // skip it, and passing true brings it back.
  home.SetActive(false);
  EXPECT_EQ(h.scene().Find("Home/Play"), nullptr);
  EXPECT_EQ(h.scene().Find("Home/Play", true), &play);
  EXPECT_EQ(h.scene().FindObjectOfType<Probe>(), nullptr);
  EXPECT_NE(h.scene().FindObjectOfType<Probe>(true), nullptr);
  EXPECT_EQ(canvas.GetComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(canvas.GetComponentInChildren<Probe>(true), nullptr);
  // The search starts at the object itself, and here it finds the Probe even though Play is
  // inactive in the hierarchy.
  EXPECT_EQ(play.GetComponentInParent<Probe>()->id, "play");
}

TEST_F(SceneLifecycleTest, SiblingOrder) {
  auto& p = h.scene().CreateGameObject("P");
  auto& a = h.scene().CreateGameObject("a", &p.transform());
  auto& b = h.scene().CreateGameObject("b", &p.transform());
  auto& c = h.scene().CreateGameObject("c", &p.transform());
  // The order goes from a, b, c to c, a, b, which puts a at index 1.
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(p.transform().GetChild(0), &c.transform());
  EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
  // Now c, b, a: taking a out of the middle moves b down from index 2 to 1.
  a.transform().SetAsLastSibling();
  EXPECT_EQ(p.transform().GetChild(2), &a.transform());
  EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
}

TEST_F(SceneLifecycleTest, SceneTeardownDisablesThenDestroysEverything) {
  {
    // A second harness whose scene dies at the closing brace, while the fixture's log lives on to
    // receive the teardown lines.
    tt::test::GameHarness inner;
    inner.scene().CreateGameObject("A").AddComponent<Probe>("a");
    Take();
  }
  // No frame was ever stepped, so OnDestroy comes even to a component that never had its Start.
  EXPECT_EQ(Take(), (Lines{"a:OnDisable", "a:OnDestroy"}));
}

}  // namespace
}  // namespace eng
