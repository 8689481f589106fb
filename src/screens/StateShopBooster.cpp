/*
 * Sells one kind of booster in a popup. Build makes a neutral frame, and OnEnter dresses it for
 * the type StateGame::ShopBooster names, with a new BoosterPurchase that carries out the deal. A
 * successful purchase counts the balance down and then closes; the close button goes straight to
 * the same Close. Close decides where the player lands: back in the level for Hint and Freeze, in
 * the booster selection for other types. The _closing flag keeps the two ways out from
 * overlapping.
 */
#include "screens/StateShopBooster.h"

#include <algorithm>
#include <cmath>

#include "board/ComboBar.h"
#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/GameData.h"
#include "progression/ShopBoosterData.h"
#include "screens/PopupButton.h"
#include "screens/PopupParts.h"
#include "screens/ScreenNames.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

constexpr glm::vec2 kPanelSize{860, 1060};

}  // namespace

StateShopBooster& StateShopBooster::Build(eng::Scene& scene) {
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::ShopBooster, "Booster", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StateShopBooster>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  s._title = frame.title;
  eng::Transform& panel = frame.panel->transform();

  s._coins = &PopupParts::CoinPill(scene, panel, {0, 370});
  // The booster on a sunny medallion, with the "x3" of a purchase.
  auto& glow = UiKit::Rect(scene, "Glow", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {380, 380});
  UiKit::Panel(glow, UiKit::Hex(0xFFF3C4), 190).raycastTarget = false;
  auto& medal = PopupParts::Medallion(scene, panel, "lightbulb", UiKit::kAmber, {0, 120}, 300);
  // These lookups rely on how Medallion is built: the rim on the object itself, the face as child
  // 0, the icon as child 1. The "x3" pill is added afterwards, so it doesn't shift them.
  s._iconRim = medal.gameObject().GetComponent<eng::Image>();
  s._iconFace = medal.transform().GetChild(0)->gameObject().GetComponent<eng::Image>();
  s._icon = medal.transform().GetChild(1)->gameObject().GetComponent<eng::Image>();
  auto& three = UiKit::Pill(scene, medal.transform(), "Amount", {0.85f, 0.12f}, {0, 0}, {150, 90}, UiKit::kRibbon);
  UiKit::Label(scene, three.transform(), "Text", "x3", 56, UiKit::kWhite);

  s._description = &UiKit::Label(scene, panel, "Description", "", 44, UiKit::kInk, {0, -130}, {700, 130});
  s._description->wrap = true;
  s._description->shadowColor.a = 0.f;

  eng::Button& buy = UiKit::TextButton(scene, panel, kBuyButton, "", UiKit::kGreen, {0, -340}, {440, 150});
  auto& coin = UiKit::Rect(scene, "Coin", &buy.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-80, 0}, {84, 84});
  UiKit::Panel(coin, UiKit::kGold, 42, 5, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, coin.transform(), "coin", UiKit::Hex(0xB8860B), {0, 0}, 50);
  // The price label is the button's first child because TextButton made it before the coin was
  // added. It then moves right to leave room for the coin.
  s._price = buy.transform().GetChild(0)->gameObject().GetComponent<eng::Text>();
  s._price->GetComponent<eng::RectTransform>()->anchoredPosition = {50, 0};
  buy.onClick.AddListener([ref = eng::WeakRef<StateShopBooster>(&s)] {
    if (StateShopBooster* p = ref.get()) p->OnBuyClicked();
  });
  PopupButton::Close(scene, *frame.panel).onClick.AddListener([ref = eng::WeakRef<StateShopBooster>(&s)] {
    if (StateShopBooster* p = ref.get()) p->OnCloseClicked();
  });
  return s;
}

