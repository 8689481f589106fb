#pragma once
// StateShop: the coin shop popup ("Shop"): the coin balance, free coins every six hours and
// coins for rewarded videos, ten a day (CoinShop's rules). Opened from the home screen's
// shop button and from every payment that finds too few coins.
//
//   StateShop::Build(scene);
//   StateManager::I()->LoadPopup(ScreenNames::Shop);
//   canvas.Press("Shop/Panel/Free/Button");
//
// Rewarded videos and the banner come from the ads layer through the hooks in Ads() (unset:
// no video is ever available and the banner calls are skipped). Coins fly from the middle
// of the panel into the balance (CoinPart), which counts up. The
// back key does nothing here.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "progression/CoinShop.h"
#include "progression/StampEventClock.h"
#include "screens/GameState.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class CoinPart;

class StateShop : public GameState {
 public:
  static constexpr const char* kFreeRow = "Free";
  static constexpr const char* kVideoRow = "Video";
  static constexpr const char* kRowButton = "Button";

  struct AdsHooks {
    std::function<bool()> IsRewardedVideoAvailable;
    // Shows a rewarded video at the placement; done(true) when it paid out.
    std::function<void(std::string_view placement, std::function<void(bool rewarded)> done)> ShowRewardedVideo;
    std::function<void()> ShowBanner, HideBanner;
  };
  static AdsHooks& Ads();
  static bool& IsZoomAnimation();

  static StateShop& Build(eng::Scene& scene);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void OnKeyBack() override {}
  void UpdateCoinText() override;

  void OnFreeCoinClicked();
  void OnVideoCoinClicked();
  void OnCloseClicked();
  // Flies min(amount, 10) coins into the balance and counts it up by amount.
  void DoAnimIncreaseGem(int amount);

  CoinShop& shop() { return _shop; }
  int coinsFlying() const;

 protected:
  void Update() override;

 private:
  void RefreshButtons();

  StampEventClock _clock;
  CoinShop _shop{_clock};
  eng::Text* _coins = nullptr;
  eng::RectTransform* _coinIcon = nullptr;
  eng::Button* _freeButton = nullptr;
  eng::Text* _freeText = nullptr;
  eng::Button* _videoButton = nullptr;
  eng::Text* _videoText = nullptr;
  eng::Text* _videoLeft = nullptr;
  eng::Image* _videoIcon = nullptr;
  CoinPart* _flyer = nullptr;
  bool _waitingForVideo = false;
};

}  // namespace tt
