/*
 * Builds the pre-level popup, keeps its two booster tiles in step with the profile and the
 * preferences, and starts the level. Entering first applies the level locks, then picks each
 * tile's look from its stored flag and the owned count. A tap on a tile flips the flag, or swaps
 * this popup for the shop when none is owned. Play closes the popups, may show an interstitial,
 * and then hands the armed boosters to the level controller. Two static flags, set by other
 * screens before opening, tell where the popup came from and whether the start is a restart.
 */
#include "screens/StateBoosterSelection.h"

#include <string>

#include "ads/AdsLimiter.h"
#include "ads/AdsManager.h"
#include "analytics/GameEventLog.h"
#include "board/ClockController.h"
#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/GameData.h"
#include "screens/PopupButton.h"
#include "common/ScreenNames.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "widgets/CustomBaseButton.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

struct Statics {
  bool isFromHome = false;
  bool openWhenRestart = false;
};
Statics& S() {
  static Statics s;
  return s;
}
// Assigning a fresh Statics puts both flags back to false, so a new flag added to the struct is
// reset without further code.
const bool registered = eng::StaticState::Register([] { S() = Statics{}; });

constexpr glm::vec2 kPanelSize{860, 900};
// With centres at x -175 and 175, the 300-wide tiles span -325 to -25 and 25 to 325, leaving a
// 50-unit gap inside the 760-wide row.
constexpr glm::vec2 kTileSize{300, 330};
// A tile from the top: its disc, the booster's name, then the line under it (ON, Tap to use,
// Get, or the level a locked booster opens at).
constexpr float kDisc = 160.f, kDiscY = 52.f, kNameY = -58.f, kBottomY = -122.f;

