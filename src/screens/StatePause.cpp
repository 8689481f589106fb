/*
 * Turns the presses of the pause popup into resuming, restarting or leaving the level. Resume,
 * restart and home first go through TakePress, which lets one of them through until OnEnter arms
 * it again. Resume and home then run their follow-up, ResumeLevel or GoHome, at once or pass it to
 * an interstitial as its callback. Rating and the leaderboard bypass TakePress and leave the popup
 * open.
 */
#include "screens/StatePause.h"

#include "ads/AdsLimitType.h"
#include "ads/AdsLimiter.h"
#include "ads/AdsManager.h"
#include "analytics/GameEventLog.h"
#include "board/ComboBar.h"
#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "persistence/SaveLoadManager.h"
#include "screens/PopupButton.h"
#include "screens/PopupParts.h"
#include "screens/RatingCotroller.h"
#include "screens/ScreenNames.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"
#include "services/GamesServiceMgr.h"
#include "widgets/CustomBaseButton.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

constexpr glm::vec2 kPanelSize{860, 1200};  // tall enough for the round buttons under Home

// Binds a button to a StatePause method through a weak reference, so a press after the popup is
// destroyed does nothing.
template <class Fn>
void OnClick(CustomBaseButton& b, StatePause& s, Fn fn) {
  b.onClick.AddListener([ref = eng::WeakRef<StatePause>(&s), fn] {
    if (StatePause* p = ref.get()) (p->*fn)();
  });
}

// An interstitial is offered only while the normal pacing allows one and the facade is up.
AdsManager* AdsForPause() {
  AdsManager* ads = AdsManager::I();
  // Null means "go on without an ad"; the callers need no other check.
  return ads && AdsLimiter::CanShowInter(AdsLimitType::Normal) ? ads : nullptr;
}

// Waits a frame so that the change to Home starts after the frame in which GoHome closed the
// popup. Both managers are looked up after the wait, since either may be gone by then.
eng::Routine NextFrameThenHome() {
  co_await eng::NextFrame();
  if (StateManager* sm = StateManager::I()) sm->LoadState(ScreenNames::Home);
  if (GameManager* gm = GameManager::I()) gm->OnGameToHome();
}

}  // namespace

StatePause& StatePause::Build(eng::Scene& scene) {
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::Pause, "Paused", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StatePause>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  s._group = &frame.root->gameObject().AddComponent<eng::CanvasGroup>();
  eng::Transform& panel = frame.panel->transform();

  PopupParts::Medallion(scene, panel, "pause", UiKit::kViolet, {0, 330}, 190);
  auto& hint = UiKit::Label(scene, panel, "Message", "Take a breather!", 50, UiKit::kInk, {0, 185}, {720, 70});
  hint.shadowColor.a = 0.f;
  OnClick(PopupButton::IconPill(scene, panel, kResumeButton, "play", "Resume", UiKit::kGreen, {0, 40}, {600, 150},
                                 "pause_resume"),
          s, &StatePause::OnCloseClicked);
  OnClick(PopupButton::IconPill(scene, panel, kRestartButton, "refresh", "Restart", UiKit::kOrange, {0, -140},
                                 {600, 150}, "pause_restart"),
          s, &StatePause::OnRestartClicked);
  OnClick(PopupButton::IconPill(scene, panel, kHomeButton, "home", "Home", UiKit::kOrange, {0, -320}, {600, 150},
                                 "pause_home"),
          s, &StatePause::OnHomeClicked);
  CustomBaseButton& rate = PopupButton::Round(scene, panel, kRateButton, "heart", UiKit::kRibbon, {-110, -480}, 130,
                                               "pause_rate");
  OnClick(rate, s, &StatePause::OnRateClicked);
  // Kept so that OnEnter can show or hide the button, depending on whether there is a store page.
  s._rate = &rate.gameObject();
  OnClick(PopupButton::Round(scene, panel, kLeaderboardButton, "trophy", UiKit::kGold, {110, -480}, 130,
                              "pause_leaderboard"),
          s, &StatePause::OnLeaderboardClicked);
  // The corner cross is another way to resume.
  PopupButton::Close(scene, *frame.panel).onClick.AddListener([ref = eng::WeakRef<StatePause>(&s)] {
    if (StatePause* p = ref.get()) p->OnCloseClicked();
  });
  return s;
}

