/*
 * Claims a chest, shows it closed, opens it after a short delay and credits the reward when the
 * player presses Claim. Open makes the claim and loads the popup; OnEnter then fetches the pending
 * reward, dresses the widgets made by Build and schedules the opening. OnClaimClick credits that
 * reward, closes the popup and lets the home screen animate the coins. The chest kind is shared
 * through a static flag, because Open sets it before the popup is entered, while ShowChest and
 * OnEnter read it later.
 */
#include "screens/StateOpenChest.h"

#include <cmath>
#include <string>

#include "audio/Sfx.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/ChestClaim.h"
#include "screens/PopupParts.h"
#include "common/ScreenNames.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

struct ChestState {
  bool isStarChest = false;
};
// The function-local static is created on first use, so callers do not depend on the order in
// which source files initialise their globals.
ChestState& S() {
  static ChestState s;
  return s;
}
// Registers a reset with StaticState during static initialisation, so the chest kind can be put
// back to its default with the other static state.
const bool registered = eng::StaticState::Register([] { S() = ChestState{}; });

constexpr glm::vec2 kPanelSize{900, 1180};
constexpr float kLightTurn = 40.f;  // degrees per second of the light's rays
constexpr int kRays = 12;

struct ChestLook {
  glm::vec4 body, lid, trim;
  const char* emblem;
};
ChestLook LookOf(bool star) {
  if (star) return {UiKit::Hex(0x6A4FD8), UiKit::Hex(0x7E63F0), UiKit::kGold, "star"};
  return {UiKit::Hex(0xA0522D), UiKit::Hex(0xB8692F), UiKit::kGold, "lock"};
}

}  // namespace

// Returns a reference, so the same call serves to read and to set the kind. The cast to void
// merely counts as a use of the registration constant.
bool& StateOpenChest::IsStarChest() {
  (void)registered;
  return S().isStarChest;
}

// The order matters: the busy check comes before the claim, so a running transition does not use
// up the chest, and the claim comes before LoadPopup, so the reward is pending when OnEnter asks
// for it.
bool StateOpenChest::Open(bool isStarChest) {
  StateManager* sm = StateManager::I();
  if (!sm || sm->IsBusy()) return false;
  IsStarChest() = isStarChest;
  if (!ChestClaim::Claim(isStarChest)) return false;
  sm->LoadPopup(ScreenNames::OpenChest);
  return true;
}