// Makes an invisible child stretched over its parent. What hangs under it is placed from the
// tile's centre, and one SetActive switches the whole look.
eng::GameObject& Part(eng::Scene& scene, eng::Transform& parent, const char* name) {
  auto& rt = UiKit::Rect(scene, name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rt.Stretch();
  return rt.gameObject();
}

void Show(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

bool& StateBoosterSelection::IsFromHome() { return S().isFromHome; }
bool& StateBoosterSelection::OpenWhenRestart() { return S().openWhenRestart; }
// A missing key reads as 0, so a new player starts unarmed. The flag says nothing about stock;
// callers that use a booster also check the owned count.
bool StateBoosterSelection::IsMagnetActive() { return eng::Prefs::GetInt(MagnetKey, 0) == 1; }
bool StateBoosterSelection::IsTimeActive() { return eng::Prefs::GetInt(TimeKey, 0) == 1; }

// The tile holds two sibling looks, Unlocked and Locked, and Unlocked holds three more: Active,
// Disactive and OutOfStock. All are built here with none hidden; the update methods choose between
// them when the popup enters, so a new look needs a pointer in Tile and a line in Arm and Disarm.
StateBoosterSelection::Tile StateBoosterSelection::BuildTile(eng::Scene& scene, eng::Transform& parent, const char* name,
                                                             const char* icon, const char* title, glm::vec4 color,
                                                             float x, int unlockLevelIndex,
                                                             std::string_view buttonName) {
  Tile t;
  auto& rt = UiKit::Rect(scene, name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, kTileSize);
  UiKit::Panel(rt, UiKit::kWhite, 48.f, 8.f, UiKit::Hex(0xE0DAF5));
  t.button = &rt.gameObject().AddComponent<CustomBaseButton>();
  t.button->buttonName = std::string(buttonName);
  eng::Transform& tile = rt.transform();
  // The booster's name, locked or not.
  UiKit::Label(scene, tile, "Name", title, 38, UiKit::kInk, {0, kNameY}, {280, 50}).shadowColor.a = 0.f;

  // Unlocked: the booster's disc; the armed look is a gold rim with a check, the unarmed one a
  // grey "tap to use", the out-of-stock one a green plus (the shop).
  eng::GameObject& unlocked = Part(scene, tile, "Unlocked");
  t.unlockedPart = &unlocked;
  auto& disc = UiKit::Rect(scene, "Disc", &unlocked.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kDiscY},
                           glm::vec2(kDisc));
  UiKit::Panel(disc, color, kDisc * 0.5f, 8.f, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, disc.transform(), icon, UiKit::kWhite, {0, 0}, kDisc * 0.58f);
  eng::GameObject& active = Part(scene, unlocked.transform(), "Active");
  t.activePart = &active;
  auto& rim = UiKit::Rect(scene, "Rim", &active.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kTileSize);
  // The panel's fill is fully transparent, so just the 12-unit gold border shows and the booster's
  // disc stays visible through it.
  UiKit::Panel(rim, glm::vec4(0.f), 48.f, 12.f, UiKit::kGold).raycastTarget = false;
  auto& check = UiKit::Rect(scene, "Check", &active.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kBottomY}, {240, 64});
  UiKit::Panel(check, UiKit::kGreen, 32.f, 5.f, UiKit::kWhite).raycastTarget = false;
  UiKit::Label(scene, check.transform(), "Text", "ON", 40, UiKit::kWhite);
  eng::GameObject& disactive = Part(scene, unlocked.transform(), "Disactive");
  t.disactivePart = &disactive;
  UiKit::Label(scene, disactive.transform(), "Text", "Tap to use", 36, UiKit::Hex(0x8C84B8), {0, kBottomY}, {260, 60})
      .shadowColor.a = 0.f;
  eng::GameObject& outOfStock = Part(scene, unlocked.transform(), "OutOfStock");
  t.outOfStockPart = &outOfStock;
  auto& plus = UiKit::Rect(scene, "Plus", &outOfStock.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kBottomY}, {240, 64});
  UiKit::Panel(plus, UiKit::kGreen, 32.f, 5.f, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, plus.transform(), "plus", UiKit::kWhite, {-70, 0}, 40);
  UiKit::Label(scene, plus.transform(), "Text", "Get", 40, UiKit::kWhite, {20, 0}, {130, 60});
  auto& badge = UiKit::Rect(scene, "Quantity", &unlocked.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {85, 120}, {84, 84});
  UiKit::Panel(badge, UiKit::kRed, 42.f, 5.f, UiKit::kWhite).raycastTarget = false;
  // The text must stay a direct child of the badge, because UpdatePreboosterQuantity hides the
  // badge through the text's parent.
  t.quantity = &UiKit::Label(scene, badge.transform(), "Text", "0", 46, UiKit::kWhite);

  // Locked: the booster greyed, a padlock on it and the level it opens at.
  eng::GameObject& locked = Part(scene, tile, "Locked");
  t.lockedPart = &locked;
  auto& lockDisc = UiKit::Rect(scene, "Disc", &locked.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kDiscY},
                               glm::vec2(kDisc));
  // The mix keeps 35% of the booster's own colour and takes 65% from the grey, so the two locked
  // tiles can still be told apart.
  const glm::vec4 greyed = glm::mix(color, UiKit::Hex(0xB8B2D6), 0.65f);
  UiKit::Panel(lockDisc, greyed, kDisc * 0.5f, 8.f, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, lockDisc.transform(), icon, UiKit::Hex(0xFFFFFF, 0.75f), {0, 0}, kDisc * 0.58f);
  auto& padlock = UiKit::Rect(scene, "Padlock", &locked.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {85, 120}, {84, 84});
  UiKit::Panel(padlock, UiKit::Hex(0x8C84B8), 42.f, 5.f, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, padlock.transform(), "lock", UiKit::kWhite, {0, 0}, 44);
  // Levels are stored from 0 and shown from 1: unlock index 14 reads "Opens at Lv. 15".
  UiKit::Label(scene, locked.transform(), "Text", "Opens at Lv. " + std::to_string(unlockLevelIndex + 1), 34,
               UiKit::Hex(0x8C84B8), {0, kBottomY}, {280, 56})
      .shadowColor.a = 0.f;
  return t;
}

