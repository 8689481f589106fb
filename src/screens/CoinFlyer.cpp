/*
 * Plays the arrival of coins as two timed chains started together by Play: one launches pooled
 * coin images, the other counts the balance text up. The callbacks hold weak references, since the
 * flyer may be destroyed before they run. The end of the count, not the last landing, clears busy
 * and lowers the shield.
 */
#include "screens/CoinFlyer.h"

#include <algorithm>
#include <cmath>
#include <string>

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
#include "platform/Haptics.h"
#include "screens/StateManager.h"
#include "widgets/UiKit.h"

namespace tt {

eng::Image& CoinFlyer::Coin(int index) {
  auto* layer = gameObject().GetComponent<eng::RectTransform>();
  // Grows the pool up to the requested index; new coins start inactive, and Play activates them.
  while (static_cast<int>(_pool.size()) <= index) {
    auto& rt = UiKit::Rect(scene(), "FlyingCoin", &layer->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90});
    eng::Image& img = UiKit::Panel(rt, UiKit::kGold, 45, 6, UiKit::kWhite);
    // Keeps a flying coin from catching taps.
    img.raycastTarget = false;
    UiKit::Icon(scene(), rt.transform(), "coin", UiKit::Hex(0xB8860B), {0, 0}, 54);
    rt.gameObject().SetActive(false);
    _pool.push_back(&img);
  }
  return *_pool[static_cast<size_t>(index)];
}

void CoinFlyer::Play(int amount) {
  if (amount <= 0 || !target || !counter) return;
  if (StateManager* sm = StateManager::I()) sm->EnableShield();
  _busy = true;
  // Read once and captured, so both the count and its final text use the balance as it was when
  // Play was called.
  const int balance = GameData::GetGem();
  auto self = eng::WeakRef<CoinFlyer>(this);
  eng::Tweens::DelayedCall(kSpawnDelay, [self, amount] {
    CoinFlyer* p = self.get();
    if (!p) return;
    // Coins start at the layer's centre, so the offset between the two centres is the anchored
    // position that puts them on the icon.
    const glm::vec2 to = p->target->canvasCenter() - p->gameObject().GetComponent<eng::RectTransform>()->canvasCenter();
    const int n = std::min(amount, kMaxFlyingCoins);
    for (int i = 0; i < n; ++i) {
      auto* rt = p->Coin(i).GetComponent<eng::RectTransform>();
      rt->gameObject().SetActive(true);
      rt->anchoredPosition = {0, 0};
      const glm::vec2 burst{static_cast<float>(eng::Random::Range(-kBurstRange, kBurstRange)),
                            static_cast<float>(eng::Random::Range(-kBurstRange, kBurstRange))};
      ++p->_flying;
      eng::UiTweens::AnchorPos(*rt, burst, kBurstTime).SetEase(eng::Ease::OutQuad).SetUnscaled();
      // Waits until the burst is over, as both tweens move the same position. Coin 0 leaves 0.6 s
      // after the spawn and coin 9 at 0.78 s, landing at 1.1 s and 1.28 s.
      eng::UiTweens::AnchorPos(*rt, to, kFlyTime)
          .SetDelay(kBurstTime + kFlyDelay + kFlyStagger * static_cast<float>(i))
          .SetEase(eng::Ease::InBack)
          .SetUnscaled()
          .OnComplete([self, ref = eng::WeakRef<eng::RectTransform>(rt)] {
            if (GameData::GetIsVibrate()) Haptics::LightImpact();
            if (eng::RectTransform* r = ref.get()) r->gameObject().SetActive(false);
            if (CoinFlyer* q = self.get()) --q->_flying;
          });
    }
  }, true);
  // Counting runs from about 0.8 s to 1.1 s after Play, while the first coin lands near 1.2 s, so
  // flying() can still be above 0 when busy() is already false.
  eng::Tweens::DelayedCall(kSpawnDelay + kCountDelay, [self, amount, balance] {
    if (!self.get()) return;
    Sfx::Play(kCoinSound);
    // The profile already includes the coins, so the start is worked out backwards: balance 120
    // and amount 10 count from 110 to 120.
    eng::Tweens::Float(static_cast<float>(balance - amount), static_cast<float>(balance), kCountTime, [self](float v) {
      if (CoinFlyer* q = self.get()) q->counter->SetText(std::to_string(static_cast<int>(std::lround(v))));
    }).SetUnscaled().OnComplete([self, balance] {
      CoinFlyer* q = self.get();
      if (!q) return;
      // Written from the integer, because a float holds whole numbers exactly only up to 16777216.
      q->counter->SetText(std::to_string(balance));
      eng::Tweens::PunchScale(q->target->transform(), glm::vec3(0.25f), 0.3f).SetUnscaled();
      q->_busy = false;
      if (StateManager* m = StateManager::I()) m->DisableShield();
    });
  }, true);
}

}  // namespace tt
