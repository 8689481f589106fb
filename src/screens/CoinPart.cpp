/*
 * Builds the coin counter and runs its two animations as routines: one sends pooled coin images to
 * the icon and then counts, the other counts and then calls back. Both go through C_Count, which
 * works out the starting number from the current balance and the volume. While either runs,
 * _shieldRaised blocks input and keeps UpdateCoinText from touching the number. Coins land through
 * their own tween callbacks, not through the routine, so those callbacks hold weak references.
 * OnDisable ends the shield and the counting early.
 */
#include "screens/CoinPart.h"

#include <algorithm>
#include <string>

#include "audio/SoundNames.h"
#include "audio/Sfx.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "persistence/GameData.h"
#include "screens/StateManager.h"
#include "widgets/UiKit.h"
#include "widgets/VibrateManager.h"

namespace tt {

CoinPart& CoinPart::Build(eng::Scene& scene, eng::Transform& parent, std::string_view name, glm::vec2 position) {
  eng::RectTransform& pill = UiKit::Pill(scene, parent, name, {0.5f, 0.5f}, position, {330, 104}, UiKit::kViolet);
  auto& part = pill.gameObject().AddComponent<CoinPart>();
  eng::Image& icon = UiKit::Icon(scene, pill.transform(), "coin", UiKit::kGold, {-118, 0}, 92);
  part.Coin = eng::RectTransform::Of(icon.gameObject());
  part.CoinValue = &UiKit::Label(scene, pill.transform(), "CoinValue", "0", 56, UiKit::kWhite, {34, 0}, {220, 90});
  // Replaces the placeholder "0" with the real balance before the widget is handed out.
  part.UpdateCoinText();
  return part;
}

void CoinPart::UpdateCoinText() {
  // While coins fly in or the count runs, the counter shows the animation's own number: a
  // balance written meanwhile (a popup closing refreshes every counter) would jump ahead, then
  // drop back when the count starts.
  if (!_shieldRaised) ShowBalance();
}

void CoinPart::ShowBalance() {
  if (CoinValue) CoinValue->SetText(std::to_string(GameData::GetGem()));
}

// With a balance of 110 and a volume of 10, the text drops to 100 and later counts back to 110. A
// volume of zero or less flies no coins, but the count still runs.
void CoinPart::DoAnimIncreaseGem(int volume, eng::RectTransform* customTransform) {
  // The balance already holds the coins: until they land the counter shows it without them.
  if (CoinValue && volume > 0) CoinValue->SetText(std::to_string(GameData::GetGem() - volume));
  StartRoutine(C_FlyIn(volume, customTransform));
}

void CoinPart::IncreaseGemAndCallAction(int volume, std::function<void()> action) {
  StartRoutine(C_CountThen(volume, std::move(action)));
}

void CoinPart::RaiseShield() {
  // Set even without a StateManager, because UpdateCoinText relies on this flag too.
  _shieldRaised = true;
  if (StateManager* sm = StateManager::I()) sm->EnableShield();
}

void CoinPart::LowerShield() {
  // Lets OnDisable call this at any time without lowering a shield this widget did not raise.
  if (!_shieldRaised) return;
  _shieldRaised = false;
  if (StateManager* sm = StateManager::I()) sm->DisableShield();
}

// A widget that goes away mid-animation (its popup closed) must not leave the screen locked.
void CoinPart::OnDisable() {
  // A count tween may still be running; with the flag cleared it no longer writes to the text.
  _counting = false;
  LowerShield();
}

// A reused coin may have belonged to another parent and ended its last flight at the icon, so
// parent, scale, anchors and position are all set again before it is shown.
eng::RectTransform& CoinPart::TakeCoin(eng::RectTransform& parent) {
  eng::RectTransform* coin = nullptr;
  if (!_pool.empty()) {
    coin = _pool.back();
    _pool.pop_back();
    coin->transform().SetParent(&parent.transform(), false);
  } else {
    coin = &UiKit::Rect(scene(), "FlyingCoin", &parent.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {84, 84});
    auto& img = coin->gameObject().AddComponent<eng::Image>();
    img.SetSprite("coin");
    img.color = UiKit::kGold;
    img.raycastTarget = false;
  }
  coin->gameObject().SetActive(true);
  coin->transform().SetLocalScale(glm::vec3(1.f));
  coin->anchorMin = coin->anchorMax = {0.5f, 0.5f};
  coin->anchoredPosition = {0, 0};
  coin->transform().SetAsLastSibling();
  return *coin;
}

void CoinPart::ReturnCoin(eng::RectTransform& coin) {
  coin.gameObject().SetActive(false);
  _pool.push_back(&coin);
}

// The waits are fixed and do not follow the coins. After the burst, coin i lands at 0.3 + 0.02 * i
// + 0.5 s: 0.8 s for the first, 0.98 s for the tenth. The count runs from 0.7 to 1.0 s, so the
// last coin is home just before the shield drops. More coins or a longer step would break that: a
// fifteenth coin would land at 1.08 s.
eng::Routine CoinPart::C_FlyIn(int volume, eng::RectTransform* customTransform) {
  RaiseShield();
  co_await eng::WaitRealtime(kStartWait);
  eng::RectTransform* parent = customTransform ? customTransform : eng::RectTransform::Of(gameObject());
  if (volume > 0 && parent) {
    // Only the images are capped: a volume of 50 flies ten coins, and the count still covers all
    // 50.
    const int count = std::min(volume, kMaxFlyingCoins);
    // Where the icon sits, in the flying coins' parent (centre-anchored positions).
    glm::vec2 target{0.f};
    if (Coin) target = parent->CanvasToLocal(Coin->canvasCenter()) - parent->rect().center();
    for (int i = 0; i < count; ++i) {
      eng::RectTransform& coin = TakeCoin(*parent);
      const glm::vec2 scatter{static_cast<float>(eng::Random::Range(-kScatterRange, kScatterRange)),
                              static_cast<float>(eng::Random::Range(-kScatterRange, kScatterRange))};
      ++_inFlight;
      eng::UiTweens::AnchorPos(coin, scatter, kScatterSeconds).SetUnscaled();
      eng::WeakRef<CoinPart> self(this);
      eng::WeakRef<eng::RectTransform> ref(&coin);
      eng::UiTweens::AnchorPos(coin, target, kFlySeconds)
          .SetEase(eng::Ease::InBack)
          .SetDelay(kScatterSeconds + kFlyDelayStep * static_cast<float>(i))
          .SetUnscaled()
          .OnComplete([self, ref] {
            VibrateManager::Haptic(HapticKind::Light);
            CoinPart* part = self.get();
            eng::RectTransform* c = ref.get();
            // The widget or the coin can be destroyed while the tween is still running.
            if (!part || !c) return;
            --part->_inFlight;
            part->ReturnCoin(*c);
          });
    }
  }
  co_await eng::WaitRealtime(kFountainWait);
  Sfx::Play(SoundNames::kCoinFountain, 1.f);
  co_await C_Count(volume);
  if (ShineOnCounted && Coin) eng::Tweens::PunchScale(Coin->transform(), glm::vec3(kShinePunch), kShineSeconds).SetUnscaled();
  LowerShield();
}

eng::Routine CoinPart::C_Count(int volume) {
  const int balance = GameData::GetGem();
  // The volume is signed: after paying 100 with 50 left, the count runs from 150 down to 50.
  const float from = static_cast<float>(balance - volume);
  _counting = true;
  eng::WeakRef<CoinPart> self(this);
  eng::Tweens::Float(from, static_cast<float>(balance), kCountSeconds, [self](float v) {
    CoinPart* part = self.get();
    if (part && part->_counting && part->CoinValue) part->CoinValue->SetText(std::to_string(static_cast<int>(v)));
  })
      .SetEase(eng::Ease::Linear)
      .SetUnscaled();
  co_await eng::WaitRealtime(kCountSeconds);
  // Cleared before the final text is set, so a late tween step cannot overwrite it. ShowBalance
  // then reads the profile again, which ends the count on the exact balance even if it changed
  // meanwhile.
  _counting = false;
  ShowBalance();
}

eng::Routine CoinPart::C_CountThen(int volume, std::function<void()> action) {
  RaiseShield();
  co_await C_Count(volume);
  // The shield is down before the action runs, so the action starts with this widget no longer
  // animating. An empty action is allowed.
  LowerShield();
  co_await eng::WaitRealtime(kActionWait);
  if (action) action();
}

}  // namespace tt
