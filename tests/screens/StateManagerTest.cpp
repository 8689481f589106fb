#include "screens/StateManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/GameState.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt::test {
namespace {

// A screen that records its transitions and back-key presses.
class Recorder : public GameState {
 public:
  // Not owned; it points at the fixture's log and must be set before the first transition, because
  // the overrides use it unchecked.
  std::vector<std::string>* log = nullptr;
  // Logs before calling the base, so entries keep the order in which the manager made the calls,
  // and the real transition still runs.
  void OnEnter(bool isAnim) override {
    log->push_back(Name() + (isAnim ? ":enter-anim" : ":enter"));
    GameState::OnEnter(isAnim);
  }
  void OnExit(bool isAnim) override {
    log->push_back(Name() + ":exit");
    GameState::OnExit(isAnim);
  }
  // Only recorded, without a call to the base, so a back press never closes or switches a screen
  // in these tests.
  void OnKeyBack() override { log->push_back(Name() + ":back"); }
  void HideTopRightFunctionButton() override { log->push_back(Name() + ":hide-tr"); }
  void ShowTopRightFunctionButton() override { log->push_back(Name() + ":show-tr"); }
};

class StateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Input::SetScreenSize({1080, 1920});
    eng::Scene& s = h.scene();
    s.Service<eng::Canvas>();
    home = &Screen("Home");
    game = &Screen("Game");
    a = &Screen("A");
    b = &Screen("B");
    // B gets its own times, which lets a test tell a popup's own closing time from the 0.4 s wait
    // of a close-all.
    b->durationIn = 0.2f;
    b->durationOut = 0.6f;
    auto& shieldGo = s.CreateGameObject("Shield");
    shieldGo.AddComponent<eng::RectTransform>().Stretch();
    shield = &shieldGo.AddComponent<eng::Image>();
    sm = &s.CreateGameObject("StateManager").AddComponent<StateManager>();
    sm->states = {home, game};
    sm->popups = {a, b};
    sm->StateHome = home;
    sm->StateGame = game;
    sm->Shield = shield;
    // The lists and pointers above must be filled before this frame, in which the manager enters
    // Home. Clearing the log afterwards lets each test start with an empty one.
    h.StepFrames(1);
    log.clear();
  }

  // Builds a full-screen root with a child panel. The Recorder sits on the root while
  // moveablePanel points at the child, so the entry animation scales the panel and not the whole
  // screen.
  Recorder& Screen(const char* name) {
    auto& go = h.scene().CreateGameObject(name);
    go.AddComponent<eng::RectTransform>().Stretch();
    auto& panelGo = h.scene().CreateGameObject("Panel", &go.transform());
    auto& panel = panelGo.AddComponent<eng::RectTransform>();
    auto& r = go.AddComponent<Recorder>();
    r.log = &log;
    r.moveablePanel = &panel;
    return r;
  }

  GameHarness h;
  std::vector<std::string> log;
  Recorder *home = nullptr, *game = nullptr, *a = nullptr, *b = nullptr;
  eng::Image* shield = nullptr;
  StateManager* sm = nullptr;
};

TEST_F(StateManagerTest, StartsAtHomeWithOnlyItsCanvasOn) {
  EXPECT_EQ(sm->CurrentStateName(), "Home");
  EXPECT_TRUE(home->CanvasEnabled());
  EXPECT_FALSE(game->CanvasEnabled());
  EXPECT_FALSE(a->CanvasEnabled());
  EXPECT_FALSE(sm->ShieldOn());
  EXPECT_FALSE(sm->IsBusy());
}

// The new state enters before the old one exits, and both canvases stay on while the manager is
// busy, so there is no moment without a screen.
TEST_F(StateManagerTest, StateSwitchEntersFirstHoldsBothCanvasesThenReleases) {
  sm->LoadState("Game");
  h.StepFrames(1);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "Game:enter");  // entering "Game" is not animated
  EXPECT_EQ(log[1], "Home:exit");
  EXPECT_TRUE(sm->IsBusy());
  EXPECT_TRUE(sm->ShieldOn());
  EXPECT_TRUE(home->CanvasEnabled());
  EXPECT_TRUE(game->CanvasEnabled());
  sm->LoadState("Home");  // within 0.3 s: dropped
  h.Step(0.35f);
  EXPECT_FALSE(sm->IsBusy());
  EXPECT_FALSE(sm->ShieldOn());
  // Still Game, so the request made while busy was dropped and not queued.
  EXPECT_EQ(sm->CurrentStateName(), "Game");
  EXPECT_FALSE(home->CanvasEnabled());
  sm->LoadState("Home");
  h.StepFrames(1);
  // Index 2 also shows that the dropped request never reached a screen: only the two entries of
  // the first switch come before it.
  EXPECT_EQ(log[2], "Home:enter-anim");  // other states animate in
}

