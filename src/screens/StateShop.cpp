/*
 * Runs the coin shop popup on top of CoinShop, which decides what may be claimed while this class
 * shows it. A press asks CoinShop first, and only a granted claim sends coins flying into the
 * balance. The ad hooks and the zoom switch live in one static state shared by all users of the
 * class, not in the popup. RefreshButtons redraws both offers from CoinShop's answers on entry,
 * after each claim and on every update while the canvas is enabled.
 */
#include "screens/StateShop.h"

#include <algorithm>
#include <string>

#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "persistence/GameData.h"
#include "screens/CoinPart.h"
#include "screens/PopupButton.h"
#include "screens/PopupParts.h"
#include "screens/ScreenNames.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

// Kept outside the popup, so the hooks can be set before any shop is built. Reset puts back the
// defaults: no hooks, zoom on.
struct ShopState {
  StateShop::AdsHooks ads;
  bool isZoomAnimation = true;
  void Reset() { *this = ShopState{}; }
};
// The local static is created on first use, so callers don't depend on the order in which files
// initialise their globals.
ShopState& S() {
  static ShopState s;
  return s;
}
// Runs at program start and hands over the reset callback; the bool exists only to give that call
// a place.
const bool registered = eng::StaticState::Register([] { S().Reset(); });

constexpr glm::vec2 kPanelSize{900, 1100};
const glm::vec4 kDisabled = UiKit::Hex(0xB0A8C8);

// The parts of an offer that Build still needs once the row is made.
struct Row {
  eng::Button* button;
  eng::Text* buttonText;
  eng::RectTransform* rect;
};

// One offer: a medallion, a title with its coin amount, and a button on the right.
Row OfferRow(eng::Scene& scene, eng::Transform& panel, const char* name, const char* icon, glm::vec4 color,
             const std::string& title, float y) {
  auto& card = UiKit::Rect(scene, name, &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {780, 250});
  UiKit::Panel(card, UiKit::kWhite, 48, 6, UiKit::Hex(0xE3DBFF)).raycastTarget = false;
  PopupParts::Medallion(scene, card.transform(), icon, color, {-270, 0}, 170);
  auto& t = UiKit::Label(scene, card.transform(), "Title", title, 46, UiKit::kInk, {-30, 40}, {260, 70});
  t.shadowColor.a = 0.f;
  t.bestFit = true;
  t.minSize = 30.f;
  t.maxSize = 46.f;
  auto& amount = UiKit::Rect(scene, "Amount", &card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-60, -40}, {200, 70});
  UiKit::Icon(scene, amount.transform(), "coin", UiKit::kGold, {-60, 0}, 60);
  // Fixed text, the same for both offers. A change to Constant::FREE_COIN or Constant::VIDEO_COIN
  // must be matched here.
  auto& a = UiKit::Label(scene, amount.transform(), "Text", "+10", 52, UiKit::kInk, {30, 0}, {140, 70});
  a.shadowColor.a = 0.f;
  // The label starts empty; RefreshButtons writes it.
  eng::Button& b = UiKit::TextButton(scene, card.transform(), StateShop::kRowButton, "", UiKit::kGreen, {230, 0}, {250, 120});
  b.colorTint = false;
  // Relies on TextButton making its label the first child. Anything added to the button, such as
  // the video icon, has to come later.
  eng::Text* text = b.transform().GetChild(0)->gameObject().GetComponent<eng::Text>();
  return {&b, text, &card};
}

// Sets the press state and the colour together, so a greyed button is also one that can't be
// pressed.
void SetButtonLook(eng::Button& b, bool on) {
  b.interactable = on;
  if (auto* img = b.gameObject().GetComponent<eng::Image>()) img->color = on ? UiKit::kGreen : kDisabled;
}

}  // namespace

// Returns a reference, so the ads layer fills the hooks in place. Naming the registration flag
// counts as a use of it and keeps the compiler from warning.
StateShop::AdsHooks& StateShop::Ads() {
  (void)registered;
  return S().ads;
}
bool& StateShop::IsZoomAnimation() { return S().isZoomAnimation; }

