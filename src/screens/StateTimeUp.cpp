/*
 * Offers a lost level's continue, for coins or a rewarded video, or lets the player give up.
 * UpdateUI prepares each opening: it picks the out-of-time or out-of-space look, chooses the free
 * or the coin part, and holds back the No thanks button. Button handlers pass through
 * IsTopAndIdle, and _paying and _watchingVideo lock the popup while a payment or a video runs. A
 * granted continue closes the popup before GameManager::OnContinue; declining loads the Fail
 * popup. _videoSerial separates a current video answer from one that was given up on.
 */
#include "screens/StateTimeUp.h"

#include <algorithm>
#include <string>

#include "ads/AdsManager.h"
#include "analytics/GameEventLog.h"
#include "audio/Sfx.h"
#include "audio/SoundNames.h"
#include "board/GameManager.h"
#include "common/Constant.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "levels/RemoteConfigMgr.h"
#include "persistence/GameData.h"
#include "persistence/SaveLoadManager.h"
#include "progression/CoinShop.h"
#include "progression/ProfileJournal.h"
#include "screens/CoinPart.h"
#include "screens/PopupButton.h"
#include "screens/ScreenNames.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/TimeFromEventHelper.h"
#include "widgets/CustomBaseButton.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

constexpr glm::vec2 kPanelSize{880, 1150};
// The height the warning is built with. UpdateUI measures it once, collapses the panel to 0, and
// the warning later grows back to it.
constexpr float kLoseStarFullHeight = 250.f;

eng::RectTransform& Group(eng::Scene& scene, eng::Transform& parent, const char* name, glm::vec2 pos, glm::vec2 size) {
  return UiKit::Rect(scene, name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

// A row of the message area: an icon in a disc and a line of text.
eng::GameObject& Message(eng::Scene& scene, eng::Transform& parent, const char* name, const char* icon,
                         glm::vec4 color, const std::string& text) {
  // Both messages and the lose-star warning share this spot, so whoever shows one must hide the
  // others.
  auto& rt = Group(scene, parent, name, {0, 215}, {760, 230});
  UiKit::Panel(rt, UiKit::Hex(0xF1ECFF), 40.f).raycastTarget = false;
  auto& disc = UiKit::Rect(scene, "Disc", &rt.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-270, 0}, {170, 170});
  UiKit::Panel(disc, color, 85.f, 7.f, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, disc.transform(), icon, UiKit::kWhite, {0, 0}, 100);
  eng::Text& t = UiKit::Label(scene, rt.transform(), "Text", text, 46, UiKit::kInk, {95, 0}, {520, 200});
  t.shadowColor.a = 0.f;
  t.wrap = true;
  return rt.gameObject();
}

// Read from the remote config at each call; UpdateUI writes the labels again on opening, so a
// price changed since Build is shown.
std::string Price() { return std::to_string(RemoteConfigMgr::coinToContinue); }

void SetTouchable(CustomBaseButton* b, bool on) {
  if (b) b->interactable = on;
}

}  // namespace

// False means out of space, which is also the answer when there is no GameManager.
bool StateTimeUp::IsTimeUp() {
  GameManager* gm = GameManager::I();
  return gm && gm->timeUpIsTimeOut;
}

// Values other than 1 and 2 count as 0, the once-a-day free continue: a configured 3 behaves like
// 0.
int StateTimeUp::VideoContinueOption() {
  const int v = RemoteConfigMgr::optionLimitVideoContinue;
  return v == 1 || v == 2 ? v : 0;
}

// A missing key counts as no videos watched, so the full daily allowance is left.
int StateTimeUp::VideoCoinsLeftToday() {
  return Constant::VIDEO_COIN_PER_DAY - eng::Prefs::GetInt(kVideoCoinCountKey, 0);
}