StateOpenChest& StateOpenChest::Build(eng::Scene& scene) {
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::OpenChest, "Chest", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StateOpenChest>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  eng::Transform& panel = frame.panel->transform();

  // The light behind the chest: a warm disc and slowly turning rays.
  s._light = &UiKit::Rect(scene, "Light", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 230}, {620, 620});
  for (int i = 0; i < kRays; ++i) {
    // The pivot is at the middle of the ray's lower edge, so each ray turns about the centre of
    // the light. The 12 rays stand 30 degrees apart (i = 3 gives 90) and, at 300 long, reach 120
    // beyond the disc's radius of 180.
    auto& ray = UiKit::Rect(scene, "Ray", &s._light->transform(), {0.5f, 0.5f}, {0.5f, 0.f}, {0, 0}, {70, 300});
    ray.transform().SetLocalEulerAngles({0.f, 0.f, 360.f / kRays * static_cast<float>(i)});
    UiKit::Panel(ray, UiKit::Hex(0xFFE082, 0.55f), 35).raycastTarget = false;
  }
  auto& disc = UiKit::Rect(scene, "Disc", &s._light->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 360});
  UiKit::Panel(disc, UiKit::Hex(0xFFF3C4, 0.9f), 180).raycastTarget = false;

  // The chest: body, lid and emblem built from rounded panels.
  s._chest = &UiKit::Rect(scene, "ChestImage", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {360, 330});
  auto& treasure = UiKit::Rect(scene, "Treasure", &s._chest->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {280, 70});
  s._treasure = &UiKit::Panel(treasure, UiKit::kGold, 30, 5, UiKit::Hex(0xFFF59D));
  s._treasure->raycastTarget = false;
  auto& body = UiKit::Rect(scene, "Body", &s._chest->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -55}, {340, 200});
  s._body = &UiKit::Panel(body, UiKit::kGold, 30, 9, UiKit::kGold);
  s._body->raycastTarget = false;
  auto& band = UiKit::Rect(scene, "Band", &body.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 200});
  UiKit::Panel(band, UiKit::kGold, 10).raycastTarget = false;
  s._lid = &UiKit::Rect(scene, "Lid", &s._chest->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 95}, {360, 120});
  s._lidImage = &UiKit::Panel(*s._lid, UiKit::kGold, 48, 9, UiKit::kGold);
  s._lidImage->raycastTarget = false;
  auto& lidBand = UiKit::Rect(scene, "Band", &s._lid->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 120});
  UiKit::Panel(lidBand, UiKit::kGold, 10).raycastTarget = false;
  auto& emblem = UiKit::Rect(scene, "Emblem", &s._chest->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {110, 110});
  UiKit::Panel(emblem, UiKit::kGold, 28, 6, UiKit::kWhite).raycastTarget = false;
  s._lock = &UiKit::Icon(scene, emblem.transform(), "lock", UiKit::Hex(0x6D3B12), {0, 0}, 64);

  // The frame's title doubles as the caption, which OnEnter sets to the kind of chest.
  s._caption = frame.title;

  // The reward: a coin line over one or two booster slots.
  s._rewardPanel = &UiKit::Rect(scene, "Reward", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {790, 250});
  UiKit::Panel(*s._rewardPanel, UiKit::Hex(0xF1ECFF), 50, 6, UiKit::Hex(0xD7CCFF)).raycastTarget = false;
  s._rewardGroup = &s._rewardPanel->gameObject().AddComponent<eng::CanvasGroup>();
  auto& coinLine = UiKit::Rect(scene, "Coins", &s._rewardPanel->transform(), {0.5f, 1.f}, {0.5f, 0.5f}, {0, 0}, {300, 100});
  UiKit::Panel(coinLine, UiKit::kViolet, 50, 6, UiKit::kWhite).raycastTarget = false;
  auto& coin = UiKit::Rect(scene, "Coin", &coinLine.transform(), {0.f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {110, 110});
  UiKit::Panel(coin, UiKit::kGold, 55, 7, UiKit::kWhite).raycastTarget = false;
  UiKit::Icon(scene, coin.transform(), "coin", UiKit::Hex(0xB8860B), {0, 0}, 62);
  s._coinText = &UiKit::Label(scene, coinLine.transform(), "Text", "+0", 58, UiKit::kWhite, {30, 0}, {200, 90});
  // Both slots start at the same centred position; ShowReward spreads them once it knows how many
  // are shown.
  for (int i = 0; i < 2; ++i) {
    auto& slot = UiKit::Rect(scene, i == 0 ? "Slot1" : "Slot2", &s._rewardPanel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                             {0, -30}, {330, 150});
    s._slots[i] = &slot;
    auto& medal = PopupParts::Medallion(scene, slot.transform(), "lightbulb", UiKit::kAmber, {-70, 0}, 140);
    s._slotRims[i] = medal.gameObject().GetComponent<eng::Image>();
    // Relies on the medallion's second child carrying the icon image. If PopupParts::Medallion
    // changes its child order, this lookup has to change with it.
    s._slotIcons[i] = medal.transform().GetChild(1)->gameObject().GetComponent<eng::Image>();
    s._slotTexts[i] = &UiKit::Label(scene, slot.transform(), "Text", "+1", 64, UiKit::kInk, {85, 0}, {150, 100});
    s._slotTexts[i]->shadowColor.a = 0.f;
  }

  eng::Button& claim = UiKit::TextButton(scene, panel, kClaimButton, "Claim", UiKit::kGreen, {0, -450}, {440, 150});
  claim.onClick.AddListener([ref = eng::WeakRef<StateOpenChest>(&s)] {
    if (StateOpenChest* p = ref.get()) p->OnClaimClick();
  });
  return s;
}

// Sets every part that differs between closed and open, in both directions, so a popup left open
// by one showing can be closed again for the next. The colours come from the chest kind, which
// must be set before the call.
void StateOpenChest::ShowChest(bool open) {
  _open = open;
  const ChestLook look = LookOf(IsStarChest());
  _body->color = look.body;
  _lidImage->color = look.lid;
  _body->borderColor = _lidImage->borderColor = look.trim;
  _lock->SetSprite(open ? "unlock" : look.emblem);
  // The icon's parent is the emblem plate, so the whole plate disappears with the icon when the
  // chest opens.
  _lock->transform().parent()->gameObject().SetActive(!open);
  // The treasure's top edge is at y 75 and the body's at 45. The closed lid starts at 35 and hides
  // the strip between them; raised to 190, its unrotated lower edge is at 130 and the gold shows.
  _treasure->gameObject().SetActive(open);
  // Open: the lid swings up and back; the light shows behind.
  _lid->anchoredPosition = open ? glm::vec2(-30, 190) : glm::vec2(0, 95);
  _lid->transform().SetLocalEulerAngles({0.f, 0.f, open ? 14.f : 0.f});
  _light->gameObject().SetActive(open);
}

