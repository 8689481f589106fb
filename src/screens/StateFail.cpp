#include "screens/StateFail.h"

#include <algorithm>
#include <string>

#include "ads/AdsLimiter.h"
#include "ads/AdsManager.h"
#include "analytics/GameEventLog.h"
#include "audio/Sfx.h"
#include "audio/SoundNames.h"
#include "board/GameLogicController.h"
#include "board/GameManager.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "levels/LevelFailSupporter.h"
#include "levels/RemoteConfigMgr.h"
#include "persistence/GameData.h"
#include "progression/ProfileJournal.h"
#include "screens/CoinPart.h"
#include "screens/PopupButton.h"
#include "common/ScreenNames.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"
#include "services/TimeFromEventHelper.h"
#include "widgets/CustomBaseButton.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

constexpr glm::vec2 kPanelSize{860, 1000};
constexpr glm::vec2 kWayOnSize{620, 150};

// No AdsManager counts as no video, so callers need no null check of their own.
bool VideoAvailable() {
  AdsManager* ads = AdsManager::I();
  return ads && ads->IsRewardAvailable();
}

}  // namespace

StateFail& StateFail::Build(eng::Scene& scene) {
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::Fail, "Level Failed", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StateFail>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  s._group = &frame.root->gameObject().AddComponent<eng::CanvasGroup>();
  eng::Transform& panel = frame.panel->transform();
  eng::WeakRef<StateFail> ref(&s);
  // Turns a member function into a click listener that holds the popup weakly and does nothing
  // once it is gone.
  auto on = [ref](void (StateFail::*fn)()) {
    return [ref, fn] {
      if (StateFail* p = ref.get()) (p->*fn)();
    };
  };

  s.PanelCoin = &CoinPart::Build(scene, panel, "PanelCoin", {0, 350});
  auto& badge = UiKit::Rect(scene, "Badge", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 170}, {210, 210});
  UiKit::Panel(badge, UiKit::kWhite, 105, 8, UiKit::kRibbon).raycastTarget = false;
  UiKit::Icon(scene, badge.transform(), "frown", UiKit::kRibbon, {0, 0}, 130);
  s.LevelText = &UiKit::Label(scene, panel, "LevelText", "Lv. 1", 52, UiKit::kInk, {0, 20}, {700, 80});
  s.LevelText->shadowColor.a = 0.f;

  s.ButtonRestart = &PopupButton::IconPill(scene, panel, kRestartButton, "refresh", "Try Again", UiKit::kGreen,
                                           {0, -130}, kWayOnSize, "fail_restart");
  s.ButtonHome = &PopupButton::IconPill(scene, panel, kHomeButton, "home", "Home", UiKit::kOrange, {0, -310},
                                        kWayOnSize, "fail_home");
  // Skip sits where Home does; its two faces are the video and the coin price.
  auto& skip = UiKit::Rect(scene, kSkipButton, &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -310}, kWayOnSize);
  UiKit::Panel(skip, UiKit::kViolet, kWayOnSize.y * 0.45f, 7.f, UiKit::kWhite);
  s.ButtonSkip = &skip.gameObject().AddComponent<CustomBaseButton>();
  s.ButtonSkip->buttonName = "fail_skip";
  // Both faces fill the whole button and overlap, so one must be inactive at a time. The press is
  // handled by the button underneath them.
  auto face = [&](const char* name, const char* icon, const std::string& label) -> eng::GameObject& {
    auto& rt = UiKit::Rect(scene, name, &skip.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kWayOnSize);
    UiKit::Icon(scene, rt.transform(), icon, UiKit::kWhite, {-220, 0}, 86);
    UiKit::Label(scene, rt.transform(), "Label", label, 58, UiKit::kWhite, {40, 0}, {460, 140});
    return rt.gameObject();
  };
  s.PanelSkipVideo = &face("PanelSkipVideo", "video", "Skip Level");
  eng::GameObject& coinFace = face("PanelSkipCoin", "coin", "Skip  " + std::to_string(COIN_TO_SKIP));
  s.PanelSkipCoin = &coinFace;
  // Relies on the child name "Label" given inside face; the result of Find is used unchecked, so
  // the two names must change together.
  s.TextCoinToSkip = coinFace.transform().Find("Label")->gameObject().GetComponent<eng::Text>();

  s.ButtonRestart->onClick.AddListener(on(&StateFail::OnRestartClicked));
  s.ButtonHome->onClick.AddListener(on(&StateFail::OnHomeClicked));
  s.ButtonSkip->onClick.AddListener(on(&StateFail::OnSkipClicked));
  return s;
}