StateTimeUp& StateTimeUp::Build(eng::Scene& scene) {
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::TimeUp, "Time's Up!", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StateTimeUp>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  s.RBackground = frame.panel;
  s._group = &frame.root->gameObject().AddComponent<eng::CanvasGroup>();
  eng::Transform& panel = frame.panel->transform();
  eng::WeakRef<StateTimeUp> ref(&s);
  // Turns a member function into a click handler that holds the popup weakly, so a press after its
  // destruction does nothing.
  auto on = [ref](void (StateTimeUp::*fn)()) {
    return [ref, fn] {
      if (StateTimeUp* p = ref.get()) (p->*fn)();
    };
  };

  // The two titles share the ribbon.
  s.titleTimeUp = &frame.title->gameObject();
  // Made under the same parent as the frame's title. UpdateUI shows exactly one of the two.
  eng::Text& outOfBox = UiKit::Label(scene, *frame.title->transform().parent(), "TextOutOfBox", "Out of Space!", 72,
                                     UiKit::kWhite);
  outOfBox.bestFit = true;
  outOfBox.maxSize = 72.f;
  outOfBox.minSize = 36.f;
  s.titleOutOfBox = &outOfBox.gameObject();

  s._coinPart = &CoinPart::Build(scene, panel, "CoinCounter", {0, 420});
  s._rtPanel60Seconds = &Message(scene, panel, "Panel60Seconds", "clock", UiKit::Hex(0xFF7043),
                                 "Get +60 seconds and finish the level!");
  s._rtPanelMakeSomeRoom = &Message(scene, panel, "PanelMakeSomeRoom", "magic", UiKit::kSky,
                                    "Make some room: the tray's toys go back to the board!");

  // The lose-star warning grows in over the message area. Its number follows the sad star,
  // the game's star drawn in the warning's colour.
  eng::SpriteAtlas::Default().AddAlias(kLoseStarSprite, "star", UiKit::kGold);
  s._rtLoseStar = &Group(scene, panel, "LoseStar", {0, 215}, {760, kLoseStarFullHeight});
  UiKit::Panel(*s._rtLoseStar, UiKit::Hex(0xFFE9EE), 40.f, 6.f, UiKit::kRibbon).raycastTarget = false;
  s._textStarLoseQuantity =
      &UiKit::Label(scene, s._rtLoseStar->transform(), "Quantity", "0", 84, UiKit::kRibbon, {0, 45}, {600, 110});
  UiKit::Label(scene, s._rtLoseStar->transform(), "Text", "You will lose your stars!", 44, UiKit::kInk, {0, -60},
               {700, 70})
      .shadowColor.a = 0.f;

  // Free part: the video continue, over it the day's free ribbon, under it a coin continue.
  auto& free = Group(scene, panel, kFreePart, {0, -90}, {800, 420});
  s.FreePart = &free.gameObject();
  s.VideoContinue = &PopupButton::IconPill(scene, free.transform(), kVideoContinue, "video", "Continue", UiKit::kGreen,
                                           {0, 70}, {620, 160}, "timeup_video_continue");
  auto& ribbon = Group(scene, free.transform(), "DailyFreeBanner", {190, 160}, {320, 70});
  UiKit::Panel(ribbon, UiKit::kRibbon, 35.f, 5.f, UiKit::kWhite).raycastTarget = false;
  // The day's continue costs no coins, but it does play a video: the ribbon says so honestly.
  UiKit::Label(scene, ribbon.transform(), "Text", "NO COINS TODAY", 30, UiKit::kWhite);
  s.DailyFreeBanner = &ribbon.gameObject();
  s.ButtonCoinContinueFreePart = &PopupButton::IconPill(scene, free.transform(), kCoinContinueFree, "coin", Price(),
                                                        UiKit::kOrange, {0, -110}, {620, 140},
                                                        "timeup_coin_continue_free_part");

  // Coin part: the coin continue and, under it, the free-coins video with its daily badge.
  auto& coin = Group(scene, panel, kCoinPart, {0, -90}, {800, 420});
  s.CoinPartGroup = &coin.gameObject();
  s.ButtonCoinContinue = &PopupButton::IconPill(scene, coin.transform(), kCoinContinue, "coin",
                                                "Continue  " + Price(), UiKit::kOrange, {0, 70}, {620, 160},
                                                "timeup_coin_continue");
  s.VideoReward = &PopupButton::IconPill(scene, coin.transform(), kVideoReward, "video", "+10 coins", UiKit::kViolet,
                                         {0, -110}, {620, 140}, "timeup_free_coins");
  eng::Transform& video = s.VideoReward->transform();
  s.ActivePart = &Group(scene, video, "ActivePart", {0, 0}, {0, 0}).gameObject();
  // Covers the whole free-coins button with a grey pill and the countdown; RefreshVideoButtons
  // swaps it with ActivePart when the day's videos are used up.
  auto& inactive = Group(scene, video, "InactivePart", {0, 0}, {620, 140});
  UiKit::Panel(inactive, UiKit::Hex(0x9E9AB8), 63.f, 7.f, UiKit::kWhite).raycastTarget = false;
  s.InactivePart = &inactive.gameObject();
  s.VideoTimeText = &UiKit::Label(scene, inactive.transform(), "VideoTimeText", "00:00:00", 52, UiKit::kWhite);
  auto& badge = Group(scene, video, "VideoCoinCount", {290, 55}, {80, 80});
  UiKit::Panel(badge, UiKit::kRed, 40.f, 5.f, UiKit::kWhite).raycastTarget = false;
  s.VideoCoinCount = &badge.gameObject();
  s.VideoCoinCountText = &UiKit::Label(scene, badge.transform(), "Text", "10", 44, UiKit::kWhite);

  // Both labels show the same price, but UpdateUI gives the coin part's one the "Continue" prefix
  // again.
  s.TextCoinToContinues = {PopupButton::LabelOf(*s.ButtonCoinContinueFreePart),
                           PopupButton::LabelOf(*s.ButtonCoinContinue)};

  s.ButtonNoThanks = &PopupButton::Pill(scene, panel, kNoThanks, "No thanks", UiKit::Hex(0xB0A9D6), {0, -440},
                                        {420, 110}, "timeup_no_thanks");
  // Its own canvas group lets this button fade and block presses apart from the rest of the popup.
  s._canvasGroupButtonNoThanks = &s.ButtonNoThanks->gameObject().AddComponent<eng::CanvasGroup>();

  // Mind the crossed names: VideoContinue, which resumes the level, goes to OnVideoRewardClicked,
  // while VideoReward, which pays coins, goes to OnVideoClicked.
  s.VideoContinue->onClick.AddListener(on(&StateTimeUp::OnVideoRewardClicked));
  s.ButtonCoinContinueFreePart->onClick.AddListener(on(&StateTimeUp::OnCoinClicked));
  s.ButtonCoinContinue->onClick.AddListener(on(&StateTimeUp::OnCoinClicked));
  s.VideoReward->onClick.AddListener(on(&StateTimeUp::OnVideoClicked));
  s.ButtonNoThanks->onClick.AddListener(on(&StateTimeUp::OnNoThanksClicked));
  return s;
}

