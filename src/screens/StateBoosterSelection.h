#pragma once
// StateBoosterSelection: the popup "StateBoosterSelect" before every level started from the
// menus. It shows the level ("LEVEL 15"), lets the player arm the two pre-level boosters,
// Magnet (from level index 14) and Extra Time (from level index 19), and its Play button
// starts the level, after an interstitial ("StartNewLevel") when the pacing allows one.
//
//   StateBoosterSelection::Build(scene);                  // registered with the StateManager
//   StateBoosterSelection::OpenWhenRestart() = true;      // the failed popup's restart
//   sm->LoadPopup(ScreenNames::BoosterSelect);
//   canvas.Press("StateBoosterSelect/Panel/Boosters/Magnet");   // arm or disarm
//   canvas.Press("StateBoosterSelect/Panel/Play");
//
// The choice is remembered in the preferences ("magnetActive", "timeActive"): an armed
// booster stays armed for the following levels and one is used at each level start while
// the player owns one (the level controller takes it when the spawn ends). A booster with
// none left opens the booster shop instead (StateGame::ShopBooster() tells it which); closing
// the shop opens this popup again.
#include <string_view>

#include <glm/glm.hpp>

#include "common/SharedTypes.h"
#include "engine/core/Routine.h"
#include "screens/GameState.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class CustomBaseButton;

class StateBoosterSelection : public GameState {
 public:
  static constexpr const char* MagnetKey = "magnetActive";
  static constexpr const char* TimeKey = "timeActive";
  static constexpr int kMagnetUnlockLevelIndex = 14;
  static constexpr int kTimeUnlockLevelIndex = 19;
  static constexpr float kInterstitialGap = 0.1f;  // unscaled, from the ad's answer to the start
  static constexpr const char* kPlacement = "StartNewLevel";
  static constexpr const char* kStartWithMagnetEvent = "startWithMagnet";
  static constexpr const char* kStartWithExtraTimeEvent = "startWithExtraTime";
  // Object names, for pressing by path.
  static constexpr const char* kPlayButton = "Play";
  static constexpr const char* kCloseButton = "Close";
  static constexpr const char* kMagnetButton = "Magnet";
  static constexpr const char* kTimeButton = "ExtraTime";

  // Set by the home screen's play; cleared once this popup has opened.
  static bool& IsFromHome();
  // Set by the restart buttons; the next level start plays the same level again.
  static bool& OpenWhenRestart();

  static bool IsMagnetActive();
  static bool IsTimeActive();

  static StateBoosterSelection& Build(eng::Scene& scene);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override { GameState::OnExit(isAnim); }
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override {}

  void UpdatePreboosterAvaiability();
  void CheckHistoryAndUpdateUI();
  void UpdatePreboosterQuantity();
  void ActivePreboosterMaget();
  void DisAtivePreboosterMaget();
  void ActivePreboosterTime();
  void DisActivePreboosterTime();

  void OnMagnetClicked();
  void OnTimeBoosterClicked();
  void OnCloseClicked();
  void OnPlayClicked();

  bool isAnimating = false;

  // What the popup shows (tests).
  struct Tile {
    CustomBaseButton* button = nullptr;
    eng::GameObject *lockedPart = nullptr, *unlockedPart = nullptr, *activePart = nullptr,
                    *disactivePart = nullptr, *outOfStockPart = nullptr;
    eng::Text* quantity = nullptr;
  };
  const Tile& magnet() const { return _magnet; }
  const Tile& time() const { return _time; }
  eng::Text* LevelText = nullptr;
  CustomBaseButton* ButtonPlay = nullptr;
  CustomBaseButton* ButtonClose = nullptr;

 private:
  static Tile BuildTile(eng::Scene& scene, eng::Transform& parent, const char* name, const char* icon, const char* title,
                        glm::vec4 color, float x, int unlockLevelIndex, std::string_view buttonName);
  static void Arm(Tile& tile, const char* key);
  static void Disarm(Tile& tile, const char* key, int owned);
  void OnBoosterClicked(BoosterType type);
  void StartLevel();
  eng::Routine C_EndEntry();

  Tile _magnet, _time;
  eng::CanvasGroup* _group = nullptr;
  bool _starting = false;
};

}  // namespace tt