// Needs _reward to hold a value, since it is dereferenced directly; OnEnter fills it from the
// pending claim or a fresh draw first.
void StateOpenChest::ShowReward() {
  const ChestReward& r = *_reward;
  _rewardPanel->sizeDelta.x = r.PanelWidth();
  _coinText->SetText(r.CoinText());
  const bool shown[2] = {r.ShowsFirstSlot(), r.ShowsSecondSlot()};
  const BoosterType kinds[2] = {r.FirstSlotBooster(), r.SecondSlotBooster()};
  for (int i = 0; i < 2; ++i) {
    _slots[i]->gameObject().SetActive(shown[i]);
    // Two visible slots sit at -190 and 190; a single one moves to the centre at 0.
    const float x = shown[0] && shown[1] ? (i == 0 ? -190.f : 190.f) : 0.f;
    _slots[i]->anchoredPosition = {x, -30};
    _slotIcons[i]->SetSprite(PopupParts::BoosterIcon(kinds[i]));
    _slotIcons[i]->color = PopupParts::BoosterColor(kinds[i]);
    _slotRims[i]->borderColor = PopupParts::BoosterColor(kinds[i]);
    _slotTexts[i]->SetText(r.SlotText());
  }
}

void StateOpenChest::OnEnter(bool isAnim) {
  _claimed = false;
  _reward = ChestClaim::Pending();
  _preview = !_reward;
  if (_preview) _reward = ChestReward::Draw();
  // A pending reward also decides the kind, because after a restart the static flag no longer
  // tells which chest was claimed. A preview keeps the flag as it stands. This must precede
  // ShowChest and the caption, which both read it.
  if (!_preview) IsStarChest() = ChestClaim::PendingIsStarChest();
  ShowChest(false);
  ShowReward();
  _caption->SetText(IsStarChest() ? "Star Chest" : "Level Chest");
  // The reward is filled in already but scaled to nothing, so it stays out of sight until the lid
  // opens.
  _rewardPanel->transform().SetLocalScale(glm::vec3(0.f));
  _lightOn = false;
  GameState::OnEnter(isAnim);

  // A punch cut off in an earlier showing could leave the chest squashed, so the tween is stopped
  // and the scale restored before a new punch is scheduled.
  eng::Tweens::Kill(_chest->transform());
  _chest->transform().SetLocalScale(glm::vec3(1.f));
  eng::Tweens::DelayedCall(kPunchDelay, [ref = eng::WeakRef<StateOpenChest>(this)] {
    if (StateOpenChest* p = ref.get())
      eng::Tweens::PunchScale(p->_chest->transform(), {0.f, -0.3f, 0.f}, kPunchTime, 10, 1.f).SetUnscaled();
  }, true);
  // The chest opens 0.5 + 0.65 = 1.15 s after entering, when the punch (0.5 s to 0.8 s) is over,
  // and the reward has grown by 1.35 s.
  eng::Tweens::DelayedCall(kPunchDelay + kOpenDelay, [ref = eng::WeakRef<StateOpenChest>(this)] {
    StateOpenChest* p = ref.get();
    // The popup may have been closed during the delay; the canvas check then keeps the sound and
    // the opening from playing.
    if (!p || !p->CanvasEnabled()) return;
    Sfx::Play(kOpenSound);
    p->ShowChest(true);
    p->_lightOn = true;
    eng::Tweens::Scale(p->_rewardPanel->transform(), 1.f, kRewardGrowTime).SetUnscaled().SetEase(eng::Ease::OutBack);
  }, true);
}

// The rays keep turning for another 0.5 s, so they do not freeze while the panel is leaving.
void StateOpenChest::OnExit(bool isAnim) {
  GameState::OnExit(isAnim);
  eng::Tweens::DelayedCall(kLightStopDelay, [ref = eng::WeakRef<StateOpenChest>(this)] {
    if (StateOpenChest* p = ref.get()) p->_lightOn = false;
  }, true);
}

void StateOpenChest::Update() {
  if (!_lightOn || !_light) return;
  // Unscaled time keeps the rays turning at any time scale. A full turn takes 360 / 40 = 9 s, and
  // fmod keeps the angle below 360 so it does not lose precision over time.
  _lightAngle = std::fmod(_lightAngle + kLightTurn * eng::Time::unscaledDeltaTime(), 360.f);
  _light->transform().SetLocalEulerAngles({0.f, 0.f, _lightAngle});
}

void StateOpenChest::OnClaimClick() {
  StateManager* sm = StateManager::I();
  if (_claimed || !sm || sm->IsBusy() || sm->TopPopup() != this) return;
  // Set before crediting, so a second press while the popup leaves returns at the check above.
  // OnEnter clears it for the next showing.
  _claimed = true;
  // Boosters and coins are credited here; the home screen flies the coins in.
  const auto credited = _preview ? std::nullopt : ChestClaim::Credit();
  sm->ExitPopUp();
  // The coins fly only when something was credited, so a preview closes without them. A null
  // result from the cast simply skips the animation.
  if (auto* home = dynamic_cast<StateHome*>(sm->StateHome); home && credited) home->DoAnimIncreaseGem(credited->coinReward);
}

}  // namespace tt
