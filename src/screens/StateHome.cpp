/*
 * Builds the home screen in code and keeps it in step with the saved game: coin balance, current
 * level and two reward chests. Build must come first, because it creates the scene objects and
 * stores raw pointers to them that the other methods read. Entering the screen refreshes the
 * labels and chest cards from the stored data, and leaving it fades the settings icon and then
 * stops the chests' pulses. Presses go to the state manager as popups or, when a saved level
 * exists, as a switch straight into the game screen.
 */
#include "screens/StateHome.h"

#include <string>

#include "analytics/GameEventLog.h"
#include "board/ClockController.h"
#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/device/SystemShell.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "persistence/GameData.h"
#include "persistence/SaveLoadManager.h"
#include "progression/ChestProgress.h"
#include "screens/CoinPart.h"
#include "common/ScreenNames.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "screens/StateOpenChest.h"
#include "services/GamesServiceMgr.h"
#include "widgets/CustomBaseButton.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

// Kept apart from the screen object, so the count outlives any one StateHome.
struct HomeState {
  int count = 0;
};
// A function-local static is built on first use, so the reset registered below does not depend on
// the order in which static objects are initialised.
HomeState& S() {
  static HomeState s;
  return s;
}
// Hands over a reset that puts the count back to 0; the bool exists just to run the registration
// at start-up.
const bool registered = eng::StaticState::Register([] { S() = HomeState{}; });

// Binds a button to a member function through a weak reference, so a press that arrives after the
// screen is destroyed does nothing instead of calling through a dangling pointer.
template <class T, class Fn>
void OnClick(eng::Button& b, T* self, Fn fn) {
  b.onClick.AddListener([ref = eng::WeakRef<T>(self), fn] {
    if (T* s = ref.get()) (s->*fn)();
  });
}

// A small chest picture: body, lid and emblem, in the chest popup's colours.
eng::RectTransform& ChestPicture(eng::Scene& scene, eng::Transform& parent, bool star) {
  const glm::vec4 body = star ? UiKit::Hex(0x6A4FD8) : UiKit::Hex(0xA0522D);
  const glm::vec4 lid = star ? UiKit::Hex(0x7E63F0) : UiKit::Hex(0xB8692F);
  // The parts hang under this one object, so scaling it, as the ready pulse does, moves the whole
  // chest together. Raycasts are off on the panels so that the picture does not take the press
  // meant for the card.
  auto& pic = UiKit::Rect(scene, "ChestImage", &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {200, 180});
  auto& b = UiKit::Rect(scene, "Body", &pic.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {190, 110});
  UiKit::Panel(b, body, 18, 6, UiKit::kGold).raycastTarget = false;
  auto& l = UiKit::Rect(scene, "Lid", &pic.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 45}, {200, 66});
  UiKit::Panel(l, lid, 28, 6, UiKit::kGold).raycastTarget = false;
  auto& band = UiKit::Rect(scene, "Band", &pic.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {32, 176});
  UiKit::Panel(band, UiKit::kGold, 8).raycastTarget = false;
  auto& e = UiKit::Rect(scene, "Emblem", &pic.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 12}, {66, 66});
  UiKit::Panel(e, UiKit::kGold, 18, 4, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, e.transform(), star ? "star" : "gift", star ? UiKit::kWhite : UiKit::Hex(0x6D3B12), {0, 0}, 40);
  return pic;
}

}  // namespace

// Returns a reference, so callers can change the number as well as read it. OnEnter adds one on
// each entry to the screen.
int& StateHome::count() {
  (void)registered;
  return S().count;
}