StateShop& StateShop::Build(eng::Scene& scene) {
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::Shop, "Shop", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StateShop>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  eng::Transform& panel = frame.panel->transform();

  // The balance, big, with the coin the flying coins aim at.
  auto& bank = UiKit::Rect(scene, "Bank", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 320}, {560, 190});
  // The coin counter's look everywhere in the game: white on violet (gold on cream is too pale).
  UiKit::Panel(bank, UiKit::kViolet, 60, 6, UiKit::kWhite).raycastTarget = false;
  s._coinIcon = &UiKit::Rect(scene, "Coin", &bank.transform(), {0.f, 0.5f}, {0.5f, 0.5f}, {110, 0}, {150, 150});
  UiKit::Panel(*s._coinIcon, UiKit::kGold, 75, 8, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, s._coinIcon->transform(), "coin", UiKit::Hex(0xB8860B), {0, 0}, 90);
  s._coins = &UiKit::Label(scene, bank.transform(), "Text", "0", 96, UiKit::kWhite, {70, 0}, {360, 140});

  Row free = OfferRow(scene, panel, kFreeRow, "gift", UiKit::kRibbon, "Free Coins", 60);
  s._freeButton = free.button;
  s._freeText = free.buttonText;
  Row video = OfferRow(scene, panel, kVideoRow, "film", UiKit::kSky, "Video Coins", -220);
  s._videoButton = video.button;
  s._videoText = video.buttonText;
  s._videoIcon = &UiKit::Icon(scene, video.button->transform(), "video", UiKit::kWhite, {-78, 0}, 48);
  s._videoLeft = &UiKit::Label(scene, video.rect->transform(), "Left", "", 34, UiKit::Hex(0x8A80B0), {230, -85}, {260, 44});
  s._videoLeft->shadowColor.a = 0.f;

  auto& note = UiKit::Label(scene, panel, "Note", "Chests bring coins too!", 38,
                            UiKit::Hex(0x8A80B0), {0, -420}, {780, 60});
  note.shadowColor.a = 0.f;

  // An empty rect at the panel's centre that carries the coin flyer. The flyer gets the coin icon
  // as its target and the balance text as the number to count.
  auto& flying = UiKit::Rect(scene, "Flying", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  s._flyer = &flying.gameObject().AddComponent<CoinPart>();
  s._flyer->Coin = s._coinIcon;
  s._flyer->CoinValue = s._coins;
  s._flyer->ShineOnCounted = true;

  free.button->onClick.AddListener([ref = eng::WeakRef<StateShop>(&s)] {
    if (StateShop* p = ref.get()) p->OnFreeCoinClicked();
  });
  video.button->onClick.AddListener([ref = eng::WeakRef<StateShop>(&s)] {
    if (StateShop* p = ref.get()) p->OnVideoCoinClicked();
  });
  PopupButton::Close(scene, *frame.panel).onClick.AddListener([ref = eng::WeakRef<StateShop>(&s)] {
    if (StateShop* p = ref.get()) p->OnCloseClicked();
  });
  return s;
}

void StateShop::OnEnter(bool isAnim) {
  if (S().ads.HideBanner) S().ads.HideBanner();
  // CoinShop is told of the visit before the buttons are drawn, so they show its state after that
  // call.
  _shop.OnEnter();
  UpdateCoinText();
  RefreshButtons();
  // The zoom plays only if both the caller and the shared switch ask for it.
  GameState::OnEnter(isAnim && IsZoomAnimation());
}

