/*
 * Shows the win popup: it plays the pack progress, offers Next or a lone Home button, and leads on
 * to the rating popup, the booster popup or the home screen. Entering resets the touch and fade
 * state, chooses the layout by whether a chest waits, and blocks touches while the progress bar
 * runs. The canvas group's blocksRaycasts is the shared gate: the progress code opens it and both
 * click handlers test it. A closing flag, cleared on entry, makes the first accepted press the one
 * that counts.
 */
#include "screens/StateClear.h"

#include <cmath>

#include "ads/AdsLimiter.h"
#include "ads/AdsManager.h"
#include "analytics/GameEventLog.h"
#include "audio/AudioSystem.h"
#include "audio/SoundNames.h"
#include "board/GameManager.h"
#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/GameData.h"
#include "progression/NewPackController.h"
#include "progression/PackProgress.h"
#include "common/ScreenNames.h"
#include "screens/StateManager.h"
#include "services/TimeFromEventHelper.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

constexpr glm::vec2 kPanelSize{900, 1000};
constexpr float kBarWidth = 620.f;
// Next, centred at x 110, spans -110 to 330, and the square Home button at -250 spans -325 to
// -175. That leaves a 65-unit gap and a pair nearly centred on the panel.
constexpr float kButtonsY = -330.f, kButtonHeight = 150.f, kNextWidth = 440.f;
constexpr float kHomeBesideNextX = -250.f;

int& Count() {
  static int c = 0;
  return c;
}
const bool registered = eng::StaticState::Register([] { Count() = 0; });

// Without a level controller the profile's level is taken as already moved on, so the level just
// won is one below it: a stored 5 gives 4.
int WonLevelIndex() {
  GameManager* gm = GameManager::I();
  return gm ? gm->CurrentLevelIndex() : GameData::GetCurrentLevel() - 1;
}

}  // namespace

// The comma expression uses the registration and then returns the counter by reference, so callers
// can change it as well as read it.
int& StateClear::count() { return (void)registered, Count(); }