// ---- opening and closing

void StateTimeUp::OnEnter(bool isAnim) {
  // The layout is settled before the base class shows the popup, so the last opening's state is
  // not seen.
  UpdateUI();
  GameEventLog::TrackTimeUp();
  GameState::OnEnter(isAnim);
}

void StateTimeUp::OnExit(bool isAnim) {
  // The banner comes back only if this popup hid it, and clearing the flag keeps a second exit
  // from showing it again.
  if (_bannerHidden) {
    _bannerHidden = false;
    if (AdsManager* ads = AdsManager::I()) ads->ShowBanner();
  }
  GameState::OnExit(isAnim);
  if (_group) eng::UiTweens::Fade(*_group, 0.f, durationOut).SetUnscaled();
}

void StateTimeUp::UpdateUI() {
  // These locks are left set by a paid continue or by giving up, so each opening has to clear
  // them.
  _paying = _watchingVideo = false;
  _loseStarShown = false;
  _timer = 0.f;
  const bool timeUp = IsTimeUp();
  titleTimeUp->SetActive(timeUp);
  _rtPanel60Seconds->SetActive(timeUp);
  titleOutOfBox->SetActive(!timeUp);
  _rtPanelMakeSomeRoom->SetActive(!timeUp);

  // No thanks waits two seconds, then fades in.
  _canvasGroupButtonNoThanks->alpha = 0.f;
  // An invisible button would still catch presses, so both switches go off along with the alpha.
  _canvasGroupButtonNoThanks->interactable = _canvasGroupButtonNoThanks->blocksRaycasts = false;
  // Stops a wait left over from an earlier opening, which would bring the button in too soon.
  StopAllRoutines();
  StartRoutine(C_NoThanksIn());

  // Measured only once: the height is set to 0 just below, so a second measurement would make the
  // warning grow to nothing.
  if (!_loseStarMeasured) {
    _rtLoseStarHeight = _rtLoseStar->sizeDelta.y;
    _loseStarMeasured = true;
  }
  // Killed before the reset, since a grow tween still running would write the height again.
  eng::Tweens::Kill(_rtLoseStar->gameObject());
  _rtLoseStar->sizeDelta.y = 0.f;
  _rtLoseStar->gameObject().SetActive(false);

  if (VideoCoinCountText) VideoCoinCountText->SetText(std::to_string(VideoCoinsLeftToday()));
  for (eng::Text* t : TextCoinToContinues)
    if (t) t->SetText(t == PopupButton::LabelOf(*ButtonCoinContinue) ? "Continue  " + Price() : Price());
  ApplyContinueOption();
  RefreshVideoButtons();
  UpdateCoinText();
  if (_group) {
    // OnExit fades the whole group to 0. The fade must be stopped and the alpha restored, or a
    // reopened popup would stay invisible.
    eng::Tweens::Kill(_group->gameObject());
    _group->alpha = 1.f;
  }
}

