// The pause, settings, rating and ad-break popups in the real game scene, pressed through the
// canvas: where each button leads, the back keys, the feedback mail and the store page.
#include <string>

#include <gtest/gtest.h>

#include "ads/AdsLimiter.h"
#include "ads/AdsManager.h"
#include "ads/AdsObjects.h"
#include "board/ComboBar.h"
#include "engine/core/Input.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Settings.h"
#include "engine/ui/RectTransform.h"
#include "platform/ConsentService.h"
#include "platform/UrlOpener.h"
#include "screens/RatingCotroller.h"
#include "screens/StateAdbreak.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateSetting.h"
#include "app/GameSceneFixture.h"
#include "support/LogCapture.h"
#include "engine/device/DeviceInfo.h"

namespace tt::test {
namespace {

// The Open below hides the base fixture's Open that takes a profile directory; a subclass that
// wants that one must qualify it with GameSceneFixture.
class SmallPopups : public GameSceneFixture {
 protected:
  // Settles before the request so that no transition is running, and again afterwards so that
  // Top() names the popup that has finished opening. The ASSERT returns from this helper only, not
  // from the calling test.
  void Open(const char* popup) {
    SettleScreens();
    sm().LoadPopup(popup);
    SettleScreens();
    ASSERT_EQ(Top(), popup);
  }
  void PauseLevel() {
    PlayLevel(5);
    ASSERT_TRUE(Press("Game/SafeArea/TopBar/TRButton/Pause"));
    SettleScreens();
    ASSERT_EQ(Top(), ScreenNames::Pause);
  }
  // Steps just far enough for the key to be read. It does not wait for a transition the key may
  // start, so callers settle the screens themselves.
  void BackKey() {
    eng::Input::FeedBack();
    h->StepFrames(2);
  }
};

TEST_F(SmallPopups, PauseBackKeyGoesHomeAndTheLevelResumesFromThere) {
  PauseLevel();
  const size_t objects = board().DragableObjects().size();
  BackKey();
  SettleScreens();
  h->Step(0.5f);
  EXPECT_EQ(sm().CurrentStateName(), ScreenNames::Home);
  EXPECT_EQ(Top(), "");
  EXPECT_TRUE(board().DragableObjects().empty());  // the board was cleared
  ASSERT_TRUE(GameData::HasSaveGame());
  ASSERT_TRUE(Press(std::string(ScreenNames::Home) + "/Panel/Play"));
  // The state name alone is not enough: objects may still be spawning, and the count compared
  // below would then be partial.
  StepUntil([&] { return sm().CurrentStateName() == ScreenNames::Game && !gm().IsSpawning() && !sm().IsBusy(); }, 10.f);
  EXPECT_EQ(sm().CurrentStateName(), ScreenNames::Game);
  EXPECT_EQ(board().DragableObjects().size(), objects);
}

TEST_F(SmallPopups, PauseBackKeyIsIgnoredWhileATransitionRuns) {
  PauseLevel();
  sm().LoadPopup(ScreenNames::Setting);  // a popup opening makes the machine busy
  ASSERT_TRUE(sm().IsBusy());
  // Nothing is stepped between the load and the key press, so the machine is still busy when the
  // key arrives. The same key on a settled pause popup would lead home.
  sm().ExitPopUp();
  BackKey();
  SettleScreens();
  EXPECT_EQ(sm().CurrentStateName(), ScreenNames::Game);
}

// Without an interstitial (the pacing clock is far from due) resume is at once, combo too.
TEST_F(SmallPopups, PauseResumeWithoutAnAdResumesTheLevelAndTheComboAtOnce) {
  PauseLevel();
  ComboBar& combo = *ComboBar::I();
  combo.IncreaseCombo();
  // Paused by hand so that the Resume press is what sets the combo window running again.
  ComboBar::PauseComboBar();
  ASSERT_TRUE(Press("Pause/Panel/Resume"));
  EXPECT_FALSE(gm().DisableTouch());
  h->Step(10.f);
  EXPECT_EQ(combo.ComboIndex(), 1);  // the combo window ran out: it was running
  EXPECT_EQ(Top(), "");
}

TEST_F(SmallPopups, PauseRestartOpensTheBoosterSelectionAsARestart) {
  PauseLevel();
  // A leftover count from the level in play, which the restart must bring back to zero before the
  // new level.
  GameManager::ObjectCountToSubtract() = 4;
  ASSERT_TRUE(Press("Pause/Panel/Restart"));
  EXPECT_EQ(GameManager::ObjectCountToSubtract(), 0);
  EXPECT_TRUE(StateBoosterSelection::OpenWhenRestart());
  SettleScreens();
  EXPECT_EQ(Top(), ScreenNames::BoosterSelect);
  // Top() shows only the uppermost popup, so this also rules out a pause popup left open
  // underneath.
  EXPECT_FALSE(sm().IsPopupShowing(ScreenNames::Pause));
}

// Home's back key sends the game to the background only when home is all the player sees,
// not during the switch into a level.
TEST_F(SmallPopups, HomeBackKeyWaitsForTheSwitchIntoALevel) {
  LogCapture log;
  const std::string sent = "home: back key";  // headless, the line says where it would have gone
  SettleScreens();
  sm().LoadState(ScreenNames::Game);
  BackKey();
  EXPECT_EQ(log.Count(eng::LogLevel::Info, sent), 0u) << "home is switching to the level";
  SettleScreens();
  sm().LoadState(ScreenNames::Home);
  SettleScreens();
  BackKey();
  EXPECT_EQ(log.Count(eng::LogLevel::Info, sent), 1u);
}

TEST_F(SmallPopups, SettingsBackKeyIsIgnoredAndCloseCloses) {
  Open(ScreenNames::Setting);
  BackKey();
  SettleScreens();
  EXPECT_EQ(Top(), ScreenNames::Setting);
  EXPECT_EQ(sm().CurrentStateName(), ScreenNames::Home);
  ASSERT_TRUE(Press("Setting/Panel/Close"));
  h->Step(0.6f);
  EXPECT_EQ(Top(), "");
}

TEST_F(SmallPopups, SettingsHidesTheButtonsWhoseLinkIsEmpty) {
  eng::Settings::SetString(eng::Settings::kSupportEmail, "");
  eng::Settings::SetString(eng::Settings::kMoreGamesLink, "");
  Open(ScreenNames::Setting);
  // Press returns false for a button that cannot be pressed, which is how a hidden button shows up
  // here.
  EXPECT_FALSE(Press("Setting/Panel/Mail"));
  EXPECT_FALSE(Press("Setting/Panel/MoreGames"));
  EXPECT_TRUE(Press("Setting/Panel/Rate"));
  EXPECT_EQ(UrlOpener::lastOpened(), RatingCotroller::StorePageLink());
  EXPECT_TRUE(Press("Setting/Panel/Leaderboard"));
}

// The consent form says the choice can be changed in Settings: there, where consent applies,
// Privacy brings the form back and the new answer replaces the stored one.
TEST_F(SmallPopups, SettingsPrivacyChangesTheConsentAnswerWhereConsentApplies) {
  Open(ScreenNames::Setting);
  EXPECT_FALSE(Press("Setting/Panel/Privacy"));  // consent does not apply here: no button
  Press("Setting/Panel/Close");
  ConsentService::SetRequiredForTest(true);
  eng::Settings::SetNumber(eng::Settings::kConsentFormDelay, 0.3);
  Open(ScreenNames::Setting);
  for (const auto& [answer, accepted] : {std::pair{"Decline", false}, std::pair{"Accept", true}}) {
    ASSERT_TRUE(Press("Setting/Panel/Privacy"));
    h->Step(0.5f);
    ASSERT_TRUE(ConsentService::formShowing());
    ASSERT_TRUE(Press(std::string(ConsentService::kDialogName) + "/Panel/" + answer));
    EXPECT_FALSE(ConsentService::formShowing());
    EXPECT_EQ(ConsentService::Status(), ConsentStatus::Obtained);
    EXPECT_EQ(ConsentService::Accepted(), accepted);
  }
  // The column closes up around hidden buttons and the panel fits it.
  auto* privacy = eng::RectTransform::Of(*h->scene().Find("Setting/Panel/Privacy"));
  auto* board = eng::RectTransform::Of(*h->scene().Find("Setting/Panel/Leaderboard"));
  const float withAll = eng::RectTransform::Of(*h->scene().Find("Setting/Panel"))->sizeDelta.y;
  EXPECT_NEAR(board->anchoredPosition.y - privacy->anchoredPosition.y, 2 * 165.f, 1e-3f);  // More games between
  Press("Setting/Panel/Close");
  eng::Settings::SetString(eng::Settings::kMoreGamesLink, "");
  Open(ScreenNames::Setting);
  EXPECT_NEAR(board->anchoredPosition.y - privacy->anchoredPosition.y, 165.f, 1e-3f);
  EXPECT_NEAR(eng::RectTransform::Of(*h->scene().Find("Setting/Panel"))->sizeDelta.y, withAll - 165.f, 1e-3f);
  ConsentService::SetRequiredForTest(std::nullopt);
}

TEST_F(SmallPopups, SettingsMoreGamesOpensItsLink) {
  Open(ScreenNames::Setting);
  ASSERT_TRUE(Press("Setting/Panel/MoreGames"));
  EXPECT_EQ(UrlOpener::lastOpened(), eng::Settings::GetString(eng::Settings::kMoreGamesLink));
}

TEST_F(SmallPopups, FeedbackMailCarriesTheDeviceAndTheLevelNumber) {
  // The stored level counts from zero, so 41 appears in the mail as level 42.
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 41);
  eng::Settings::SetString(eng::Settings::kSupportEmail, "help@trinkettray.example");
  const std::string body = StateSetting::FeedbackBody();
  EXPECT_EQ(StateSetting::FeedbackSubject(), "Trinket Tray - Feedback");
  // rfind with position 0 can match only at the very start, so this tests a prefix. The five line
  // breaks leave the player room to write above the details.
  EXPECT_EQ(body.rfind("\n\n\n\n\nApp name: Trinket Tray\nVersion: ", 0), 0u) << body;
  EXPECT_NE(body.find("\nLanguage: " + eng::DeviceInfo::systemLanguageName() + "\n"), std::string::npos);
  EXPECT_NE(body.find("\nModel: " + eng::DeviceInfo::deviceModel() + "\nSystem version: "), std::string::npos);
  EXPECT_NE(body.find("\nUser ID: "), std::string::npos);
  EXPECT_NE(body.find("\nAds Status: Enable\nCurrent Level: 42"), std::string::npos);
  // Takes the text after the last line break, so the level must be the final line with nothing
  // behind it. The search above alone would also accept 421.
  EXPECT_EQ(body.substr(body.rfind('\n') + 1), "Current Level: 42");

