#pragma once
// StateFail: the popup "Fail" that ends a lost level once the player has declined to
// continue. Restart plays the same level again, with fewer triples when much of the board
// was left; Home goes back to the home screen (after an interstitial "LoseHome" when the
// pacing allows one). After minLevelFailCount failures of the level, and when enableSkip
// allows it, Skip takes Home's place: by rewarded video ("SkipNormalLevel"; with enableSkip
// 1 once per UTC day while a video is available, with 3 every time) or by 100 coins.
//
//   sm->LoadPopup(ScreenNames::Fail);           // counts one more failure of the level
//   canvas.Press("Fail/Panel/Restart");
//   canvas.Press("Fail/Panel/Skip");            // when it shows
//
// A skip by coins with too few coins opens "Shop" over this popup and changes nothing; a
// paying press pays once per showing.
#include "engine/core/Routine.h"
#include "progression/ProfileJournal.h"
#include "screens/GameState.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class CoinPart;
class CustomBaseButton;

class StateFail : public GameState {
 public:
  static constexpr int COIN_TO_SKIP = 100;
  static constexpr const char* FREE_SKIP_LEVEL = "FREE_SKIP_LEVEL";
  static constexpr const char* kLosePlacement = "LoseHome";
  static constexpr const char* kSkipPlacement = "SkipNormalLevel";
  static constexpr const char* kSkipSource = "SkipLevel";
  static constexpr float kLoseVolume = 0.7f;
  static constexpr float kRefreshSeconds = 0.5f;
  static constexpr float kSkipVideoWait = 0.5f;  // unscaled, from the reward to the next popup
  // Object names, for pressing by path (under "Fail/Panel/").
  static constexpr const char* kRestartButton = "Restart";
  static constexpr const char* kHomeButton = "Home";
  static constexpr const char* kSkipButton = "Skip";

  static StateFail& Build(eng::Scene& scene);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override {}

  void UpdateUIButtonSkipLevel();
  void OnRestartClicked();
  void OnHomeClicked();
  void OnSkipClicked();

  // ---- the popup's parts (scene data; tests read what they show)
  CustomBaseButton *ButtonRestart = nullptr, *ButtonHome = nullptr, *ButtonSkip = nullptr;
  eng::GameObject *PanelSkipVideo = nullptr, *PanelSkipCoin = nullptr;
  CoinPart* PanelCoin = nullptr;
  eng::Text* TextCoinToSkip = nullptr;
  eng::Text* LevelText = nullptr;
  bool isSkipByVideo = false;

 protected:
  void Update() override;

 private:
  static ProfileJournal::Change SkipLevelChange();
  bool Act();
  eng::Routine C_HomeNextFrame();
  eng::Routine C_AfterVideoSkip();

  eng::CanvasGroup* _group = nullptr;
  float _timer = 0.f;
  bool _acting = false;  // one way on per showing
};

}  // namespace tt
