#pragma once
// StateGame: the in-level screen, the state named "Game". It frames the 3D board with the
// level number ("Lv. {0}"), the star counter, the clock bar, the combo bar, the pause button
// and the round Hint and Freeze booster buttons with their count badges; its full-screen
// input surface hands presses the buttons did not take to the level controller. It counts the
// level's stars (StarCount) and flies every star in along a quadratic Bezier curve.
//
//   StateGame& game = StateGame::Build(scene);     // the screen object "Game" and its layout
//   StateGame::I()->OnStartNewLevel();             // level start / restore: stars to 0
//   StateGame::I()->OnMatch(worldPos, 0);          // stars for a match
//
// Everything sits inside a safe-area panel ("Game/SafeArea"), so a notch pushes the top bar
// down and the board's walls and collected row follow it (WallManager reads the panel).
// Buttons by path: "Game/SafeArea/TRButton/Pause", "Game/SafeArea/Boosters/Hint",
// "Game/SafeArea/Boosters/Freeze".
#include <vector>

#include <glm/glm.hpp>

#include "common/PanelSlide.h"
#include "common/SharedTypes.h"
#include "board/LevelScreens.h"
#include "screens/GameState.h"

namespace eng {
class Button;
class Camera;
class CanvasGroup;
class Image;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace eng

namespace tt {

class BoosterButton;
class ComboBar;
class ClockController;
class SafeAreaPanel;

class StateGame : public GameState, public InLevelScreen {
 public:
  static constexpr const char* kLevelPrefix = "Lv. ";  // "Lv. {0}"
  static constexpr int kFreezeFromLevelIndex = 9;
  static constexpr int kComboFromLevelIndex = 2;
  static constexpr float kHintLockout = 0.5f;
  static constexpr float kSlideTime = 1.f;
  static constexpr float kBoosterFadeDelay = 0.5f, kBoosterFadeIn = 0.3f, kBoosterFadeOut = 0.1f;
  static constexpr float kPauseFade = 0.3f;
  static constexpr int kHintLevelRequired = 5;
  static constexpr int kFreezeLevelRequired = 10;
  static constexpr const char* kClearStarSound = "Counter_one_shot";
  static constexpr const char* kExtraTimeSound = "blaster";

  // ---- scene data (the camera, the booster buttons and row, the booster row's place in the
  // world and the star count are InLevelScreen's: the board reads them)
  eng::Text* StarQuanlity = nullptr;
  eng::RectTransform* RtPanelStar = nullptr;
  eng::RectTransform* RtPanelLevel = nullptr;
  eng::Text* TextLevel = nullptr;
  eng::RectTransform* TransformTimeProgress = nullptr;
  eng::RectTransform* Clock = nullptr;
  eng::RectTransform* TRButton = nullptr;
  eng::Button* ButtonPause = nullptr;
  eng::Image* ImagePause = nullptr;
  eng::CanvasGroup* BoosterCanvasGroup = nullptr;
  eng::RectTransform* ComboRow = nullptr;
  glm::vec3 worldTransformComboBar{0.f, 0.f, 7.4f};
  eng::RectTransform* RectTo = nullptr;
  eng::RectTransform* RectStart01 = nullptr;
  eng::RectTransform* RectStart = nullptr;
  eng::RectTransform* PreboosterTimeImage = nullptr;
  eng::RectTransform* MagicPos = nullptr;
  SafeAreaPanel* safeArea = nullptr;

  // ---- runtime
  bool isPreventFastHint = false;

  // The scene's in-level screen, or null.
  static StateGame* I();
  // Builds the screen object "Game" with its layout, and the clock and combo managers' parts.
  static StateGame& Build(eng::Scene& scene, ClockController& clock, ComboBar& combo);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void GoBack() override {}
  void OnKeyBack() override;
  void ShowTopRightFunctionButton() override;
  void HideTopRightFunctionButton() override;

  void UpdateLevelText();
  eng::GameObject& ScreenObject() override { return gameObject(); }
  void UpdateBoosterUI() override;
  void UpdateTextLevelAndBoosterUI();
  void ShowTimeProgress();
  void UpdateStarQuanlityText() override;
  void OnStartNewLevel() override;
  void OnMatch(glm::vec3 pos, int combo) override;
  void AddStarOnClear() override;
  void OnUsePreboosterTime() override;
  void OnPauseClicked();
  void OnHintClicked();
  void OnFreezeTimeClicked();
  void OnHintChange() { UpdateBoosterUI(); }
  void OnFreezeChange() { UpdateBoosterUI(); }
  static glm::vec3 CalculateQuadraticBezierPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2);
  // The booster the booster shop was last opened for.
  static BoosterType& ShopBooster();
  // Stars still flying.
  int starsInFlight() const { return static_cast<int>(_flights.size()); }

 protected:
  void Start() override;
  void Update() override;

 private:
  enum class Path { Long, Short, Clear };
  struct Flight {
    eng::RectTransform* star = nullptr;
    Path path = Path::Long;
    float wait = 0.f;  // seconds before the curve starts
    float elapsed = 0.f;
    float duration = 1.f;
    glm::vec3 p0{0.f}, p1{0.f}, p2{0.f};
    glm::vec3 fan{0.f};  // this star's own turn of the bend, so a burst spreads out
  };
  void SetUp();
  glm::vec3 ToCanvas(glm::vec3 world) const;
  glm::vec3 CanvasPoint(const eng::RectTransform* rt) const;
  eng::RectTransform* TakeStar();
  eng::RectTransform* AddStarToPool();
  // `nth`: the star's place in its burst (a match's stars, the clock's drain), 0 for the first.
  void LaunchStar(Path path, glm::vec3 from, int nth = 0);
  void Land(Flight& f);
  bool MatchEffectPlaying() const;
  void OpenBoosterShop(BoosterType type);

  bool _setUp = false;
  PanelSlide::AnchorRect _starAnchors, _levelAnchors, _clockAnchors, _trAnchors;
  std::vector<Flight> _flights;
  int _clearStars = 0;  // the clock drain's stars so far, each fanned out from the last
  std::vector<eng::RectTransform*> _starPool;
  eng::RectTransform* _starLayer = nullptr;
};

}  // namespace tt
