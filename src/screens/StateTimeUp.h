#pragma once
// StateTimeUp: the popup "TimeUp" that stops a lost level (the clock ran out, or the tray
// filled) and offers to continue it: with coins (coinToContinue), or with a rewarded video
// ("MoreTime"), which is the day's free one ("dailyFree") or always offered, as the remote
// value optionLimitVideoContinue says. A free-coins video ("FreeCoinContinue", 10 coins, ten
// a day) helps the player afford the coin continue. Declining warns that the level's stars
// are lost, then opens "Fail".
//
//   GameManager::I()->timeUpIsTimeOut = true;   // which of the two losses (IsTimeUp())
//   sm->LoadPopup(ScreenNames::TimeUp);
//   canvas.Press("TimeUp/Panel/CoinPart/ButtonCoinContinue");
//   canvas.Press("TimeUp/Panel/NoThanks");       // twice when stars are at stake
//
// Which option shows is decided each time the popup opens; video availability is refreshed
// every 0.5 s while no free-coin video has been watched today. Payments are checked against
// the balance first (too few coins open "Shop" over this popup) and pay once per showing.
#include <string>
#include <vector>

#include "ads/RewardVideoWatch.h"
#include "engine/core/Routine.h"
#include "screens/GameState.h"

namespace eng {
class CanvasGroup;
class GameObject;
class RectTransform;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class CoinPart;
class CustomBaseButton;

class StateTimeUp : public GameState {
 public:
  static constexpr const char* FREE_CONTINUE = "dailyFree";
  static constexpr const char* kVideoCoinCountKey = "VideoCoinCount";
  static constexpr const char* kMoreTimePlacement = "MoreTime";
  static constexpr const char* kFreeCoinPlacement = "FreeCoinContinue";
  static constexpr const char* kCoinContinueEvent = "CoinContinue";
  static constexpr const char* kContinueSource = "Continue";
  static constexpr const char* kFreeCoinSource = "Unknown";
  static constexpr const char* kSpendCreditsSource = "TimeUp";
  static constexpr const char* kLoseStarFormat = "<sprite name=\"RQ7B_StarSad\">{0}";
  static constexpr const char* kLoseStarSprite = "RQ7B_StarSad";  // registered in Build
  static constexpr float kBackgroundYOneOption = 122.1f;
  static constexpr float kBackgroundYTwoOptions = 226.f;
  static constexpr float kNoThanksDelay = 2.f;     // unscaled
  static constexpr float kNoThanksFade = 0.3f;
  static constexpr float kLoseStarGrow = 0.3f;
  static constexpr float kRefreshSeconds = 0.5f;
  static constexpr float kCountWait = 0.1f;
  // Object names, for pressing by path (under "TimeUp/Panel/").
  static constexpr const char* kFreePart = "FreePart";
  static constexpr const char* kCoinPart = "CoinPart";
  static constexpr const char* kVideoContinue = "VideoContinue";
  static constexpr const char* kCoinContinueFree = "ButtonCoinContinueFreePart";
  static constexpr const char* kCoinContinue = "ButtonCoinContinue";
  static constexpr const char* kVideoReward = "VideoReward";
  static constexpr const char* kNoThanks = "NoThanks";

  // True when the clock ran out, false when the tray filled (the level controller's flag).
  static bool IsTimeUp();
  // optionLimitVideoContinue as read: 0, 1 or 2 (any other value is 0).
  static int VideoContinueOption();
  static int VideoCoinsLeftToday();

  static StateTimeUp& Build(eng::Scene& scene);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override {}
  void UpdateCoinText() override;

  void UpdateUI();
  void OnCoinClicked();
  void OnVideoRewardClicked();
  void OnVideoClicked();
  void OnNoThanksClicked();

  // ---- the popup's parts (scene data; tests read what they show)
  eng::GameObject *titleTimeUp = nullptr, *titleOutOfBox = nullptr;
  eng::GameObject *_rtPanel60Seconds = nullptr, *_rtPanelMakeSomeRoom = nullptr;
  eng::RectTransform* RBackground = nullptr;
  eng::GameObject *FreePart = nullptr, *DailyFreeBanner = nullptr, *CoinPartGroup = nullptr;
  CustomBaseButton *VideoContinue = nullptr, *ButtonCoinContinueFreePart = nullptr, *ButtonCoinContinue = nullptr,
                   *VideoReward = nullptr, *ButtonNoThanks = nullptr;
  eng::GameObject *VideoCoinCount = nullptr, *ActivePart = nullptr, *InactivePart = nullptr;
  eng::Text *VideoCoinCountText = nullptr, *VideoTimeText = nullptr;
  std::vector<eng::Text*> TextCoinToContinues;
  eng::CanvasGroup* _canvasGroupButtonNoThanks = nullptr;
  eng::RectTransform* _rtLoseStar = nullptr;
  eng::Text* _textStarLoseQuantity = nullptr;
  float _rtLoseStarHeight = 0.f;
  CoinPart* _coinPart = nullptr;
  bool bannerHidden() const { return _bannerHidden; }

 protected:
  void Update() override;

 private:
  void RefreshVideoButtons();
  void ApplyContinueOption();
  bool IsTopAndIdle() const;
  eng::Routine C_NoThanksIn();
  void CloseAndFail();
  void OnContinueVideoAnswer(bool rewarded);
  void WatchVideoGone();

  eng::CanvasGroup* _group = nullptr;
  float _timer = 0.f;
  bool _paying = false;        // a continue is under way: further presses do nothing
  bool _watchingVideo = false;
  RewardVideoWatch _videoWatch;
  int _videoSerial = 0;  // bumped when a video is given up on, so its late answer is dropped
  bool _loseStarShown = false;
  bool _loseStarMeasured = false;
  bool _bannerHidden = false;
};

}  // namespace tt