// A refused switch calls neither enter nor exit and does not make the manager busy.
TEST_F(StateManagerTest, LoadingTheCurrentStateLogsItsNameAsAnError) {
  LogCapture logs;
  sm->LoadState("Home");
  h.StepFrames(1);
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "Home"), 1u);
  EXPECT_FALSE(sm->IsBusy());
  EXPECT_TRUE(log.empty());
}

TEST_F(StateManagerTest, PopupOpensOnTopOnceAndHidesTheFunctionButtons) {
  sm->LoadPopup("A");
  h.StepFrames(1);
  EXPECT_TRUE(sm->IsBusy());
  EXPECT_TRUE(a->CanvasEnabled());
  h.Step(0.45f);
  EXPECT_FALSE(sm->IsBusy());
  EXPECT_FALSE(sm->ShieldOn());
  log.clear();
  sm->LoadPopup("A");  // already open: nothing opens, the buttons still hide
  h.StepFrames(1);
  EXPECT_EQ(sm->showingPopups().size(), 1u);
  // Both states are told to hide their buttons, not just the current one, and A gets no second
  // enter.
  EXPECT_EQ(log, (std::vector<std::string>{"Game:hide-tr", "Home:hide-tr"}));
}

// B needs 0.6 s to close, so it is still listed after 0.5 s and gone after 0.7 s. A was added
// behind it meanwhile, so removal has to pick B itself; dropping the last entry would take A.
TEST_F(StateManagerTest, ClosingWaitsItsDurationAndRemovesThatPopupEvenUnderANewOne) {
  sm->LoadPopup("B");
  h.Step(0.3f);
  sm->ExitPopUp();
  sm->LoadPopup("A");  // same frame: appended while B animates out
  h.StepFrames(1);
  EXPECT_EQ(sm->showingPopups().size(), 2u);
  h.Step(0.5f);
  EXPECT_EQ(sm->showingPopups().size(), 2u);  // B's own 0.6 s out
  h.Step(0.2f);
  ASSERT_EQ(sm->showingPopups().size(), 1u);
  EXPECT_EQ(sm->TopPopup(), a);
  EXPECT_FALSE(b->CanvasEnabled());
  EXPECT_TRUE(a->CanvasEnabled());
  // The last opened is on top, drawn and hit above A although B's first showing sat below it.
  sm->LoadPopup("B");
  h.Step(0.3f);
  EXPECT_EQ(sm->TopPopup(), b);
  EXPECT_GT(eng::RectTransform::Of(b->gameObject())->sortingOrder, eng::RectTransform::Of(a->gameObject())->sortingOrder);
}

TEST_F(StateManagerTest, CloseAllDisablesEveryPopupAndCallsExitOnTheTopOnly) {
  sm->LoadPopup("A");
  sm->LoadPopup("B");
  h.Step(0.5f);
  log.clear();
  sm->ExitPopUpAll();
  h.StepFrames(1);
  // The lower popup goes dark at once and without an exit call, while the top one stays listed
  // until the wait is over.
  EXPECT_FALSE(a->CanvasEnabled());
  EXPECT_EQ(std::count(log.begin(), log.end(), "B:exit"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "A:exit"), 0);
  h.Step(0.3f);
  EXPECT_EQ(sm->showingPopups().size(), 2u);
  h.Step(0.15f);
  EXPECT_TRUE(sm->showingPopups().empty());
  EXPECT_FALSE(b->CanvasEnabled());
  // A popup opened during the close-all's wait is not closed by it: it stays listed and shown
  // (dropped from the list, it would cover the screen with buttons that answer nothing).
  sm->LoadPopup("A");
  h.Step(0.5f);
  sm->ExitPopUpAll();
  // B opens 0.2 s into the wait, and the next 0.5 s run past its end, so only A may be removed.
  h.Step(0.2f);
  sm->LoadPopup("B");
  h.Step(0.5f);
  ASSERT_EQ(sm->showingPopups().size(), 1u);
  EXPECT_EQ(sm->TopPopup(), b);
  EXPECT_TRUE(b->CanvasEnabled());
  EXPECT_FALSE(a->CanvasEnabled());
}