void StateShop::OnExit(bool isAnim) {
  StateManager* sm = StateManager::I();
  // Every coin counter on screen shows the new balance; the banner comes back unless the
  // time-up popup is open.
  if (sm) {
    // Slots in either list may be null. The shop skips itself among the popups because it is on
    // its way out.
    for (GameState* s : sm->states) if (s) s->UpdateCoinText();
    for (GameState* p : sm->popups) if (p && p != this) p->UpdateCoinText();
  }
  if (StateGame* game = StateGame::I()) game->UpdateBoosterUI();
  // With no manager the time-up test counts as not showing, so a banner hook that is set still
  // runs.
  if (S().ads.ShowBanner && !(sm && sm->IsPopupShowing(ScreenNames::TimeUp))) S().ads.ShowBanner();
  GameState::OnExit(isAnim);
}

void StateShop::UpdateCoinText() {
  if (_coins) _coins->SetText(std::to_string(GameData::GetGem()));
}

// The free offer depends on time, so its text and state can change without a press. A shop whose
// canvas is off skips the work.
void StateShop::Update() {
  if (CanvasEnabled()) RefreshButtons();
}

void StateShop::RefreshButtons() {
  const CoinShop::ButtonState free = _shop.FreeCoinButton();
  SetButtonLook(*_freeButton, free.interactable);
  _freeText->SetText(free.text);
  // An unset hook counts as no video; the first test also prevents calling an empty function,
  // which would throw.
  const bool available = S().ads.IsRewardedVideoAvailable && S().ads.IsRewardedVideoAvailable();
  // While a video is pending the offer is treated as unavailable, so the button can't ask for a
  // second one.
  const CoinShop::ButtonState video = _shop.VideoCoinButton(available && !_waitingForVideo);
  SetButtonLook(*_videoButton, video.interactable);
  _videoIcon->gameObject().SetActive(video.showCount);
  auto* label = _videoText->GetComponent<eng::RectTransform>();
  // With the count shown, the label moves 28 to the right and shrinks to 44 to make room for the
  // video icon at -78; otherwise it sits centred at 50.
  label->anchoredPosition = {video.showCount ? 28.f : 0.f, 0.f};
  _videoText->fontSize = video.showCount ? 44.f : 50.f;
  _videoText->SetText(video.showCount ? "Watch" : video.text);
  _videoLeft->SetText(video.showCount ? std::to_string(video.videosLeft) + " left today" : "Back tomorrow");
}

void StateShop::OnFreeCoinClicked() {
  // A refused claim ends here, so no coins fly without a grant.
  if (!_shop.ClaimFreeCoin()) return;
  DoAnimIncreaseGem(Constant::FREE_COIN);
  RefreshButtons();
}

void StateShop::OnVideoCoinClicked() {
  if (_waitingForVideo || !S().ads.ShowRewardedVideo || _shop.VideoCoinsLeft() <= 0) return;
  // Set before the call: a hook that answers at once clears the flag inside it, and setting it
  // afterwards would leave the button blocked.
  _waitingForVideo = true;
  S().ads.ShowRewardedVideo(CoinShop::kFreeCoinShopPlacement, [ref = eng::WeakRef<StateShop>(this)](bool rewarded) {
    StateShop* p = ref.get();
    // The video can outlast the popup, so the weak reference is tested before any member is
    // touched.
    if (!p) return;
    p->_waitingForVideo = false;
    // Two conditions: the video paid out and CoinShop accepted the reward. The buttons are
    // refreshed either way, since the wait is over.
    if (rewarded && p->_shop.OnVideoCoinReward()) p->DoAnimIncreaseGem(Constant::VIDEO_COIN);
    p->RefreshButtons();
  });
}

void StateShop::OnCloseClicked() {
  StateManager* sm = StateManager::I();
  // A press is ignored while the manager is busy or another popup is on top.
  if (!sm || sm->IsBusy() || sm->TopPopup() != this) return;
  sm->ExitPopUp();
}

int StateShop::coinsFlying() const { return _flyer ? _flyer->coinsInFlight() : 0; }

void StateShop::DoAnimIncreaseGem(int amount) {
  // Zero or negative amounts start no flight.
  if (_flyer && amount > 0) _flyer->DoAnimIncreaseGem(amount, nullptr);
}

}  // namespace tt
