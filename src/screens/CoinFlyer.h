#pragma once
// CoinFlyer: the coin fly-in of the shop and the home screen. Up to ten coins burst out of
// a point, fly into the coin icon one after another (a light haptic tap each), and the
// balance text counts up to the new balance; the input shield is up meanwhile.
//
//   auto& flyer = layerRect.gameObject().AddComponent<CoinFlyer>();
//   flyer.target = &coinIcon;  flyer.counter = &balanceText;
//   flyer.Play(10);          // the coins are already in the profile; this only shows them
//
// Coins are a small pool of images under the flyer's own rect (the burst starts at its
// centre), made on first use and reused. Times are unscaled.
#include "engine/core/Component.h"

#include <vector>

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace tt {

class CoinFlyer : public eng::Component {
 public:
  static constexpr const char* kCoinSound = "Coin Fountain";
  static constexpr int kMaxFlyingCoins = 10;
  static constexpr float kSpawnDelay = 0.1f, kBurstTime = 0.3f, kFlyDelay = 0.3f, kFlyStagger = 0.02f;
  static constexpr float kFlyTime = 0.5f, kCountDelay = 0.7f, kCountTime = 0.3f;
  static constexpr int kBurstRange = 150;  // canvas units either way: -150..149

  // ---- scene data
  eng::RectTransform* target = nullptr;  // the coin icon the coins fly into
  eng::Text* counter = nullptr;          // the balance text

  // Shows `amount` coins arriving; the balance is read from the profile (already credited).
  void Play(int amount);
  int flying() const { return _flying; }
  bool busy() const { return _busy; }

 private:
  eng::Image& Coin(int index);

  std::vector<eng::Image*> _pool;
  int _flying = 0;
  bool _busy = false;
};

}  // namespace tt