StateClear& StateClear::Build(eng::Scene& scene) {
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::Clear, "Level Clear!", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StateClear>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  s.canvasGroup = &frame.root->gameObject().AddComponent<eng::CanvasGroup>();
  eng::Transform& panel = frame.panel->transform();

  // Three stars on a trophy.
  auto& crown = UiKit::Rect(scene, "Trophy", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {260, 260});
  UiKit::Panel(crown, UiKit::kWhite, 130.f, 10.f, UiKit::kGold).raycastTarget = false;
  UiKit::Icon(scene, crown.transform(), "trophy", UiKit::kGold, {0, 0}, 150);
  const glm::vec2 starSpots[] = {{-250, 210}, {250, 210}, {0, 420}};
  for (glm::vec2 spot : starSpots) {
    // The spot at x 0 gets size 0 and is switched off, so the two stars at x -250 and 250 are the
    // ones seen.
    eng::Image& star = UiKit::Icon(scene, panel, "star", UiKit::kGold, spot, spot.x == 0 ? 0.f : 120.f);
    star.gameObject().SetActive(spot.x != 0);
  }
  s.TextLevel = &UiKit::Label(scene, panel, "TextLevel", "", 48, UiKit::kInk, {0, 70}, {700, 60});

  // What the next pack needs, or that every pack is out.
  auto& newPack = UiKit::Rect(scene, "NewPackPart", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {780, 220});
  s.NewPackPart = &newPack.gameObject();
  auto& has = UiKit::Rect(scene, "HasPackToUnlockPart", &newPack.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                          {780, 320});
  s.HasPackToUnlockPart = &has.gameObject();
  auto& gift = UiKit::Rect(scene, "Gift", &has.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-330, -10}, {130, 130});
  UiKit::Panel(gift, UiKit::kRibbon, 65.f, 7.f, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, gift.transform(), "gift", UiKit::kWhite, {0, 0}, 76);
  auto& packCaption = UiKit::Label(scene, has.transform(), "Caption", "New toys unlock soon!", 44, UiKit::kInk,
                                   {60, 50}, {620, 60});
  packCaption.shadowColor.a = 0.f;
  auto& bar = UiKit::Rect(scene, "Progress", &has.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {60, -40},
                          {kBarWidth, 76});
  UiKit::Panel(bar, UiKit::Hex(0xE6DDF7), 38.f, 6.f, UiKit::kViolet).raycastTarget = false;
  // The fill is 604 x 60 inside the 620 x 76 bar, which leaves 8 units on each side for the
  // border.
  auto& fill = UiKit::Rect(scene, "Fill", &bar.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kBarWidth - 16, 60});
  s.ProgressImage = &UiKit::Panel(fill, UiKit::kGreen, 30.f);
  s.ProgressImage->raycastTarget = false;
  s.ProgressImage->type = eng::Image::Type::Filled;
  s.ProgressImage->fillAmount = 0.f;
  s.ProgressText = &UiKit::Label(scene, bar.transform(), "Text", "0%", 46, UiKit::kWhite);
  s.ProgressText->outlineWidth = 4.f;
  s.ProgressText->outlineColor = UiKit::kInk;
  auto& none = UiKit::Rect(scene, "NoPackToUnlockPart", &newPack.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                           {780, 320});
  s.NoPackToUnlockPart = &none.gameObject();
  auto& allOut = UiKit::Label(scene, none.transform(), "Text", "Every toy pack is yours!", 48, UiKit::kInk, {0, 0},
                              {740, 70});
  allOut.shadowColor.a = 0.f;

  s.TextReward = &UiKit::Label(scene, panel, "TextReward", "A chest is waiting for you at home!", 44,
                               UiKit::Hex(0xE65100), {0, -195}, {780, 64});
  s.TextReward->shadowColor.a = 0.f;

  eng::Button& next = UiKit::TextButton(scene, panel, kNextButton, "Next", UiKit::kGreen, {110, kButtonsY},
                                        {kNextWidth, kButtonHeight});
  eng::Button& home = UiKit::TextButton(scene, panel, kHomeButton, "", UiKit::kOrange, {kHomeBesideNextX, kButtonsY},
                                        {kButtonHeight, kButtonHeight});
  s._homeIcon = &UiKit::Icon(scene, home.transform(), "home", UiKit::kWhite, {0, 4}, 80);
  // The label is found by its object name. If the button has no child called "Label", the pointer
  // stays null and LayOutHome leaves the button as built.
  for (eng::Transform* child : home.transform().children())
    if (child->gameObject().name() == "Label") s._homeLabel = child->gameObject().GetComponent<eng::Text>();
  s.ButtonNext = &next;
  s.ButtonHome = &home;
  next.onClick.AddListener([ref = eng::WeakRef<StateClear>(&s)] {
    if (auto* p = ref.get()) p->OnNextClicked();
  });
  home.onClick.AddListener([ref = eng::WeakRef<StateClear>(&s)] {
    if (auto* p = ref.get()) p->OnHomeClicked();
  });
  return s;
}

// Either chest is enough. The star chest needs its progress to equal the target exactly; the level
// chest compares the 1-based level. If the interval were 10 and the next chest number 2, level
// index 18 gives 19 and waits, while 19 gives 20 and qualifies.
bool StateClear::RewardWaiting() {
  return GameData::GetStarChestProgress() == Constant::STAR_CHEST_REWARD_TIME ||
         GameData::GetCurrentLevel() + 1 >= Constant::LEVEL_CHEST_REWARD_TIME * GameData::GetLevelChestRewardNext();
}