  Open(ScreenNames::Setting);
  ASSERT_TRUE(Press("Setting/Panel/Mail"));
  const std::string link = UrlOpener::lastOpened();
  EXPECT_EQ(link, "mailto:help@trinkettray.example?subject=Trinket%20Tray%20-%20Feedback&body=" +
                      UrlOpener::Escape(body));
  // Line breaks become %0A, colons %3A and spaces %20; a raw space anywhere in the link would fail
  // the next check.
  EXPECT_NE(link.find("%0A%0A%0A%0A%0AApp%20name%3A%20Trinket%20Tray%0AVersion%3A%20"), std::string::npos);
  EXPECT_EQ(link.find(' '), std::string::npos);
}

TEST_F(SmallPopups, RatingTwiceKeepsRatedAndOpensTheStorePageBothTimes) {
  eng::Settings::SetString(eng::Settings::kAppId, "com.example.first");
  EXPECT_FALSE(RatingCotroller::isRated());
  RatingCotroller::Rate();
  EXPECT_TRUE(RatingCotroller::isRated());
  EXPECT_EQ(UrlOpener::lastOpened(), "https://store.example/apps/details?id=com.example.first");
  // A different identifier makes the second opening visible: with the same one, a call that did
  // nothing would leave the same link behind.
  eng::Settings::SetString(eng::Settings::kAppId, "com.example.second");
  RatingCotroller::Rate();
  // The key stays at 1 after two calls: it is a flag, not a count.
  EXPECT_EQ(eng::Prefs::GetInt(RatingCotroller::kRateKey), 1);
  EXPECT_EQ(UrlOpener::lastOpened(), "https://store.example/apps/details?id=com.example.second");
  // An identifier cannot reshape the link.
  eng::Settings::SetString(eng::Settings::kAppId, "x&y=1 z");
  EXPECT_EQ(RatingCotroller::StorePageLink(), "https://store.example/apps/details?id=x%26y%3D1%20z");
  eng::Settings::SetString(eng::Settings::kStoreLinkTemplate, "");
  EXPECT_FALSE(RatingCotroller::HasStorePage());
}

TEST_F(SmallPopups, RatingRateAndCloseBothLeadToTheBoosterSelection) {
  for (const char* button : {"Rate", "Later", "Close"}) {
    SCOPED_TRACE(button);
    Open(ScreenNames::Rating);
    BackKey();  // ignored
    EXPECT_EQ(Top(), ScreenNames::Rating);
    ASSERT_TRUE(Press(std::string("Rating/Panel/") + button));
    SettleScreens();
    EXPECT_EQ(Top(), ScreenNames::BoosterSelect);
    // Only Rate marks the game as rated; Later and Close move on without touching the flag.
    EXPECT_EQ(RatingCotroller::isRated(), std::string(button) == "Rate");
    sm().ExitPopUp();
    h->Step(0.6f);
    // Rate comes first in the list, so without this its flag would carry into the Later round and
    // fail the check there.
    eng::Prefs::DeleteKey(RatingCotroller::kRateKey);
  }
}

// The ad break's callback runs whatever the ads do: no facade, refused by the pacing, a show
// that fails, an ad that plays to its end.
class AdBreak : public SmallPopups {
 protected:
  // The ad settings go in before the base set-up opens the scene, so the ads come up with them. A
  // fill rate of 1.0 takes chance out of loading, and the three seconds set when the close button
  // appears.
  void SetUp() override {
    eng::SaveDir::Set(h->saveDir());
    eng::Settings::SetString(eng::Settings::kAdAppKey, "local-test-key");
    eng::Settings::SetNumber(eng::Settings::kAdLoadLatency, 0.5);
    eng::Settings::SetNumber(eng::Settings::kAdFillRate, 1.0);
    eng::Settings::SetNumber(eng::Settings::kAdInterstitialSeconds, 3.0);
    SmallPopups::SetUp();
  }
  // The game scene brings its ads up with the save data; wait for a loaded interstitial.
  void BringAds() {
    h->Step(34.f);  // an interstitial loaded and the pacing clock due
  }
  // Returns the number of calls so far, letting a test check a moment before the callback is due
  // as well as after it.
  int RunBreak(float seconds) {
    StateAdbreak::callback = [this] { ++ran; };
    sm().LoadPopup(ScreenNames::Adbreak);
    h->Step(seconds);
    return ran;
  }
  // A counter rather than a flag, so that a callback run twice is caught.
  int ran = 0;
};

TEST_F(AdBreak, CallbackRunsBeforeAnyAdHasLoaded) {
  // The fill ends at 0.4 + 1 = 1.4 s: at 1.3 s the callback must not have run, and the next step
  // to 1.5 s takes it past that point.
  EXPECT_EQ(RunBreak(1.3f), 0);  // the bar fills first: 0.4 s entry, then 1 s
  h->Step(0.2f);
  EXPECT_EQ(ran, 1);
  h->Step(0.5f);
  EXPECT_EQ(Top(), "");
}

TEST_F(AdBreak, CallbackRunsOnceWhenTheAdIsRefused) {
  BringAds();
  // Must follow BringAds, whose long step makes the pacing clock due. Here an ad is loaded but
  // still refused.
  AdsLimiter::ResetLimitInter(AdsLimitType::Normal);  // the pacing says no
  EXPECT_EQ(RunBreak(2.f), 1);
  h->Step(2.f);
  // The callback is cleared after use, so a later break cannot run it again.
  EXPECT_EQ(StateAdbreak::callback, nullptr);
}

TEST_F(AdBreak, CallbackRunsWhenTheShowFails) {
  eng::Settings::SetNumber(eng::Settings::kAdShowFailRate, 1.0);
  BringAds();
  // Proves that an ad is loaded and allowed, so the break reaches the failing show and not the
  // refusal covered above.
  ASSERT_TRUE(AdsManager::I()->IsInterstitialAvailabie());
  EXPECT_EQ(RunBreak(3.f), 1);
}

TEST_F(AdBreak, CallbackRunsAfterTheAdHasPlayed) {
  BringAds();
  ASSERT_TRUE(AdsManager::I()->IsInterstitialAvailabie());
  StateAdbreak::callback = [this] { ++ran; };
  sm().LoadPopup(ScreenNames::Adbreak);
  h->Step(2.f);  // the fill is done; the ad is on screen
  EXPECT_EQ(ran, 0);
  // The ad starts at about 1.4 s, so its button is due near 4.4 s; this step reaches 5 s.
  h->Step(3.f);  // its close button shows after 3 s
  ASSERT_TRUE(Press("AdOverlay/Close"));
  // The callback need not come in the same frame as the press, so it gets up to two seconds.
  StepUntil([&] { return ran > 0; }, 2.f);
  EXPECT_EQ(ran, 1);
}

// --popup NAME is checked against the popup list before the game starts: the list is the
// screen machine's, no popup more or less.
TEST_F(SmallPopups, ThePopupListIsTheScreenMachines) {
  std::vector<std::string> built, listed(std::begin(ScreenNames::Popups), std::end(ScreenNames::Popups));
  for (GameState* popup : sm().popups) built.push_back(popup->Name());
  std::sort(built.begin(), built.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(built, listed);
}

}  // namespace
}  // namespace tt::test