// Option 2 shows the coin part. Option 1 shows the free part without its ribbon. Option 0 shows
// the free part with the ribbon while the day's free continue is due, and the coin part once it is
// used. Both parts are hidden first, so exactly one ends up visible.
void StateTimeUp::ApplyContinueOption() {
  FreePart->SetActive(false);
  CoinPartGroup->SetActive(false);
  const int option = VideoContinueOption();
  const bool two = RemoteConfigMgr::continueWithTwoOption;
  bool coinPart = false;
  float y = kBackgroundYOneOption;
  if (option == 2) {
    coinPart = true;
  } else if (option == 1) {
    DailyFreeBanner->SetActive(false);
    y = two ? kBackgroundYTwoOptions : kBackgroundYOneOption;
  } else if (TimeFromEventHelper::MeetConditionToExecuteNextEvent(FREE_CONTINUE)) {
    DailyFreeBanner->SetActive(true);
    y = kBackgroundYTwoOptions;
  } else {
    coinPart = true;
  }
  if (coinPart) {
    CoinPartGroup->SetActive(true);
  } else {
    FreePart->SetActive(true);
    // Inside the free part, paying with coins is a second choice that the config can switch off.
    ButtonCoinContinueFreePart->gameObject().SetActive(two);
  }
  RBackground->anchoredPosition.y = y;
  // The coin part goes without the banner ad (and its background, which the hook hides).
  AdsManager* ads = AdsManager::I();
  if (coinPart && ads) {
    ads->HideBanner();
    // Remembered so that OnExit knows to bring the banner back; without an ads facade nothing was
    // hidden and the flag stays false.
    _bannerHidden = true;
  }
}

