// The loader in a real scene: when it opens the game over a table of consent and remote-value
// arrival times, the one-time notice, and the whole start from the loader to "Home".
#include <cmath>
#include <string>
#include <optional>

#include <gtest/gtest.h>

#include "app/GameScreen.h"
#include "app/LoaderStart.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Window.h"
#include "levels/RemoteConfigMgr.h"
#include "platform/ConsentService.h"
#include "screens/GameState.h"
#include "common/ScreenNames.h"
#include "screens/SceneLoader.h"
#include "screens/StateManager.h"
#include "services/UmpManager.h"
#include "support/GameHarness.h"

namespace tt::test {
namespace {

constexpr float kNever = -1.f;

struct Arrival {
  const char* what;
  float remoteAt;    // seconds after start the remote values are read; kNever: not at all
  float consentAt;   // seconds after start the player answers the form; kNever: not at all;
                     // 0: no consent is required here
  float timeout;     // the consent time-out setting
  float expected;    // when the game opens
  bool withoutAds;
  float serviceDelay = 0.5f;  // the consent service's answer and form load, each
  float noticeAt = 0.f;       // when the player accepts the one-time notice; 0: accepted before
};

// The first second, then the second timer over 2 s (remote values in) or 4 s (not in);
// while consent or the notice waits the second timer grows once per two frames. The
// time-out bounds only a service that does not answer: a form on screen, or the notice,
// waits for the player.
const Arrival kArrivals[] = {
    {"everything settled at once", 0.f, 0.f, 10.f, 3.0f, false},
    {"remote values never answer", kNever, 0.f, 10.f, 5.0f, false},
    {"remote values within the minimum", 2.5f, 0.f, 10.f, 3.0f, false},
    {"remote values after the minimum", 4.0f, 0.f, 10.f, 4.0f, false},
    {"remote values at the limit", 6.0f, 0.f, 10.f, 5.0f, false},
    {"consent answered at 2 s", 0.f, 2.f, 10.f, 3.5f, false},
    {"consent answered at 8 s, values in", 0.f, 8.f, 20.f, 8.0f, false},
    {"consent answered at 8 s, values never", kNever, 8.f, 20.f, 8.5f, false},
    {"form on screen past the time-out, answered at 12 s", 0.f, 12.f, 3.f, 12.0f, false},
    {"consent service never answers", 0.f, kNever, 6.f, 6.0f, true, 100.f},
    {"notice accepted at 9 s", 0.f, 0.f, 10.f, 9.0f, false, 0.5f, 9.f},
    {"notice at 7 s, then the form, answered at 11 s", 0.f, 11.f, 3.f, 11.0f, false, 0.5f, 7.f},
};

class Loader : public ::testing::TestWithParam<Arrival> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
    eng::SaveDir::Set(h.saveDir());
    eng::Settings::SetString(eng::Settings::kAdAppKey, "local-test-key");
  }
  void TearDown() override { eng::Prefs::Close(); }

  // The loader with its consent step and a stand-in for the game scene.
  SceneLoader& Build() {
    h.scene().CreateGameObject("UmpManager").AddComponent<UmpManager>();
    SceneLoader& loader = SceneLoader::Build(h.scene());
    loader.activateScene = [this] { openedAt = eng::Time::unscaledTime(); };
    return loader;
  }

  GameHarness h;
  std::optional<float> openedAt;
};

TEST_P(Loader, OpensTheGameByItsRules) {
  const Arrival& a = GetParam();
  eng::Settings::SetNumber(eng::Settings::kConsentTimeout, a.timeout);
  eng::Settings::SetNumber(eng::Settings::kConsentFormDelay, a.serviceDelay);
  ConsentService::SetRequiredForTest(a.consentAt != 0.f);
  RemoteConfigMgr::isFinish = a.remoteAt == 0.f;
  if (a.noticeAt == 0.f) eng::Prefs::SetInt(SceneLoader::kFirstSplashKey, 0);
  SceneLoader& loader = Build();
  bool answered = false;
  for (int frame = 0; frame < 60 * 30 && !openedAt; ++frame) {
    const float now = eng::Time::unscaledTime();
    if (a.remoteAt > 0.f && now >= a.remoteAt) RemoteConfigMgr::isFinish = true;
    if (a.noticeAt > 0.f && now >= a.noticeAt && loader.NoticeShowing()) loader.AcceptClicked();
    // The notice and the consent form are never up together, and neither with the game open.
    ASSERT_FALSE(loader.NoticeShowing() && ConsentService::formShowing()) << "at " << now << " s";
    if (a.consentAt > 0.f && now >= a.consentAt && !answered) answered = ConsentService::Answer(true);
    h.StepFrames(1);
  }
  ASSERT_TRUE(openedAt.has_value());
  EXPECT_NEAR(*openedAt, a.expected, 0.1f);
  EXPECT_GT(*openedAt, 3.f);  // never before 1 s + 2 s
  EXPECT_EQ(loader.openedWithoutConsent(), a.withoutAds);
  // Without consent settled, no ad network comes up this run.
  EXPECT_EQ(eng::Settings::GetString(eng::Settings::kAdAppKey).empty(), a.withoutAds);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, Loader, ::testing::ValuesIn(kArrivals),
                         [](const ::testing::TestParamInfo<Arrival>& i) { return "case" + std::to_string(i.index); });

