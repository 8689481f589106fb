#pragma once
// StateShopBooster: the booster shop popup ("StateShopBooster"): three of one booster for
// coins. It opens when a booster button finds none left; the opener sets which booster
// (StateGame::ShopBooster()). One purchase per opening (BoosterPurchase); too few coins
// open the coin shop instead.
//
//   StateShopBooster::Build(scene);
//   canvas.Press("StateShopBooster/Panel/Buy");
//
// Closing (the close button, or after a purchase) hands play back: for Hint and Freeze the
// board takes touches again and the combo bar resumes; for Magnet and Extra Time the
// booster selection opens again.
#include <memory>

#include "progression/BoosterPurchase.h"
#include "screens/GameState.h"

namespace eng {
class Image;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class StateShopBooster : public GameState {
 public:
  static constexpr const char* kBuyButton = "Buy";
  static constexpr float kCountDownTime = 0.5f;  // seconds, the balance counting down

  static StateShopBooster& Build(eng::Scene& scene);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override { GameState::OnExit(isAnim); }
  void OnKeyBack() override {}
  void UpdateCoinText() override;

  void OnBuyClicked();
  void OnCloseClicked();

  const BoosterPurchase* purchase() const { return _purchase.get(); }

 private:
  void Close();

  std::unique_ptr<BoosterPurchase> _purchase;
  bool _closing = false;
  eng::Text* _title = nullptr;
  eng::Text* _description = nullptr;
  eng::Text* _price = nullptr;
  eng::Text* _coins = nullptr;
  eng::Image* _icon = nullptr;
  eng::Image* _iconRim = nullptr;
  eng::Image* _iconFace = nullptr;
};

}  // namespace tt