// Asks after the second level (index 1) or on the second showing since the counter was reset, and
// then just if the player has not rated and the event pacing agrees. The check records nothing;
// OnNextClicked does that.
bool StateClear::ShouldShowRating(int wonLevelIndex, int showing) {
  return (wonLevelIndex == 1 || showing == 2) && eng::Prefs::GetInt(kRatedKey, 0) != 1 &&
         TimeFromEventHelper::MeetConditionToExecuteNextEvent(RATING_KEY);
}

// A popup without a canvas group has nothing that could block it, so it counts as open to touches.
bool StateClear::takesTouches() const { return !canvasGroup || canvasGroup->blocksRaycasts; }

void StateClear::OnEnter(bool isAnim) {
  ++_entry;
  _closing = false;
  // Counted on entry, so the first showing reads 1 by the time Next passes the value to
  // ShouldShowRating.
  ++Count();
  AudioSystem::playEffect(SoundNames::kWinMeow, 1.f);
  AudioSystem::playEffect(SoundNames::kWin, 0.4f);
  if (canvasGroup) {
    // The fade from OnExit targets the group and would go on pulling alpha to 0 if the popup
    // reopened during it, so it is killed before alpha and touches are restored.
    eng::Tweens::Kill(*canvasGroup);
    canvasGroup->alpha = 1.f;
    canvasGroup->blocksRaycasts = true;
  }
  GameState::OnEnter(isAnim);
  if (NewPackPart) NewPackPart->SetActive(true);
  const bool reward = RewardWaiting();
  // With a chest waiting, Next is hidden and Home is the one way on, which takes the player to the
  // chest.
  if (ButtonNext) ButtonNext->gameObject().SetActive(!reward);
  LayOutHome(reward);
  if (TextReward) TextReward->gameObject().SetActive(reward);
  if (TextLevel) TextLevel->gameObject().SetActive(false);
  const bool hasPack = NewPackController::HasPackToUnlock();
  if (HasPackToUnlockPart) HasPackToUnlockPart->SetActive(hasPack);
  if (NoPackToUnlockPart) NoPackToUnlockPart->SetActive(!hasPack);
  if (hasPack) {
    // Touches are shut off before RunProgress, not after, because RunProgress can turn them on
    // again at once.
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    RunProgress();
  }
}

// Bar and percentage come from the same share, so they agree on every step of the tween.
void StateClear::SetProgress(float share) {
  if (ProgressImage) ProgressImage->fillAmount = share;
  if (ProgressText) ProgressText->SetText(PackProgress::PercentText(share));
}

void StateClear::RunProgress() {
  // With no level progress there is no tween to wait for, so touches have to be given back here;
  // otherwise both buttons would stay dead.
  if (NewPackController::GetLevelProgressUnlockPack() <= 0) {
    SetProgress(0.f);
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
    return;
  }
  const PackProgress::Fraction f = PackProgress::Progress();
  const float from = f.from, to = f.to;
  // The starting share is shown now because the tween begins after a delay; without this the bar
  // would hold its old value until then.
  SetProgress(from);
  auto ref = eng::WeakRef<StateClear>(this);
  // Completion is what reopens touches on this path, so the tween runs on unscaled time and
  // finishes even if the game is paused. Its target is the component, which keeps it apart from
  // the fade on the canvas group.
  eng::Tweens::Float(from, to, kProgressSeconds, [ref](float v) {
    if (StateClear* s = ref.get()) s->SetProgress(v);
  })
      .SetDelay(kProgressDelay)
      .SetUnscaled()
      .SetTarget(*this)
      .OnComplete([ref] {
        if (StateClear* s = ref.get(); s && s->canvasGroup) s->canvasGroup->blocksRaycasts = true;
      });
}

void StateClear::OnExit(bool isAnim) {
  GameState::OnExit(isAnim);
  if (!canvasGroup) return;
  eng::CanvasGroup& group = *canvasGroup;
  // The fade starts from the present alpha, so leaving early does not jump. The group is its
  // target, which is how OnEnter finds and kills it.
  eng::Tweens::Float(group.alpha, 0.f, durationOut, [&group](float a) { group.alpha = a; })
      .SetTarget(group)
      .SetUnscaled();
}