void StateShopBooster::OnEnter(bool isAnim) {
  _closing = false;
  const BoosterType type = StateGame::ShopBooster();
  // Replaces the purchase of the last visit, as the type may differ this time. It must exist
  // before the price is read below.
  _purchase = std::make_unique<BoosterPurchase>(type);
  const BoosterData* d = ShopBoosterData::Instance().GetBoosterData(type);
  // A type without an entry in the booster data falls back to a default record, so the popup still
  // has a name, text and icon.
  const BoosterData record = d ? *d : ShopBoosterData::DefaultRecord(type);
  const glm::vec4 color = PopupParts::BoosterColor(type);
  _title->SetText(record.BoosterName);
  _description->SetText(record.BoosterDescritption);
  _price->SetText(std::to_string(_purchase->boosterPrice()));
  _icon->SetSprite(record.BoosterImage);
  _icon->color = color;
  _iconRim->borderColor = color;
  // A pale version of the booster's colour: 22 percent colour and 78 percent white. A channel of
  // 0.2 becomes 0.2 * 0.22 + 0.78 = 0.824.
  _iconFace->color = glm::mix(color, UiKit::kWhite, 0.78f);
  UpdateCoinText();
  GameState::OnEnter(isAnim);
}

void StateShopBooster::UpdateCoinText() {
  if (_coins) _coins->SetText(std::to_string(GameData::GetGem()));
}

void StateShopBooster::OnBuyClicked() {
  StateManager* sm = StateManager::I();
  if (!_purchase || _closing || !sm || sm->TopPopup() != this) return;
  // Read before Buy, which changes the balance; the countdown needs the old value as its start.
  const int before = GameData::GetGem();
  switch (_purchase->Buy()) {
    // The coin shop opens and _closing stays false, so Buy can be pressed again afterwards. When
    // that shop exits, it refreshes the coin text of the other popups.
    case BoosterPurchase::Result::NotEnoughCoins: sm->LoadPopup(ScreenNames::Shop); return;
    case BoosterPurchase::Result::AlreadyBought:
    case BoosterPurchase::Result::Failed: return;
    case BoosterPurchase::Result::Bought: break;
  }
  // The balance counts down by the price, then the popup closes.
  _closing = true;
  const int after = GameData::GetGem();
  // For show only: GameData already holds the new balance. Each step is rounded to a whole coin,
  // so 99.6 reads 100. Unscaled time keeps the countdown running even if game time is stopped, and
  // the closing depends on it finishing.
  eng::Tweens::Float(static_cast<float>(before), static_cast<float>(after), kCountDownTime,
                     [ref = eng::WeakRef<eng::Text>(_coins)](float v) {
                       if (eng::Text* t = ref.get()) t->SetText(std::to_string(static_cast<int>(std::lround(v))));
                     })
      .SetUnscaled()
      .OnComplete([ref = eng::WeakRef<StateShopBooster>(this)] {
        // Calls Close directly, since OnCloseClicked would refuse while _closing is set.
        if (StateShopBooster* p = ref.get()) p->Close();
      });
}

void StateShopBooster::OnCloseClicked() {
  StateManager* sm = StateManager::I();
  if (_closing || !sm || sm->TopPopup() != this) return;
  // Blocks a second close, and also a purchase, during the exit.
  _closing = true;
  Close();
}

// Leaves the popup and picks what follows. Both callers set _closing first, so it runs once per
// showing.
void StateShopBooster::Close() {
  StateManager* sm = StateManager::I();
  if (!sm) return;
  sm->ExitPopUp();
  // Without a purchase the type counts as Hint, which leads to the branch that resumes the level.
  const BoosterType type = _purchase ? _purchase->boosterType() : BoosterType::Hint;
  if (type == BoosterType::Hint || type == BoosterType::Freeze) {
    // Each part of the level is looked up separately and skipped if absent. The game and the combo
    // bar resume, then the booster display is updated to show what was bought.
    if (GameManager* gm = GameManager::I()) gm->OnResume();
    if (ComboBar* combo = ComboBar::I()) combo->ForceResumeCombo();
    if (StateGame* screen = StateGame::I()) screen->UpdateBoosterUI();
  } else {
    sm->LoadPopup(ScreenNames::BoosterSelect);
  }
}

}  // namespace tt
