#pragma once
// CoinPart: the coin counter of the popups that spend or grant coins (time-up, level failed,
// booster shop): a pill with the coin icon and the balance. It flies coins in to its icon
// and counts the number up, or counts it down after a payment. Home and the coin shop use
// the same fly-in on their own balance: a bare CoinPart on the layer the coins burst from,
// with its `Coin` and `CoinValue` pointed at the screen's icon and text.
//
//   CoinPart& coins = CoinPart::Build(scene, panel, "CoinPart", {0, 420});
//   GameData::IncreaseGem(10, "Unknown");
//   coins.DoAnimIncreaseGem(10, popupRoot);                 // ten coins fly in, then count up
//   GameData::IncreaseGem(-100, "Continue");
//   coins.IncreaseGemAndCallAction(-100, [] { next(); });   // count down, then next()
//
// Both animations expect the balance to have been changed by `volume` already; they raise
// the screen manager's input shield while they run and lower it at their end (or when the
// widget goes away mid-way). Counting runs 0.3 s in unscaled time, each frame showing the
// value cut to an integer. The flying coins are kept in a small pool of the widget's own.
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace eng

namespace tt {

class CoinPart : public eng::Component {
 public:
  static constexpr float kCountSeconds = 0.3f;
  static constexpr float kStartWait = 0.1f;     // real time, before the coins leave
  static constexpr float kScatterSeconds = 0.3f;
  static constexpr float kFlyDelayStep = 0.02f;  // each coin leaves this much after the one before
  static constexpr float kFlySeconds = 0.5f;
  static constexpr float kFountainWait = 0.7f;  // real time, from the scatter to the count
  static constexpr float kActionWait = 0.1f;
  static constexpr int kMaxFlyingCoins = 10;
  static constexpr int kScatterRange = 150;     // whole numbers from -150 to 149
  static constexpr float kShinePunch = 0.25f, kShineSeconds = 0.3f;

  // ---- scene data
  eng::Text* CoinValue = nullptr;
  eng::RectTransform* Coin = nullptr;  // what the flying coins aim at
  bool ShineOnCounted = false;         // the coin shop's icon gives a punch once the count ends

  static CoinPart& Build(eng::Scene& scene, eng::Transform& parent, std::string_view name, glm::vec2 position);

  void UpdateCoinText();
  void DoAnimIncreaseGem(int volume, eng::RectTransform* customTransform);
  void IncreaseGemAndCallAction(int volume, std::function<void()> action);

  bool IsAnimating() const { return _shieldRaised; }
  int coinsInFlight() const { return _inFlight; }

 protected:
  void OnDisable() override;

 private:
  eng::Routine C_FlyIn(int volume, eng::RectTransform* customTransform);
  eng::Routine C_CountThen(int volume, std::function<void()> action);
  eng::Routine C_Count(int volume);
  eng::RectTransform& TakeCoin(eng::RectTransform& parent);
  void ReturnCoin(eng::RectTransform& coin);
  void RaiseShield();
  void LowerShield();

  std::vector<eng::RectTransform*> _pool;
  void ShowBalance();

  bool _shieldRaised = false;
  bool _counting = false;
  int _inFlight = 0;
};

}  // namespace tt