// ---- opening and closing

void StateFail::OnEnter(bool isAnim) {
  // Left over from the previous showing, a true value here would make every button dead.
  _acting = false;
  _timer = 0.f;
  Sfx::Play(SoundNames::kLose, kLoseVolume);
  // OnExit fades the group to 0, so a reopened popup would otherwise be invisible.
  if (_group) _group->alpha = 1.f;
  GameState::OnEnter(isAnim);
  if (TextCoinToSkip) TextCoinToSkip->SetText("Skip  " + std::to_string(COIN_TO_SKIP));
  // The stored level counts from 0: a stored 14 reads "Lv. 15".
  if (LevelText) LevelText->SetText("Lv. " + std::to_string(GameData::GetCurrentLevel() + 1));
  // These are the defaults for a showing without Skip; the early return further down relies on
  // them being set already.
  PanelCoin->gameObject().SetActive(false);
  ButtonHome->gameObject().SetActive(true);
  ButtonSkip->gameObject().SetActive(false);
  isSkipByVideo = false;

  // Raised before the comparison below, so the present failure counts too: with a minimum of 3,
  // Skip appears on the third failure.
  GameData::IncreaseLevelFailCount();
  const int levelNumber = GameData::GetCurrentLevel() + 1;
  GameEventLog::TrackFailTime(GameData::GetLevelFailCount());
  GameEventLog::TrackLevelEnd(levelNumber, false);

  if (RemoteConfigMgr::enableSkip == 0) return;
  if (GameData::GetLevelFailCount() >= RemoteConfigMgr::minLevelFailCount) {
    ButtonHome->gameObject().SetActive(false);
    ButtonSkip->gameObject().SetActive(true);
    UpdateUIButtonSkipLevel();
  }
}

void StateFail::OnExit(bool isAnim) {
  GameState::OnExit(isAnim);
  if (_group) eng::UiTweens::Fade(*_group, 0.f, durationOut).SetUnscaled();
}

// Mode 1 offers the video only if the daily event is due and a video is ready, and otherwise asks
// for coins. Mode 3 keeps the video face even with no video ready, and the button is then
// disabled. Other nonzero modes ask for coins.
void StateFail::UpdateUIButtonSkipLevel() {
  const int mode = RemoteConfigMgr::enableSkip;
  isSkipByVideo = mode == 1 || mode == 3;
  if (mode == 1 && (!TimeFromEventHelper::MeetConditionToExecuteNextEvent(FREE_SKIP_LEVEL) || !VideoAvailable()))
    isSkipByVideo = false;
  PanelSkipVideo->SetActive(isSkipByVideo);
  PanelSkipCoin->SetActive(!isSkipByVideo);
  if (isSkipByVideo) {
    ButtonSkip->interactable = VideoAvailable();
  } else {
    // Needed because an earlier showing may have left the button disabled for want of a video.
    ButtonSkip->interactable = true;
    PanelCoin->gameObject().SetActive(true);
    PanelCoin->UpdateCoinText();
  }
}

// A video can become ready or run out while the popup is open, so the button is checked again
// every half second. Only its interactable state follows; the choice between video and coins stays
// as made on entry.
void StateFail::Update() {
  if (!CanvasEnabled()) return;
  _timer += eng::Time::deltaTime();
  if (_timer < kRefreshSeconds) return;
  _timer = 0.f;
  if (isSkipByVideo && ButtonSkip) ButtonSkip->interactable = VideoAvailable();
}

// ---- buttons

// A skip's move to the next level (its fail count restarts), as one profile change's writes.
ProfileJournal::Change StateFail::SkipLevelChange() {
  ProfileJournal::Change c;
  c.SetInt(GameData::keyLevelFailCount, 0)
      .SetInt(GameData::KEY_LEVEL, std::min(GameData::GetCurrentLevel() + 1, GameData::kMaxLevelIndex));
  return c;
}

// True once per showing, for the press that takes the popup on its way.
bool StateFail::Act() {
  StateManager* sm = StateManager::I();
  // A true result also means that a StateManager exists and this popup is on top, which is why the
  // handlers call ExitPopUp without checking again.
  if (!sm || sm->TopPopup() != this || _acting) return false;
  _acting = true;
  return true;
}

