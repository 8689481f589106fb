#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "platform/ConsentService.h"
#include "services/ATTController.h"
#include "services/UmpManager.h"
#include "support/GameHarness.h"

namespace tt::test {
namespace {

class UmpManagerTest : public ::testing::Test {
 protected:
  // Preferences and the delay are ready before a test creates its manager.
  UmpManagerTest() {
    eng::Prefs::Open(h.saveDir());
    eng::Settings::SetNumber(eng::Settings::kConsentFormDelay, 1.0);
  }
  ~UmpManagerTest() override { eng::Prefs::Close(); }
  // The single frame lets the new component start, so the times stepped in the tests count from
  // about there.
  UmpManager& Start() {
    auto& ump = h.scene().CreateGameObject("Ump").AddComponent<UmpManager>();
    h.StepFrames(1);
    return ump;
  }
  GameHarness h;
};

TEST_F(UmpManagerTest, NotRequiredWaitsOnlyForTheAnswer) {
  ConsentService::SetRequiredForTest(false);
  auto& ump = Start();
  h.Step(0.9f);
  EXPECT_TRUE(ump.WaitForConsent());
  h.Step(0.2f);
  EXPECT_FALSE(ump.WaitForConsent());
  EXPECT_FALSE(ConsentService::formShowing());
  EXPECT_EQ(ump.formsShown(), 0);
}

TEST_F(UmpManagerTest, RequiredFormShowsUntilAnsweredAndTheAnswerPersists) {
  ConsentService::SetRequiredForTest(true);
  int required = 0;
  UmpManager::OnFormRequired() = [&] { ++required; };
  auto& ump = Start();
  h.Step(1.5f);  // answered: a form exists and is loading
  EXPECT_TRUE(ump.popupLoaded());
  EXPECT_TRUE(ump.WaitForConsent()) << "the loader must not go on while the form loads";
  // 1.5 + 0.6 = 2.1 s, past the second one-second wait.
  h.Step(0.6f);
  ASSERT_TRUE(ConsentService::formShowing());
  EXPECT_EQ(required, 1);
  EXPECT_TRUE(ump.KeepLoaderWaiting());
  // Closing is not an answer: the stage keeps waiting, and after another second the form is shown
  // a second time.
  ASSERT_TRUE(h.scene().Service<eng::Canvas>().Press("ConsentDialog/Panel/Close"));  // undecided
  EXPECT_TRUE(ump.WaitForConsent());
  h.Step(1.1f);
  EXPECT_TRUE(ConsentService::formShowing()) << "the form comes back";
  EXPECT_EQ(ump.formsShown(), 2);
  ASSERT_TRUE(h.scene().Service<eng::Canvas>().Press("ConsentDialog/Panel/Accept"));
  EXPECT_FALSE(ump.WaitForConsent());
  EXPECT_TRUE(ConsentService::Accepted());
  h.Step(1.1f);
  EXPECT_FALSE(ConsentService::formShowing());

  // Preferences stay open while the manager is replaced, so the new one starts with the accepted
  // answer. Its 2.1 s would be enough for a form to appear if one were still needed.
  h.scene().Destroy(ump.gameObject());  // the next run: nothing to ask
  h.StepFrames(1);
  auto& again = Start();
  h.Step(2.1f);
  EXPECT_FALSE(again.WaitForConsent());
  EXPECT_FALSE(ConsentService::formShowing());
}

TEST_F(UmpManagerTest, FailuresEndTheStep) {
  ConsentService::SetRequiredForTest(true);
  ConsentService::SetFailRequestForTest(true);
  auto& ump = Start();
  h.Step(1.1f);
  EXPECT_FALSE(ump.WaitForConsent());
  h.scene().Destroy(ump.gameObject());
  // The request has to succeed this time, otherwise the run would end before reaching the load
  // failure. That failure comes a second later, hence 2.1 s instead of 1.1.
  ConsentService::SetFailRequestForTest(false);
  ConsentService::SetFailLoadForTest(true);
  auto& second = Start();
  h.Step(2.1f);
  EXPECT_FALSE(second.WaitForConsent());
  EXPECT_FALSE(ConsentService::formShowing());
}

TEST_F(UmpManagerTest, TimeOutLetsTheLoaderGoOn) {
  // With the answer 100 s away, the 5 s time-out is what releases the loader. Consent itself is
  // still pending then, so the two queries differ.
  eng::Settings::SetNumber(eng::Settings::kConsentFormDelay, 100.0);
  eng::Settings::SetNumber(eng::Settings::kConsentTimeout, 5.0);
  auto& ump = Start();
  h.Step(4.9f);
  EXPECT_TRUE(ump.KeepLoaderWaiting());
  h.Step(0.2f);
  EXPECT_TRUE(ump.WaitForConsent());
  EXPECT_FALSE(ump.KeepLoaderWaiting());
}

// The time-out bounds the service only: a form held back (the loader's notice is up) or on
// screen waits for the player; a reload after a dismissal is bounded again.
TEST_F(UmpManagerTest, AFormHeldOrOnScreenIsNeverTimedOut) {
  ConsentService::SetRequiredForTest(true);
  eng::Settings::SetNumber(eng::Settings::kConsentTimeout, 1.5);
  bool hold = true;
  UmpManager::FormHold() = [&hold] { return hold; };
  auto& ump = Start();
  h.Step(2.1f);  // answered at 1 s, loaded at 2 s
  EXPECT_TRUE(ump.formHeld());
  EXPECT_FALSE(ConsentService::formShowing());
  h.Step(5.f);
  EXPECT_TRUE(ump.KeepLoaderWaiting());
  hold = false;
  h.StepFrames(2);
  ASSERT_TRUE(ConsentService::formShowing());
  EXPECT_FALSE(ump.formHeld());
  h.Step(5.f);
  EXPECT_TRUE(ump.KeepLoaderWaiting()) << "a form on screen waits for the player";
  eng::Settings::SetNumber(eng::Settings::kConsentFormDelay, 100.0);  // the reload never answers
  ASSERT_TRUE(ConsentService::Dismiss());
  h.Step(1.4f);
  EXPECT_TRUE(ump.KeepLoaderWaiting());
  h.Step(0.2f);
  EXPECT_FALSE(ump.KeepLoaderWaiting());
  EXPECT_TRUE(ump.WaitForConsent());
  UmpManager::FormHold() = nullptr;
}

TEST_F(UmpManagerTest, ReaskEventOncePerSettingVisit) {
  std::vector<std::string> sent;
  ATTController::TrackEvent() = [&](std::string_view name, std::string_view, std::string_view value) {
    sent.push_back(std::string(name) + ":" + std::string(value));
  };
  // Without the stored click nothing is sent. Once it is set, the first call reports and the
  // second stays silent, leaving one entry.
  ATTController::CheckAndTrackEventReaskATT();
  eng::Prefs::SetInt(ATTController::ClickedATTSettingKey, 1);
  ATTController::CheckAndTrackEventReaskATT();
  ATTController::CheckAndTrackEventReaskATT();
  ASSERT_EQ(sent, std::vector<std::string>{"ShowReaskATT:false"});
  auto& att = h.scene().CreateGameObject("ATT").AddComponent<ATTController>();
  int loads = 0;
  ATTController::LoadNextScene() = [&] { ++loads; };
  att.OnNotNowClicked();
  EXPECT_EQ(sent.back(), "NotNowATTClicked:");
  EXPECT_EQ(loads, 1);
  // Declining moves on to the next scene without marking the native prompt as used; allowing does
  // mark it.
  EXPECT_FALSE(att.UsedToShowATTNative());
  att.OnAllowclicked();
  EXPECT_TRUE(att.UsedToShowATTNative());
}

}  // namespace
}  // namespace tt::test