// Creates one chest card and returns raw pointers to the parts that change later. The texts and
// states set here are placeholders until UpdateProgressChest fills them in.
StateHome::ChestCard StateHome::BuildChestCard(eng::Scene& scene, eng::Transform& parent, std::string_view name,
                                               bool star, glm::vec2 position) {
  ChestCard c;
  auto& card = UiKit::Rect(scene, name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {420, 420});
  UiKit::Panel(card, UiKit::kCream, 56, 8, star ? UiKit::kViolet : UiKit::Hex(0xC77D3A));
  CustomBaseButton& button = UiKit::GameButton(card);
  button.darkOnDisableInteract = false;  // a chest that is not ready shows its lock, not a grey card
  c.button = &button;
  auto& title = UiKit::Label(scene, card.transform(), "Title", star ? "Star Chest" : "Level Chest", 46, UiKit::kInk,
                             {0, 168}, {380, 64});
  title.shadowColor.a = 0.f;
  c.image = &ChestPicture(scene, card.transform(), star);
  // Progress: a bar with its count written on it.
  auto& bar = UiKit::Rect(scene, "Progress", &card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {340, 74});
  UiKit::Panel(bar, UiKit::Hex(0x3A2E7A), 37, 5, UiKit::kWhite).raycastTarget = false;
  // The fill is 320 by 54 inside a 340 by 74 bar, which leaves a rim of 10 on each side.
  auto& fill = UiKit::Rect(scene, "Fill", &bar.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {320, 54});
  c.progressFill = &UiKit::Panel(fill, star ? UiKit::kGold : UiKit::kGreen, 27);
  c.progressFill->raycastTarget = false;
  // A filled image is cut off by fillAmount, so progress is shown by setting one number rather
  // than by resizing the rect.
  c.progressFill->type = eng::Image::Type::Filled;
  c.progressFill->fillMethod = eng::FillMethod::Horizontal;
  c.progressText = &UiKit::Label(scene, bar.transform(), "Text", "0/0", 44, UiKit::kWhite);
  c.progressText->outlineWidth = 3.f;
  c.progressText->outlineColor = UiKit::kInk;
  // Ready: an "Open!" tag; not ready: a lock on the picture.
  auto& tag = UiKit::Pill(scene, card.transform(), "Complete", {0.5f, 0.5f}, {125, 95}, {170, 74}, UiKit::kRibbon);
  tag.transform().SetLocalEulerAngles({0.f, 0.f, -12.f});
  UiKit::Label(scene, tag.transform(), "Text", "Open!", 40, UiKit::kWhite);
  c.completePart = &tag.gameObject();
  auto& lock = UiKit::Rect(scene, star ? "Inconplete" : "Incomplete", &card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                           {130, 95}, {90, 90});
  UiKit::Panel(lock, UiKit::kViolet, 45, 5, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, lock.transform(), "lock", UiKit::kWhite, {0, 0}, 48);
  c.incompletePart = &lock.gameObject();
  return c;
}