eng::Routine StateTimeUp::C_NoThanksIn() {
  // Waits in real time, so a paused game clock does not hold the button back.
  co_await eng::WaitRealtime(kNoThanksDelay);
  // The button takes presses as soon as the fade starts, not when it ends.
  _canvasGroupButtonNoThanks->interactable = _canvasGroupButtonNoThanks->blocksRaycasts = true;
  eng::UiTweens::Fade(*_canvasGroupButtonNoThanks, 1.f, kNoThanksFade).SetUnscaled();
}

void StateTimeUp::UpdateCoinText() {
  if (_coinPart) _coinPart->UpdateCoinText();
}

// ---- the 0.5 s refresh

void StateTimeUp::Update() {
  if (!CanvasEnabled()) return;
  // Runs each frame, ahead of the 0.5 s gate, because the watch is fed one frame's time per call
  // and would miss most of it otherwise.
  WatchVideoGone();
  _timer += eng::Time::deltaTime();
  if (_timer < kRefreshSeconds) return;
  _timer = 0.f;
  RefreshVideoButtons();
}

void StateTimeUp::RefreshVideoButtons() {
  if (TimeFromEventHelper::MeetConditionToExecuteNextEvent(TimeFromEventHelper::kVideoCoin)) {
    // A new day starts at no free-coin videos watched.
    eng::Prefs::DeleteKey(kVideoCoinCountKey);
    AdsManager* ads = AdsManager::I();
    const bool available = ads && ads->IsRewardAvailable();
    SetTouchable(VideoContinue, available);
    SetTouchable(VideoReward, available);
  }
  const int left = VideoCoinsLeftToday();
  if (left > 0) {
    VideoCoinCount->SetActive(true);
    if (VideoCoinCountText) VideoCoinCountText->SetText(std::to_string(left));
    ActivePart->SetActive(true);
    InactivePart->SetActive(false);
  } else {
    VideoCoinCount->SetActive(false);
    // Pressing is switched off as well as covered; OnVideoClicked checks the allowance once more.
    SetTouchable(VideoReward, false);
    ActivePart->SetActive(false);
    InactivePart->SetActive(true);
    // Clamped at 0, so a day boundary that has just passed does not give a negative countdown.
    const double s = std::max(0.0, TotalSeconds(TimeFromEventHelper::TimeToNewDay(TimeFromEventHelper::kVideoCoin)));
    VideoTimeText->SetText(CoinShop::Countdown(s));
  }
}

// ---- buttons

bool StateTimeUp::IsTopAndIdle() const {
  // Requires a StateManager, so handlers that pass this check may use the manager without testing
  // it again. A popup on top, such as the coin shop, also makes it false.
  StateManager* sm = StateManager::I();
  return sm && sm->TopPopup() == this && !_paying && !_watchingVideo;
}

void StateTimeUp::OnCoinClicked() {
  if (!IsTopAndIdle()) return;
  StateManager* sm = StateManager::I();
  const int price = RemoteConfigMgr::coinToContinue;
  // With too few coins the shop opens over this popup. No lock is set, so the player can press
  // again after coming back.
  if (GameData::GetGem() < price) {
    sm->LoadPopup(ScreenNames::Shop);
    return;
  }
  // The payment and what it buys are one profile change: the coins, the spend and the lost
  // level as a snapshot owed its continue, so a kill before the continue is granted (after
  // the count-down) resumes the level with it.
  const int credits = GameData::GetSpendCredits() + price;
  // True on the first purchase that brings the total to the milestone. Its flag is saved in the
  // same change as the coins, so the event is not repeated by later purchases.
  const bool milestone = credits >= GameData::kSpendCreditsMilestone && !GameData::DidTrackFacebookSpendCredits();
  ProfileJournal::Change pay;
  // With 250 coins and a price of 100, the balance is written as 150 and the spend total grows by
  // 100.
  pay.SetInt(GameData::KEY_DIAMOND, GameData::GetGem() - price).SetInt(GameData::KEY_SPEND_CREDITS, credits);
  if (milestone) pay.SetInt(GameData::KEY_DID_TRACK_SPEND_CREDITS, 1);
  if (SaveLoadManager* saves = SaveLoadManager::I())
    if (auto owed = saves->ContinueOwedText()) pay.SetString(GameData::KEY_GAME_DATA, *owed);
  // A failed commit leaves before the lock and the events: nothing is reported, no continue is
  // given and the button still works.
  if (!ProfileJournal::Commit(pay)) return;
  // Keeps further presses out during the count-down; it stays set until the next opening.
  _paying = true;
  if (auto& g = GameData::Events(); g.SpendVirtualCurrency) g.SpendVirtualCurrency(price, GameData::kCoinCurrency, kContinueSource);
  if (milestone) GameEventLog::LogSpendCreditsEvent(kSpendCreditsSource, static_cast<float>(price));
  GameEventLog::TrackEvent(kCoinContinueEvent);
  GameEventLog::TrackContinue(true);
  // The level resumes only when the coin animation calls back. The callback uses the managers and
  // not this popup, which it closes before play continues.
  _coinPart->IncreaseGemAndCallAction(-price, [] {
    if (StateManager* m = StateManager::I()) m->ExitPopUp();
    if (GameManager* gm = GameManager::I()) gm->OnContinue();
    Sfx::Play(SoundNames::kContinueGranted, 1.f);
  });
}

