#pragma once
// LevelScreens: what the level controller, its clock and its tutorial ask of the screens
// above them, without including them. The screens layer fills the hooks when the game scene
// is assembled (StateManager::LinkLevelScreens); each hook looks its screen up when it runs,
// so a scene without screens (the sandbox, a board test) simply gets nothing.
//
//   tt::LevelScreens::OpenPopup(ScreenNames::TimeUp);        // a popup by its name
//   tt::LevelScreens::SetShield(true);                       // the screens' input shield
//   if (tt::InLevelScreen* s = tt::LevelScreens::Level()) s->OnStartNewLevel();
//
// InLevelScreen is the in-level screen as the board sees it: the parts it reads (the level
// camera, the booster buttons and their row, the booster row's place in the world, the
// level's star count) and the calls it makes.
#include <functional>
#include <string_view>

#include <glm/glm.hpp>

namespace eng {
class Camera;
class GameObject;
class RectTransform;
}  // namespace eng

namespace tt {

class BoosterButton;

class InLevelScreen {
 public:
  // ---- scene data the board reads
  eng::Camera* CameraMain = nullptr;
  BoosterButton* ButtonHint = nullptr;
  BoosterButton* ButtonFreeze = nullptr;
  eng::RectTransform* BoosterRow = nullptr;
  glm::vec3 worldTransformBooster{0.f, 0.f, -5.6f};

  // ---- runtime
  int StarCount = 0;

  // The screen's own object (the tutorial's layers sit under it).
  virtual eng::GameObject& ScreenObject() = 0;
  virtual void UpdateBoosterUI() = 0;
  virtual void UpdateStarQuanlityText() = 0;
  virtual void OnStartNewLevel() = 0;
  virtual void OnMatch(glm::vec3 pos, int combo) = 0;
  virtual void AddStarOnClear() = 0;
  virtual void OnUsePreboosterTime() = 0;

 protected:
  ~InLevelScreen() = default;
};

class LevelScreens {
 public:
  struct Hooks {
    std::function<bool()> present;  // a screen machine to open popups on
    std::function<void(std::string_view name)> openPopup;
    std::function<void(bool on)> setShield;
    // Opens the ad-break popup, which runs afterAd once its interstitial is over; false when
    // there is no screen to open it on.
    std::function<bool(std::function<void()> afterAd)> openAdBreak;
    std::function<InLevelScreen*()> level;
  };
  static Hooks& Get();

  // Whether popups can open (what decides the next one may be worked out only then).
  static bool Present();
  static void OpenPopup(std::string_view name);
  static void SetShield(bool on);
  static bool OpenAdBreak(std::function<void()> afterAd);
  // The scene's in-level screen, or null.
  static InLevelScreen* Level();
};

}  // namespace tt