// A popup closed alone during a close-all's wait and opened again is a new showing: the
// close-all's end neither removes nor hides it.
TEST_F(StateManagerTest, CloseAllLeavesAPopupReopenedDuringItsWait) {
  // Shorter than the close-all's wait, so the single close finishes first and A can be opened
  // again while the close-all is still pending.
  a->durationOut = 0.1f;
  sm->LoadPopup("A");
  h.Step(0.5f);
  sm->ExitPopUpAll();
  sm->ExitPopUp();  // the same popup, closed alone too: gone from the list after 0.1 s
  h.Step(0.15f);
  ASSERT_TRUE(sm->showingPopups().empty());
  sm->LoadPopup("A");
  h.Step(0.5f);  // the close-all's 0.4 s are over
  ASSERT_EQ(sm->showingPopups().size(), 1u);
  EXPECT_EQ(sm->TopPopup(), a);
  EXPECT_TRUE(a->CanvasEnabled());
}

TEST_F(StateManagerTest, ClosingWithNoPopupWarns) {
  LogCapture logs;
  sm->ExitPopUp();
  sm->ExitPopUpAll();
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, StateManager::kNoPopupWarning), 2u);
}

// FeedBack only takes effect in the next stepped frame. With two popups open neither Home nor A
// hears the key, so one press can't act on two screens.
TEST_F(StateManagerTest, BackKeyGoesToTheTopPopupOnlyElseTheState) {
  eng::Input::FeedBack();
  h.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Home:back"}));
  sm->LoadPopup("A");
  sm->LoadPopup("B");
  h.Step(0.5f);
  log.clear();
  eng::Input::FeedBack();
  h.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"B:back"}));
}

// After two frames the scale lies between its starting value and 1; the tolerance covers float
// rounding. A further 0.45 s is enough to finish.
TEST_F(StateManagerTest, AnimatedEntryScalesThePanelInOverItsDuration) {
  sm->LoadPopup("A");
  h.StepFrames(2);
  const float early = a->moveablePanel->transform().localScale().x;
  EXPECT_GE(early, GameState::kPanelScaleOut - 1e-4f);
  EXPECT_LT(early, 1.f);
  h.Step(0.45f);
  EXPECT_NEAR(a->moveablePanel->transform().localScale().x, 1.f, 1e-4f);
}

// A popup's buttons take no press while it arrives, even with the shared shield down (a
// popup closing under it drops the shield when its own wait ends).
TEST_F(StateManagerTest, ArrivingPopupIgnoresPressesUntilItsEntryEnds) {
  auto& buttonGo = h.scene().CreateGameObject("Video", &b->moveablePanel->transform());
  buttonGo.AddComponent<eng::RectTransform>().sizeDelta = {400, 200};
  buttonGo.AddComponent<eng::Image>();
  int clicks = 0;
  buttonGo.AddComponent<eng::Button>().onClick.AddListener([&] { ++clicks; });
  eng::Canvas& canvas = h.scene().Service<eng::Canvas>();
  sm->LoadPopup("B");
  h.StepFrames(1);
  sm->DisableShield();
  EXPECT_TRUE(b->entering());
  EXPECT_FALSE(canvas.Press("B/Panel/Video"));
  EXPECT_EQ(clicks, 0);
  h.Step(b->durationIn + 0.05f);
  EXPECT_FALSE(b->entering());
  EXPECT_TRUE(canvas.Press("B/Panel/Video"));
  EXPECT_EQ(clicks, 1);
}

// The point is the centre of the 1080 x 1920 screen. No frame is stepped here, so the layout is
// forced after each change before the raycast looks at it.
TEST_F(StateManagerTest, ShieldSwallowsPressesWhileUp) {
  eng::Canvas& canvas = h.scene().Service<eng::Canvas>();
  sm->EnableShield();
  canvas.ForceLayout();
  EXPECT_EQ(canvas.Raycast({540, 960}), eng::RectTransform::Of(shield->gameObject()));
  sm->DisableShield();
  canvas.ForceLayout();
  EXPECT_NE(canvas.Raycast({540, 960}), eng::RectTransform::Of(shield->gameObject()));
}

}  // namespace
}  // namespace tt::test