void StateClear::Close() {
  // The flag is set even when another popup is on top and nothing is closed, so the buttons stay
  // refused until the next OnEnter.
  _closing = true;
  if (StateManager* sm = StateManager::I(); sm && sm->TopPopup() == this) sm->ExitPopUp();
}

// Switches Home between its two shapes. Alone, it is 440 wide and centred, with the icon at x -130
// (-220 + 90) and the word at 40; beside Next, it is a 150-unit square with a centred icon and no
// word. Both shapes set every value, so repeated calls do not add up.
void StateClear::LayOutHome(bool alone) {
  if (!ButtonHome || !_homeIcon || !_homeLabel) return;
  eng::RectTransform* rt = eng::RectTransform::Of(ButtonHome->gameObject());
  rt->anchoredPosition = alone ? glm::vec2(0.f, kButtonsY) : glm::vec2(kHomeBesideNextX, kButtonsY);
  rt->sizeDelta = alone ? glm::vec2(kNextWidth, kButtonHeight) : glm::vec2(kButtonHeight);
  _homeLabel->SetText(alone ? "Home" : "");
  _homeLabel->rectTransform()->anchoredPosition = {alone ? 40.f : 0.f, 0.f};
  _homeIcon->rectTransform()->anchoredPosition = {alone ? -kNextWidth * 0.5f + 90.f : 0.f, 4.f};
}

void StateClear::OnNextClicked() {
  StateManager* sm = StateManager::I();
  // A press is dropped while the popup is closing, touches are blocked, the manager is busy or
  // another popup is on top. Without a manager the last two tests are skipped.
  if (_closing || !takesTouches() || (sm && (sm->IsBusy() || sm->TopPopup() != this))) return;
  GameEventLog::TrackNextLevel();
  const bool rating = ShouldShowRating(WonLevelIndex(), Count());
  // Recorded as soon as the rating is chosen, so the pacing runs from this showing.
  if (rating) TimeFromEventHelper::OnEventExecute(RATING_KEY);
  GameManager::ObjectCountToSubtract() = 0;
  // This popup must leave before the next one loads, since Close pops it just when it is on top.
  Close();
  if (sm) sm->LoadPopup(rating ? ScreenNames::Rating : ScreenNames::BoosterSelect);
}

void StateClear::OnHomeClicked() {
  StateManager* sm = StateManager::I();
  if (_closing || !takesTouches() || (sm && (sm->IsBusy() || sm->TopPopup() != this))) return;
  // Set before the ad is requested, so further presses on Home or Next are ignored while its
  // answer is pending.
  _closing = true;
  const int won = WonLevelIndex();
  AdsManager* ads = AdsManager::I();
  // No interstitial follows the first two levels (index 0 and 1); from index 2 on, the normal
  // pacing decides.
  if (ads && won != 0 && won != 1 && AdsLimiter::CanShowInter(AdsLimitType::Normal)) {
    // The popup stays open until the ad answers and goes home whatever the result. If it was
    // destroyed meanwhile, the weak reference makes this a no-op.
    ads->ShowInterstitial([ref = eng::WeakRef<StateClear>(this)](bool) {
      if (StateClear* s = ref.get()) s->GoHome();
    }, kInterstitialPlacement, true);
    return;
  }
  GoHome();
}

void StateClear::GoHome() {
  _closing = false;
  Close();
  // The switch waits a frame, so the popup's exit has begun when the home screen enters.
  eng::Tweens::DelayedCall(0.f, [] {
    // Both managers are looked up when the delayed call runs, not captured, so one that has gone
    // by then is skipped. The home screen is loaded before the level controller is told.
    if (StateManager* sm = StateManager::I()) sm->LoadState(ScreenNames::Home);
    if (GameManager* gm = GameManager::I()) gm->OnGameToHome();
  }, true);
}

}  // namespace tt