void StateTimeUp::OnVideoRewardClicked() {
  AdsManager* ads = AdsManager::I();
  if (!IsTopAndIdle() || !ads) return;
  // Set before the request, so an answer that comes from inside ShowRewardVideo can still clear
  // it.
  _watchingVideo = true;
  _videoWatch.Start();
  eng::WeakRef<StateTimeUp> ref(this);
  ads->ShowRewardVideo(
      [ref, serial = _videoSerial](bool rewarded) {
        if (StateTimeUp* self = ref.get(); self && self->_videoSerial == serial) self->OnContinueVideoAnswer(rewarded);
      },
      kMoreTimePlacement);
  // A video that cannot start never answers: the popup stays usable.
  if (!ads->IsRewardShowing()) _watchingVideo = false;
}

void StateTimeUp::OnVideoClicked() {
  AdsManager* ads = AdsManager::I();
  // Beyond the usual checks, the day's allowance must not be used up, whatever the button shows.
  if (!IsTopAndIdle() || !ads || VideoCoinsLeftToday() <= 0) return;
  _watchingVideo = true;
  _videoWatch.Start();
  eng::WeakRef<StateTimeUp> ref(this);
  ads->ShowRewardVideo(
      [ref, serial = _videoSerial](bool rewarded) {
        StateTimeUp* self = ref.get();
        if (!self || self->_videoSerial != serial) return;  // given up on as closed early
        // Cleared before the reward is looked at, so a video without a reward also frees the
        // popup.
        self->_watchingVideo = false;
        if (!rewarded) return;
        // The coins, the day's stamp and the day's count in one profile change.
        ProfileJournal::Change reward;
        // The new balance is capped at kMaxAmount.
        reward.SetInt(GameData::KEY_DIAMOND, std::min(GameData::GetGem() + Constant::VIDEO_COIN, GameData::kMaxAmount))
            .SetString(TimeFromEventHelper::kVideoCoin, TimeFromEventHelper::FormatStamp(TimeFromEventHelper::Now()))
            .SetInt(kVideoCoinCountKey, eng::Prefs::GetInt(kVideoCoinCountKey, 0) + 1);
        // The event and the coin animation follow only a successful commit, so neither shows coins
        // that were not saved.
        if (ProfileJournal::Commit(reward)) {
          if (auto& g = GameData::Events(); g.EarnVirtualCurrency) g.EarnVirtualCurrency(Constant::VIDEO_COIN, GameData::kCoinCurrency);
          self->_coinPart->DoAnimIncreaseGem(Constant::VIDEO_COIN, eng::RectTransform::Of(self->gameObject()));
        }
        // Updates the badge at once; after the day's last video it swaps the button for the
        // countdown.
        self->RefreshVideoButtons();
      },
      kFreeCoinPlacement);
  if (!ads->IsRewardShowing()) _watchingVideo = false;
}