void StatePause::OnEnter(bool isAnim) {
  _leaving = false;
  if (_rate) _rate->SetActive(RatingCotroller::HasStorePage());
  if (_group) {
    // OnExit fades the group to 0. A fade still running from then has to be stopped before alpha
    // is restored, or it would go on dimming the reopened popup.
    eng::Tweens::Kill(_group->gameObject());
    _group->alpha = 1.f;
  }
  GameState::OnEnter(isAnim);
}

void StatePause::OnExit(bool isAnim) {
  GameState::OnExit(isAnim);
  // The fade lasts as long as the exit transition, so both end together.
  if (_group) eng::UiTweens::Fade(*_group, 0.f, durationOut);
}

// Accepts a press only while this is the top popup and nothing was accepted since OnEnter. Success
// sets _leaving, so call it once per press and act on a true result: the other buttons that use it
// are then blocked.
bool StatePause::TakePress() {
  StateManager* sm = StateManager::I();
  if (!sm || _leaving || sm->TopPopup() != this) return false;
  _leaving = true;
  return true;
}

void StatePause::ResumeLevel(bool resumeComboNow) {
  // An ad may have run in between, so the popup is closed only if it is still on top; the game is
  // resumed either way.
  if (StateManager* sm = StateManager::I(); sm && sm->TopPopup() == this) sm->ExitPopUp();
  if (GameManager* gm = GameManager::I()) gm->OnResume();
  // After an ad the facade's resume hook restarts the combo bar, 3 s later.
  if (resumeComboNow) ComboBar::ResumeCombo();
}

void StatePause::OnCloseClicked() {
  if (!TakePress()) return;
  if (AdsManager* ads = AdsForPause()) {
    // The callback ignores the ad's result, so the level goes on whether or not an ad was shown.
    // It passes false to leave the combo bar to the facade's hook.
    ads->ShowInterstitial(
        [ref = eng::WeakRef<StatePause>(this)](bool) {
          if (StatePause* p = ref.get()) p->ResumeLevel(false);
        },
        kPlacementClose, true);
    return;
  }
  ResumeLevel(true);
}

void StatePause::GoHome() {
  if (StateManager* sm = StateManager::I()) {
    if (sm->TopPopup() == this) sm->ExitPopUp();
    // The routine runs on the state manager rather than on this popup, so it does not depend on
    // the popup staying active after ExitPopUp.
    sm->StartRoutine(NextFrameThenHome());
  }
}

void StatePause::OnHomeClicked() {
  if (!TakePress()) return;
  if (AdsManager* ads = AdsForPause()) {
    ads->ShowInterstitial(
        [ref = eng::WeakRef<StatePause>(this)](bool) {
          if (StatePause* p = ref.get()) p->GoHome();
        },
        kPlacementHome, true);
    return;
  }
  GoHome();
}

// Unlike resume and home, this path shows no interstitial. The restart flag has to be set before
// the booster selection is loaded, so that it is in place when that popup opens.
void StatePause::OnRestartClicked() {
  if (!TakePress()) return;
  GameEventLog::TrackRestartAtPause();
  GameManager::ObjectCountToSubtract() = 0;
  // The board is abandoned now: a kill before the new start must not resume it.
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->ClearSaveGame();
  // The booster selection starts its level as a restart.
  StateBoosterSelection::OpenWhenRestart() = true;
  // No null check is needed: TakePress has already returned false if there is no state manager.
  StateManager* sm = StateManager::I();
  sm->ExitPopUp();
  sm->LoadPopup(ScreenNames::BoosterSelect);
}

void StatePause::OnRateClicked() { RatingCotroller::Rate(); }

void StatePause::OnLeaderboardClicked() { GamesServiceMgr::OnLeaderboardClicked(); }

void StatePause::OnKeyBack() {
  // The busy check is made here because TakePress does not look at running transitions. From there
  // the back key follows the home button's path, including its possible ad.
  if (StateManager* sm = StateManager::I(); sm && !sm->IsBusy()) OnHomeClicked();
}

}  // namespace tt