StateBoosterSelection& StateBoosterSelection::Build(eng::Scene& scene) {
  (void)registered;
  // The title is a placeholder; OnEnter writes the real level each time the popup opens.
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::BoosterSelect, "LEVEL 1", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StateBoosterSelection>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  s._group = &frame.root->gameObject().AddComponent<eng::CanvasGroup>();
  s.LevelText = frame.title;
  eng::Transform& panel = frame.panel->transform();
  // The button listeners hold this weak reference, so a press that arrives after the component is
  // destroyed does nothing.
  eng::WeakRef<StateBoosterSelection> ref(&s);

  UiKit::Label(scene, panel, "Hint", "Pick your boosters", 50, UiKit::kInk, {0, 290}, {740, 80}).shadowColor.a = 0.f;
  auto& row = UiKit::Rect(scene, "Boosters", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {760, kTileSize.y});
  s._magnet = BuildTile(scene, row.transform(), kMagnetButton, "magnet", "Magnet", UiKit::kRed, -175.f, kMagnetUnlockLevelIndex,
                        "booster_select_magnet");
  s._time = BuildTile(scene, row.transform(), kTimeButton, "hourglass", "Extra Time", UiKit::kGreen, 175.f, kTimeUnlockLevelIndex,
                      "booster_select_time");
  s._magnet.button->onClick.AddListener([ref] {
    if (auto* p = ref.get()) p->OnMagnetClicked();
  });
  s._time.button->onClick.AddListener([ref] {
    if (auto* p = ref.get()) p->OnTimeBoosterClicked();
  });

  s.ButtonPlay = &PopupButton::Pill(scene, panel, kPlayButton, "Play", UiKit::kGreen, {0, -290}, {480, 150},
                                    "booster_select_play");
  s.ButtonPlay->onClick.AddListener([ref] {
    if (auto* p = ref.get()) p->OnPlayClicked();
  });
  // Anchored to the panel's top right corner with its centre 20 units in on both axes, the
  // 110-unit button reaches 35 units past the edges.
  auto& close = UiKit::Rect(scene, kCloseButton, &panel, {1.f, 1.f}, {0.5f, 0.5f}, {-20, -20}, {110, 110});
  UiKit::Panel(close, UiKit::kRed, 55.f, 7.f, UiKit::kWhite);
  UiKit::Icon(scene, close.transform(), "close", UiKit::kWhite, {0, 0}, 58);
  s.ButtonClose = &close.gameObject().AddComponent<CustomBaseButton>();
  s.ButtonClose->buttonName = "booster_select_close";
  s.ButtonClose->onClick.AddListener([ref] {
    if (auto* p = ref.get()) p->OnCloseClicked();
  });
  return s;
}

// ---- opening

void StateBoosterSelection::OnEnter(bool isAnim) {
  // IsFromHome has to be read before the end of this method clears it. Opened from elsewhere, the
  // popup offers no close button, and the back key is ignored too.
  if (ButtonClose) ButtonClose->gameObject().SetActive(IsFromHome());
  if (LevelText) LevelText->SetText("LEVEL " + std::to_string(GameData::GetCurrentLevel() + 1));
  isAnimating = true;
  // The popup object is reused, and the previous start left _starting set and Play disabled;
  // without these resets the next showing could not start a level.
  _starting = false;
  if (ButtonPlay) ButtonPlay->interactable = true;
  // A C_EndEntry still waiting from an earlier showing would clear isAnimating too soon for this
  // one.
  StopAllRoutines();
  StartRoutine(C_EndEntry());
  // The lock check goes first because it zeroes the flags of locked boosters, which the next call
  // reads to pick the looks.
  UpdatePreboosterAvaiability();
  CheckHistoryAndUpdateUI();
  if (_group) _group->alpha = 1.f;
  GameState::OnEnter(isAnim);
  IsFromHome() = false;
}

// Real time is used so the wait ends even when game time is stopped; until then OnPlayClicked
// refuses presses.
eng::Routine StateBoosterSelection::C_EndEntry() {
  co_await eng::WaitRealtime(durationIn);
  isAnimating = false;
}