// Lays out the screen. bottomReserve is the height kept free at the bottom edge and lifts the
// leaderboard button alone: with 160 its anchored y is 150 + 160 = 310.
StateHome& StateHome::Build(eng::Scene& scene, float bottomReserve) {
  eng::RectTransform& root = UiKit::ScreenRoot(scene, ScreenNames::Home);
  UiKit::Panel(root, UiKit::Hex(0x8C7BE8), 0.f);  // a soft violet backdrop over the board
  auto& s = root.gameObject().AddComponent<StateHome>();
  // Panel has to run before this, since the image looked up here is the one it put on the root.
  // OnEnter needs the pointer to set the backdrop's alpha.
  s.background = root.gameObject().GetComponent<eng::Image>();
  // The backdrop is on the root while the rest of the layout goes under this stretched panel, so
  // the content can move without the backdrop.
  auto& panel = UiKit::Rect(scene, "Panel", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel.Stretch();
  s.moveablePanel = &panel;
  eng::Transform& p = panel.transform();

  // Top bar: settings on the left, the coin balance, the shop on the right.
  UiKit::RoundButton setting =
      UiKit::RoundIconButton(scene, p, kSettingButton, "cog", UiKit::kViolet, {0.f, 1.f}, {110, -120}, 140, false);
  // The icon is kept, not the button, because entering and leaving fade the icon alone.
  s._settingIcon = setting.icon;
  OnClick(*setting.button, &s, &StateHome::OnSettingClicked);
  auto& coins = UiKit::Pill(scene, p, "Coins", {0.5f, 1.f}, {40, -120}, {380, 112}, UiKit::kViolet);
  s._coinIcon = &UiKit::Rect(scene, "Coin", &coins.transform(), {0.f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {130, 130});
  UiKit::Panel(*s._coinIcon, UiKit::kGold, 65, 7, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, s._coinIcon->transform(), "coin", UiKit::Hex(0xB8860B), {0, 0}, 76);
  s._coins = &UiKit::Label(scene, coins.transform(), "Text", "0", 60, UiKit::kWhite, {30, 0}, {280, 100});
  UiKit::RoundButton shop =
      UiKit::RoundIconButton(scene, p, kShopButton, "cart", UiKit::kGreen, {1.f, 1.f}, {-110, -120}, 140, false);
  s._trButton = &shop.button->gameObject();
  OnClick(*shop.button, &s, &StateHome::OnShopClicked);

  // Title: two words on a ribbon.
  auto& ribbon = UiKit::Rect(scene, "Title", &p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 560}, {860, 280});
  UiKit::Panel(ribbon, UiKit::kRibbon, 90, 10, UiKit::kWhite).raycastTarget = false;
  auto& t1 = UiKit::Label(scene, ribbon.transform(), "Line1", "Trinket", 124, UiKit::kWhite, {0, 52}, {820, 130});
  t1.outlineWidth = 6.f;
  t1.outlineColor = UiKit::kInk;
  auto& t2 = UiKit::Label(scene, ribbon.transform(), "Line2", "Tray", 124, UiKit::kGold, {0, -66}, {820, 130});
  t2.outlineWidth = 6.f;
  t2.outlineColor = UiKit::kInk;
  // Stickers in the ribbon's four corners, clear of the words and of the buttons around it.
  const char* icons[] = {"star", "heart", "puzzle", "rocket"};
  // The three arrays are read with the same index, so an added sticker needs an entry in each and
  // a higher loop limit. A sticker at x 350 and 84 wide ends at 392, inside the ribbon's half
  // width of 430.
  const glm::vec4 colours[] = {UiKit::kGold, UiKit::kWhite, UiKit::kSky, UiKit::kGold};
  const glm::vec2 spots[] = {{-350, 75}, {350, 75}, {-350, -75}, {350, -75}};
  for (int i = 0; i < 4; ++i) UiKit::Icon(scene, ribbon.transform(), icons[i], colours[i], spots[i], 84);

  // The two chests side by side.
  auto& chests = UiKit::Rect(scene, "Chests", &p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 110}, {940, 440});
  // The cards are 420 wide and centred at -235 and 235, so they span -445 to -25 and 25 to 445,
  // with a gap of 50 between them.
  s._levelChest = BuildChestCard(scene, chests.transform(), kLevelChestButton, false, {-235, 0});
  s._starChest = BuildChestCard(scene, chests.transform(), kStarChestButton, true, {235, 0});
  OnClick(*s._levelChest.button, &s, &StateHome::OnLevelChestClicked);
  OnClick(*s._starChest.button, &s, &StateHome::OnStarChestClicked);

  auto& level = UiKit::Pill(scene, p, "Level", {0.5f, 0.5f}, {0, -240}, {420, 120}, UiKit::kViolet);
  s._level = &UiKit::Label(scene, level.transform(), "Text", "Level 1", 64, UiKit::kWhite);
  eng::Button& play = UiKit::TextButton(scene, p, kPlayButton, "Play", UiKit::kGreen, {0, -430}, {580, 200});
  OnClick(play, &s, &StateHome::OnPlayClicked);

  // The bottom row sits above the banner's strip.
  UiKit::RoundButton board = UiKit::RoundIconButton(scene, p, kLeaderboardButton, "trophy", UiKit::kGold, {0.f, 0.f},
                                                    {130, 150 + bottomReserve}, 150, false);
  OnClick(*board.button, &s, &StateHome::OnLeaderboardClicked);

  auto& flying = UiKit::Rect(scene, "Flying", &p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 110}, {0, 0});
  s._flyer = &flying.gameObject().AddComponent<CoinPart>();
  // The flyer works on the same coin icon and balance label as the top bar, which is why
  // UpdateCoinQuanlity has to check whether it is animating.
  s._flyer->Coin = s._coinIcon;
  s._flyer->CoinValue = s._coins;
  return s;
}