void StateFail::OnRestartClicked() {
  if (!Act()) return;
  // The next attempt leaves out triples by how much of the board was left (the tray's
  // objects do not count).
  GameLogicController* board = GameLogicController::I();
  // Without a board the count is 0, and the supporter still decides what that means for the next
  // attempt.
  const int onBoard = board ? static_cast<int>(board->DragableObjects().size()) : 0;
  GameManager::ObjectCountToSubtract() = LevelFailSupporter::GetObjectWillSubtract(onBoard);
  GameEventLog::TrackRestartAtFail();
  StateManager* sm = StateManager::I();
  sm->ExitPopUp();
  // Set before the popup is loaded, so the flag is already in place when the booster selection
  // opens.
  StateBoosterSelection::OpenWhenRestart() = true;
  sm->LoadPopup(ScreenNames::BoosterSelect);
}

void StateFail::OnHomeClicked() {
  if (!Act()) return;
  // Going home gives up the retry, so a reduction from an earlier restart must not reach a later
  // level.
  GameManager::ObjectCountToSubtract() = 0;
  AdsManager* ads = AdsManager::I();
  if (ads && AdsLimiter::CanShowInter(AdsLimitType::Normal)) {
    eng::WeakRef<StateFail> ref(this);
    ads->ShowInterstitial(
        [ref](bool) {
          // Closing goes through the manager and happens even if this object is gone; the trip
          // home needs the object, since it runs as its routine. The ad's result does not matter.
          if (StateManager* sm = StateManager::I()) sm->ExitPopUp();
          if (StateFail* self = ref.get()) self->StartRoutine(self->C_HomeNextFrame());
        },
        kLosePlacement, true);
    return;
  }
  StateManager::I()->ExitPopUp();
  StartRoutine(C_HomeNextFrame());
}

// The frame's wait lets the popup's exit begin before the home screen is loaded, as in
// StateClear::GoHome.
eng::Routine StateFail::C_HomeNextFrame() {
  co_await eng::NextFrame();
  if (StateManager* sm = StateManager::I()) sm->LoadState(ScreenNames::Home);
  if (GameManager* gm = GameManager::I()) gm->OnGameToHome();
}

void StateFail::OnSkipClicked() {
  StateManager* sm = StateManager::I();
  if (!sm || sm->TopPopup() != this || _acting) return;
  if (isSkipByVideo) {
    AdsManager* ads = AdsManager::I();
    if (!ads) return;
    eng::WeakRef<StateFail> ref(this);
    ads->ShowRewardVideo(
        [ref](bool rewarded) {
          StateFail* self = ref.get();
          if (!rewarded || !self || self->_acting) return;
          self->_acting = true;
          if (StateManager* m = StateManager::I()) m->EnableShield();
          GameEventLog::TrackSkipLevel(false);
          // The next level and the day's free skip in one profile change.
          ProfileJournal::Change skip = SkipLevelChange();
          if (RemoteConfigMgr::enableSkip == 1)
            skip.SetString(FREE_SKIP_LEVEL, TimeFromEventHelper::FormatStamp(TimeFromEventHelper::Now()));
          ProfileJournal::Commit(skip);
          self->StartRoutine(self->C_AfterVideoSkip());
        },
        kSkipPlacement);
    return;
  }
  if (GameData::GetGem() < COIN_TO_SKIP) {
    sm->LoadPopup(ScreenNames::Shop);
    return;
  }
  // The price and the next level in one profile change: a kill cannot take the coins and
  // keep the level.
  ProfileJournal::Change skip = SkipLevelChange();
  skip.SetInt(GameData::KEY_DIAMOND, GameData::GetGem() - COIN_TO_SKIP);
  if (!ProfileJournal::Commit(skip)) return;
  _acting = true;
  if (auto& g = GameData::Events(); g.SpendVirtualCurrency) g.SpendVirtualCurrency(COIN_TO_SKIP, GameData::kCoinCurrency, kSkipSource);
  GameEventLog::TrackSkipLevel(true);
  PanelCoin->IncreaseGemAndCallAction(-COIN_TO_SKIP, [] {
    StateManager* m = StateManager::I();
    if (!m) return;
    m->ExitPopUp();
    m->LoadPopup(ScreenNames::BoosterSelect);
  });
}

eng::Routine StateFail::C_AfterVideoSkip() {
  co_await eng::WaitRealtime(kSkipVideoWait);
  // Fetched after the wait, since the manager may have gone in that half second.
  StateManager* sm = StateManager::I();
  if (!sm) co_return;
  sm->ExitPopUp();
  sm->LoadPopup(ScreenNames::BoosterSelect);
}

}  // namespace tt