// The continue video's answer: a reward resumes the level, none ends it as declined.
void StateTimeUp::OnContinueVideoAnswer(bool rewarded) {
  _watchingVideo = false;
  StateManager* sm = StateManager::I();
  if (!sm) return;
  // This popup leaves first, because ExitPopUp after loading Fail would act on a changed stack.
  sm->ExitPopUp();
  if (!rewarded) {
    sm->LoadPopup(ScreenNames::Fail);
    return;
  }
  if (GameManager* gm = GameManager::I()) gm->OnContinue();
  Sfx::Play(SoundNames::kContinueGranted, 1.f);
  // Uses up the day's free continue, so under option 0 the next opening the same day offers the
  // coin part.
  TimeFromEventHelper::OnEventExecute(FREE_CONTINUE);
  // False marks a continue by video; OnCoinClicked passes true.
  GameEventLog::TrackContinue(false);
}

// A video closed before its reward gets no answer from the facade; without this the popup
// would refuse every press for as long as it shows (once a video was closed early, the
// adapter reports every later one as showing at once, so the press latches the wait).
void StateTimeUp::WatchVideoGone() {
  // The watch is asked only while a video is awaited, and gets unscaled time because an ad can
  // stop the game's clock. If a press took serial 4, giving up makes it 5, and a late answer
  // carrying 4 is ignored.
  if (!_watchingVideo || !_videoWatch.Gone(eng::Time::unscaledDeltaTime())) return;
  // As when the video never started: the popup takes presses again (a late answer is dropped).
  ++_videoSerial;
  _watchingVideo = false;
}

void StateTimeUp::OnNoThanksClicked() {
  if (!IsTopAndIdle()) return;
  StateGame* screen = StateGame::I();
  const int stars = screen ? screen->StarCount : 0;
  // Leaves at once when there are no stars to lose, or when the warning has already been shown.
  if (_loseStarShown || stars == 0) {
    CloseAndFail();
    return;
  }
  // First press with stars at stake: warn, and let the second press confirm.
  _loseStarShown = true;
  Sfx::Play(SoundNames::kGameOver, 1.f);
  std::string text = kLoseStarFormat;
  // kLoseStarFormat must contain "{0}": without it find returns npos and replace throws.
  text.replace(text.find("{0}"), 3, std::to_string(stars));
  _textStarLoseQuantity->SetText(text);
  _rtPanel60Seconds->SetActive(false);
  _rtPanelMakeSomeRoom->SetActive(false);
  _rtLoseStar->gameObject().SetActive(true);
  // Keeps the width and grows the height from 0 to the measured value, slightly overshooting
  // because of the OutBack easing.
  eng::UiTweens::SizeDelta(*_rtLoseStar, {_rtLoseStar->sizeDelta.x, _rtLoseStarHeight}, kLoseStarGrow)
      .SetEase(eng::Ease::OutBack)
      .SetUnscaled();
  // Locked for as long as the warning grows, so a quick double press cannot confirm a loss the
  // player has not yet read.
  _canvasGroupButtonNoThanks->interactable = false;
  eng::Tweens::DelayedCall(kLoseStarGrow, [ref = eng::WeakRef<StateTimeUp>(this)] {
    if (StateTimeUp* self = ref.get()) self->_canvasGroupButtonNoThanks->interactable = true;
  }, true);
}

void StateTimeUp::CloseAndFail() {
  // Reuses the payment lock to refuse presses while the popup closes. The manager below is used
  // unchecked because the caller has passed IsTopAndIdle.
  _paying = true;  // the popup is on its way out
  StateManager* sm = StateManager::I();
  sm->ExitPopUp();
  sm->LoadPopup(ScreenNames::Fail);
  GameEventLog::TrackGameOver();
}

}  // namespace tt