void StateHome::OnEnter(bool isAnim) {
  if (GameManager* gm = GameManager::I()) gm->isStarted = false;
  isPressedButtonPlay = false;
  // The stored level counts from 0 and the label from 1, so a stored 0 reads "Level 1".
  if (_level) _level->SetText("Level " + std::to_string(GameData::GetCurrentLevel() + 1));
  if (_settingIcon) {
    // The exit's fade may still be running if the player comes back quickly. It is killed before
    // the alpha is reset, or two tweens would drive the same value.
    eng::Tweens::Kill(*_settingIcon);
    _settingIcon->color.a = 0.f;
    eng::UiTweens::Fade(*_settingIcon, 1.f, kSettingFade).SetUnscaled();
  }
  GameState::OnEnter(isAnim);
  // Home covers the whole screen: its backdrop stays opaque (the entry's slightly see-through
  // backdrop suits a popup, but here it let the last level's board and tray show through).
  if (background) background->color.a = 1.f;
  // These read the stored data again on each entry, since coins and chest progress can change
  // while another screen is up. The chest refresh also restarts the pulses that the exit stopped.
  UpdateCoinQuanlity();
  UpdateProgressChest();
  ++count();
}

void StateHome::OnExit(bool isAnim) {
  if (_settingIcon) {
    eng::Tweens::Kill(*_settingIcon);
    // The pulses run on until the icon has faded, so the chests do not freeze while the screen is
    // leaving. The weak reference covers a screen destroyed before the fade ends.
    eng::UiTweens::Fade(*_settingIcon, 0.f, kSettingFade).SetUnscaled().OnComplete([ref = eng::WeakRef<StateHome>(this)] {
      StateHome* h = ref.get();
      if (!h) return;
      eng::Tweens::Kill(h->_levelChest.image->transform());
      eng::Tweens::Kill(h->_starChest.image->transform());
      h->_levelPulse = h->_starPulse = false;
    });
  }
  GameState::OnExit(isAnim);
}

void StateHome::OnKeyBack() {
  // Not during a switch, nor while the shop, the settings or a chest popup is still on screen
  // (closing, it has already left the popup list): the key belongs to what the player sees.
  StateManager* sm = StateManager::I();
  if (!sm || sm->IsBusy()) return;
  for (const GameState* popup : {sm->StateShop(), sm->StateSetting(), sm->StateOpenChest()})
    if (popup && popup->CanvasEnabled()) return;
  if (eng::SystemShell::MoveToBackground() != eng::SystemShell::Result::Done)
    eng::Log::Info("home: back key, no window to send to the background");
}

// On this screen the top right button is the shop; the whole object is switched, so it neither
// shows nor takes presses while hidden.
void StateHome::ShowTopRightFunctionButton() {
  if (_trButton) _trButton->SetActive(true);
}
void StateHome::HideTopRightFunctionButton() {
  if (_trButton) _trButton->SetActive(false);
}

void StateHome::UpdateCoinQuanlity() {
  // While coins are flying the label belongs to the flyer, and writing the final balance here
  // would spoil its count.
  if (_coins && !(_flyer && _flyer->IsAnimating())) _coins->SetText(std::to_string(GameData::GetGem()));
}