class LoaderScreen : public Loader {};

TEST_F(LoaderScreen, NoticeShowsUntilAcceptedOnce) {
  SceneLoader& loader = Build();
  h.Step(20.f);  // it waits for the player, and so does the loader
  ASSERT_TRUE(loader.firstSplashPanel->activeInHierarchy());
  EXPECT_FALSE(openedAt.has_value());
  ASSERT_TRUE(h.scene().Service<eng::Canvas>().Press(SceneLoader::kAcceptPath));
  EXPECT_FALSE(loader.firstSplashPanel->activeSelf());
  EXPECT_EQ(eng::Prefs::GetInt(SceneLoader::kFirstSplashKey, 1), 0);
  h.scene().Destroy(loader.gameObject());
  h.StepFrames(1);
  SceneLoader& again = Build();
  EXPECT_FALSE(again.firstSplashPanel->activeSelf());
}

// The real start: the loader, its services and consent, then the game scene and "Home",
// in game time only.
TEST_F(LoaderScreen, StartsAtTheLoaderAndOpensHome) {
  Options options;
  options.headless = true;
  ConsentService::SetRequiredForTest(true);
  eng::Settings::SetNumber(eng::Settings::kConsentFormDelay, 0.2);
  LoaderStart::Build(h.scene(), options);
  h.Step(1.f);
  EXPECT_EQ(StateManager::I(), nullptr);
  EXPECT_FALSE(ConsentService::formShowing());  // the notice first, the form after it
  ASSERT_TRUE(h.scene().Service<eng::Canvas>().Press(SceneLoader::kAcceptPath));
  h.Step(0.1f);
  ASSERT_TRUE(ConsentService::formShowing());  // the consent dialog shows over the loader
  ASSERT_TRUE(ConsentService::Answer(true));
  // The frame that opens the game draws home alone: the screens have started by its end.
  for (int i = 0; i < 600 && !StateManager::I(); ++i) h.StepFrames(1);
  ASSERT_NE(StateManager::I(), nullptr);
  EXPECT_EQ(StateManager::I()->CurrentStateName(), ScreenNames::Home);
  for (GameState* popup : StateManager::I()->popups) EXPECT_FALSE(popup->CanvasEnabled()) << popup->Name();
  h.Step(0.5f);
  EXPECT_EQ(h.scene().Find(SceneLoader::kObjectName, true), nullptr);  // the loader is gone
  h.Step(0.5f);
  EXPECT_EQ(StateManager::I()->CurrentStateName(), ScreenNames::Home);
}

// In a window of another size than the options' (a browser page, a window resized during the
// loader) the game scene is laid out for the window's view: its safe-area panel keeps the
// notch at the notch's own depth, not at the depth it would have on the options' screen.
TEST_F(LoaderScreen, TheGameSceneIsLaidOutForTheOpenWindowsView) {
  eng::Window::Config c;
  c.width = 390;
  c.height = 844;
  c.hidden = true;
  c.vsync = false;
  GameScreen::Configure(c);
  eng::Window& window = h.scene().Service<eng::Window>();
  std::string error;
  ASSERT_TRUE(window.Open(c, &error)) << error;
  eng::Canvas::SetSafeAreaTopInset(94.f);
  Options options;  // its window is 540 x 960
  options.headless = true;
  LoaderStart::BuildGameScene(h.scene(), options);
  h.StepFrames(2);
  eng::GameObject* safe = h.scene().Find("Game/SafeArea", true);
  ASSERT_NE(safe, nullptr);
  const eng::RectTransform* rt = eng::RectTransform::Of(*safe);
  ASSERT_NE(rt, nullptr);
  EXPECT_NEAR((1.f - rt->anchorMax.y) * 844.f, 94.f, 0.5f);  // the panel's top edge, in pixels from the top
  window.Close();
}

}  // namespace
}  // namespace tt::test
