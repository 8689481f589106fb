#pragma once
// StateHome: the home screen ("Home"), the first state and the one every home button
// returns to: the level the player is on, the coin balance, the level and star chests with
// their progress, and the buttons for play, shop, settings and the leaderboard. Play resumes
// a saved level straight into "Game", or opens the booster selection for a new one.
//
//   StateHome::Build(scene);
//   canvas.Press("Home/Panel/Play");
//   canvas.Press("Home/Panel/Chests/LevelChest");   // when ready: claims and opens it
//
// A ready chest's picture pulses and its card can be pressed; a chest that is not ready
// shows a lock. The back key sends the app to the background (on desktop: minimises).
#include <string>
#include <string_view>

#include "screens/GameState.h"

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class CoinPart;

class StateHome : public GameState {
 public:
  static constexpr const char* kPlayButton = "Play";
  static constexpr const char* kLevelChestButton = "LevelChest";
  static constexpr const char* kStarChestButton = "StarChest";
  static constexpr const char* kShopButton = "Shop";
  static constexpr const char* kSettingButton = "Setting";
  static constexpr const char* kLeaderboardButton = "Leaderboard";
  static constexpr float kPulseScale = 1.07f, kPulseTime = 0.5f;
  static constexpr float kSettingFade = 0.3f;

  // bottomReserve: canvas units at the bottom kept free (the banner's strip).
  static StateHome& Build(eng::Scene& scene, float bottomReserve = 0.f);
  // Times the screen has been entered since the app started.
  static int& count();

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override;
  void UpdateCoinText() override { UpdateCoinQuanlity(); }
  void ShowTopRightFunctionButton() override;
  void HideTopRightFunctionButton() override;

  void UpdateCoinQuanlity();
  void UpdateProgressChest();
  // Flies `volume` coins into the balance. The coins themselves are credited by whoever
  // earned them (a chest's claim credits its coins together with its boosters).
  void DoAnimIncreaseGem(int volume);

  void OnPlayClicked();
  void OnShopClicked();
  void OnSettingClicked();
  void OnLeaderboardClicked();
  void OnStarChestClicked();
  void OnLevelChestClicked();

  bool isPressedButtonPlay = false;
  bool levelChestPulsing() const { return _levelPulse; }
  bool starChestPulsing() const { return _starPulse; }
  const std::string& levelChestText() const;
  const std::string& starChestText() const;
  const std::string& levelText() const;

 private:
  struct ChestCard {
    eng::Button* button = nullptr;
    eng::RectTransform* image = nullptr;  // the picture that pulses
    eng::Text* progressText = nullptr;
    eng::Image* progressFill = nullptr;
    eng::GameObject* completePart = nullptr;
    eng::GameObject* incompletePart = nullptr;
  };
  static ChestCard BuildChestCard(eng::Scene& scene, eng::Transform& parent, std::string_view name, bool star,
                                  glm::vec2 position);
  void ShowChest(ChestCard& card, bool ready, bool& pulsing);

  eng::Text* _level = nullptr;
  eng::Text* _coins = nullptr;
  eng::RectTransform* _coinIcon = nullptr;
  eng::Image* _settingIcon = nullptr;
  eng::GameObject* _trButton = nullptr;
  CoinPart* _flyer = nullptr;
  ChestCard _levelChest, _starChest;
  bool _levelPulse = false, _starPulse = false;
};

}  // namespace tt