// Puts one card into its ready or locked state. It can be called repeatedly: the old pulse is
// killed and the scale set back to 1 first, because a loop stopped halfway leaves the picture
// enlarged or shrunk and the next one would start from there.
void StateHome::ShowChest(ChestCard& card, bool ready, bool& pulsing) {
  eng::Transform& pic = card.image->transform();
  eng::Tweens::Kill(pic);
  pic.SetLocalScale(glm::vec3(1.f));
  pulsing = ready;
  // -1 loops without end and Yoyo runs each second pass backwards, so the picture swells and
  // returns without a jump.
  if (ready) eng::Tweens::Scale(pic, kPulseScale, kPulseTime).SetLoops(-1, eng::LoopType::Yoyo).SetUnscaled();
  card.button->interactable = ready;
  card.completePart->SetActive(ready);
  card.incompletePart->SetActive(!ready);
}

void StateHome::UpdateProgressChest() {
  const ChestProgress level = ChestProgress::LevelChest();
  const ChestProgress star = ChestProgress::StarChest();
  _levelChest.progressText->SetText(level.Label());
  _levelChest.progressFill->fillAmount = level.fill;
  _starChest.progressText->SetText(star.Label());
  _starChest.progressFill->fillAmount = star.fill;
  ShowChest(_starChest, star.ready, _starPulse);
  ShowChest(_levelChest, level.ready, _levelPulse);
}

// These three read the labels without a null check, so they are valid only after Build.
const std::string& StateHome::levelChestText() const { return _levelChest.progressText->text(); }
const std::string& StateHome::starChestText() const { return _starChest.progressText->text(); }
const std::string& StateHome::levelText() const { return _level->text(); }

void StateHome::DoAnimIncreaseGem(int volume) {
  // A volume of zero or less starts no flight.
  if (_flyer && volume > 0) _flyer->DoAnimIncreaseGem(volume, nullptr);
}

void StateHome::OnPlayClicked() {
  StateManager* sm = StateManager::I();
  GameManager* gm = GameManager::I();
  // Checked before anything is changed, so a press during a screen switch leaves the play flag,
  // the save and the clock as they were.
  if (!sm || !gm || sm->IsBusy()) return;
  isPressedButtonPlay = true;
  // Has to come before HasSaveGame below, so that the choice between resuming and starting anew
  // rests on what is left after the discard.
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->DiscardOlderFormat();
  if (ClockController* clock = ClockController::I()) clock->_Reset();
  if (GameData::HasSaveGame()) {
    // A level in progress: straight back into it.
    gm->OnPlayClicked();
    sm->LoadState(ScreenNames::Game);
    if (StateGame* screen = StateGame::I()) screen->UpdateTextLevelAndBoosterUI();
    return;
  }
  GameEventLog::TrackNextLevel();
  // Both flags are static and are set before the popup loads, so they already hold when it opens.
  StateBoosterSelection::IsFromHome() = true;
  StateBoosterSelection::OpenWhenRestart() = false;
  sm->LoadPopup(ScreenNames::BoosterSelect);
}

void StateHome::OnShopClicked() {
  if (StateManager* sm = StateManager::I(); sm && !sm->IsBusy()) sm->LoadPopup(ScreenNames::Shop);
}

void StateHome::OnSettingClicked() {
  if (StateManager* sm = StateManager::I(); sm && !sm->IsBusy()) sm->LoadPopup(ScreenNames::Setting);
}

void StateHome::OnLeaderboardClicked() { GamesServiceMgr::OnLeaderboardClicked(); }

// The argument picks the chest, true for star and false for level. The cards are refreshed
// straight afterwards, so a chest that is no longer ready goes back to its lock and stops pulsing.
void StateHome::OnStarChestClicked() {
  StateOpenChest::Open(true);
  UpdateProgressChest();
}

void StateHome::OnLevelChestClicked() {
  StateOpenChest::Open(false);
  UpdateProgressChest();
}

}  // namespace tt