void StateBoosterSelection::UpdatePreboosterAvaiability() {
  const int level = GameData::GetCurrentLevel();
  // For Magnet, level index 13 is locked and 14 is open. Writing 0 while locked removes a stored
  // choice, so StartLevel cannot use a booster the current level does not allow.
  auto apply = [&](Tile& t, int unlockLevel, const char* key) {
    const bool open = level >= unlockLevel;
    if (t.button) t.button->interactable = open;
    Show(t.unlockedPart, open);
    Show(t.lockedPart, !open);
    if (!open) eng::Prefs::SetInt(key, 0);
  };
  apply(_magnet, kMagnetUnlockLevelIndex, MagnetKey);
  apply(_time, kTimeUnlockLevelIndex, TimeKey);
}

// A tile is armed when its flag is set and at least one is owned. Otherwise Disarm also writes the
// flag back to 0, so a booster that ran out does not arm itself again after the player gets more.
void StateBoosterSelection::CheckHistoryAndUpdateUI() {
  UpdatePreboosterQuantity();
  if (IsMagnetActive() && GameData::GetMagnet() > 0) ActivePreboosterMaget();
  else DisAtivePreboosterMaget();
  if (IsTimeActive() && GameData::GetTimeBooster() > 0) ActivePreboosterTime();
  else DisActivePreboosterTime();
}

void StateBoosterSelection::UpdatePreboosterQuantity() {
  // A count of 0 leaves the text as it was: the out-of-stock look covers it.
  auto show = [](Tile& t, int owned) {
    if (t.quantity && owned > 0) t.quantity->SetText(std::to_string(owned));
    // The badge around the number is switched, not just the text, so an empty stock leaves no red
    // circle behind.
    if (t.quantity) t.quantity->transform().parent()->gameObject().SetActive(owned > 0);
  };
  show(_magnet, GameData::GetMagnet());
  show(_time, GameData::GetTimeBooster());
}

// Stock is not checked here: both callers make sure that at least one is owned before arming.
void StateBoosterSelection::Arm(Tile& t, const char* key) {
  eng::Prefs::SetInt(key, 1);
  Show(t.activePart, true);
  Show(t.disactivePart, false);
  Show(t.outOfStockPart, false);
}

// The count picks the unarmed look: 2 owned shows "Tap to use", 0 owned shows "Get". Exactly one
// of the three looks is on afterwards.
void StateBoosterSelection::Disarm(Tile& t, const char* key, int owned) {
  eng::Prefs::SetInt(key, 0);
  Show(t.activePart, false);
  Show(t.outOfStockPart, owned <= 0);
  Show(t.disactivePart, owned > 0);
}

void StateBoosterSelection::ActivePreboosterMaget() { Arm(_magnet, MagnetKey); }
void StateBoosterSelection::DisAtivePreboosterMaget() { Disarm(_magnet, MagnetKey, GameData::GetMagnet()); }
void StateBoosterSelection::ActivePreboosterTime() { Arm(_time, TimeKey); }
void StateBoosterSelection::DisActivePreboosterTime() { Disarm(_time, TimeKey, GameData::GetTimeBooster()); }

// ---- buttons

void StateBoosterSelection::OnMagnetClicked() { OnBoosterClicked(BoosterType::Magnet); }
void StateBoosterSelection::OnTimeBoosterClicked() { OnBoosterClicked(BoosterType::ExtraTime); }

void StateBoosterSelection::OnBoosterClicked(BoosterType type) {
  const bool magnet = type == BoosterType::Magnet;
  // The level is checked again here although a locked tile's button is not interactable, since the
  // click methods are public and can be called directly.
  if (GameData::GetCurrentLevel() < (magnet ? kMagnetUnlockLevelIndex : kTimeUnlockLevelIndex)) return;
  const int owned = magnet ? GameData::GetMagnet() : GameData::GetTimeBooster();
  if (owned > 0) {
    const bool armed = magnet ? IsMagnetActive() : IsTimeActive();
    // Each toggle goes through the named methods, so the stored flag and the tile's look change
    // together.
    if (magnet) armed ? DisAtivePreboosterMaget() : ActivePreboosterMaget();
    else armed ? DisActivePreboosterTime() : ActivePreboosterTime();
    return;
  }
  StateManager* sm = StateManager::I();
  // ExitPopUp below closes whatever is on top, so a tap that comes while another popup covers this
  // one is dropped.
  if (!sm || sm->TopPopup() != this) return;
  sm->ExitPopUp();
  // The type is set before the shop is loaded, so the shop can read it as it opens.
  StateGame::ShopBooster() = type;
  sm->LoadPopup(ScreenNames::ShopBooster);
}

void StateBoosterSelection::OnCloseClicked() {
  StateManager* sm = StateManager::I();
  // Once Play has been accepted, the start can no longer be called off with the close button.
  if (sm && sm->TopPopup() == this && !_starting) sm->ExitPopUp();
}

void StateBoosterSelection::OnPlayClicked() {
  StateManager* sm = StateManager::I();
  // A press during the entry animation, a second press, or one without a StateManager is ignored
  // before anything changes.
  if (isAnimating || _starting || !sm) return;
  _starting = true;  // one level start per showing, however often Play is pressed
  sm->ExitPopUpAll();
  AdsManager* ads = AdsManager::I();
  // Level index 0 starts without an ad. The null test comes before the limiter, and each of the
  // three cases leads straight to StartLevel.
  if (GameData::GetCurrentLevel() == 0 || !ads || !AdsLimiter::CanShowInter(AdsLimitType::Normal)) {
    StartLevel();
    return;
  }
  // The result is ignored: shown or not, the level starts 0.1 s after the answer, on unscaled
  // time. The popup is looked up by name at that moment instead of being captured, so a popup that
  // no longer exists is skipped.
  ads->ShowInterstitial(
      [](bool) {
        eng::Tweens::DelayedCall(kInterstitialGap, [] {
          if (StateManager* m = StateManager::I())
            if (auto* self = dynamic_cast<StateBoosterSelection*>(m->FindPopupByName(ScreenNames::BoosterSelect)))
              self->StartLevel();
        }, true);
      },
      kPlacement, true);
}

// Runs after the popups were told to exit, either directly from Play or from the delayed call
// after the ad. The steps are ordered: booster flags and counters first, then the level, then the
// screen that displays it.
void StateBoosterSelection::StartLevel() {
  StateManager* sm = StateManager::I();
  GameManager* gm = GameManager::I();
  if (!sm || !gm) return;
  // An armed booster the player owns is used at this start; the level controller takes it
  // from the profile when the spawn ends. The flags stay: the choice carries on.
  const bool magnet = IsMagnetActive() && GameData::GetMagnet() > 0;
  const bool time = IsTimeActive() && GameData::GetTimeBooster() > 0;
  if (magnet) GameEventLog::TrackEvent(kStartWithMagnetEvent);
  if (time) GameEventLog::TrackEvent(kStartWithExtraTimeEvent);
  // Both flags are written on every start, false included, so a booster from the previous level
  // does not carry over. They must be in place before StartNewLevel.
  gm->preBoosterMagnet = magnet;
  gm->preBoosterTime = time;
  if (ButtonPlay) ButtonPlay->interactable = false;
  if (ClockController* clock = ClockController::I()) clock->_Reset();
  // A restart keeps the count left by the previous attempt; a normal start clears it before the
  // level is made.
  if (!OpenWhenRestart()) GameManager::ObjectCountToSubtract() = 0;
  gm->StartNewLevel(OpenWhenRestart());
  // The restart flag serves one start. It is cleared after its last use here, so the next Play
  // begins a normal level.
  OpenWhenRestart() = false;
  // A restart from inside play is already on the game screen, so the state is loaded just when
  // coming from another one.
  if (sm->CurrentStateName() != ScreenNames::Game) sm->LoadState(ScreenNames::Game);
  if (StateGame* screen = StateGame::I()) {
    // The time progress is shown from level index 1 on; index 0 skips it.
    if (gm->CurrentLevelIndex() > 0) screen->ShowTimeProgress();
    screen->UpdateTextLevelAndBoosterUI();
  }
}

}  // namespace tt
