#pragma once
// GameState: the base of every screen. A screen is a root UI object named after the screen
// ("Home", "Game", "TimeUp", ...) carrying a GameState; its canvas (the object's active flag)
// is on exactly while the screen is visible. The base gives it the standard enter and exit
// animation of its panel (scale 0.9 to 1 in, 1 to 0.9 out, then the canvas goes off), a
// back-key hook and the saved anchors of its panel.
//
//   auto& s = go.AddComponent<MyPopup>();
//   s.moveablePanel = &panelRect;  s.background = &dim;  s.durationIn = 0.3f;
//   // the StateManager calls Init once, then OnEnter / OnExit around every showing
//
// Screens are driven only by the StateManager; they never enable their own canvas. The
// extra hooks below the four transitions let the manager refresh the function buttons and
// coin counters of the screens that have them (a no-op elsewhere).
#include <functional>
#include <string>
#include <vector>

#include "common/Constant.h"
#include "common/PanelSlide.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
class RectTransform;
class GameObject;
}  // namespace eng

namespace tt {

class GameState : public eng::Component {
 public:
  static constexpr float kPanelScaleOut = 0.9f;
  static constexpr float kBackdropAlpha = 0.98f;
  static constexpr float kGoBackDuration = 0.3f;

  // ---- scene data
  eng::RectTransform* moveablePanel = nullptr;
  eng::Image* background = nullptr;
  float durationIn = Constant::DEFAULT_UI_ANIMATION_DURATION;
  float durationOut = Constant::DEFAULT_UI_ANIMATION_DURATION;
  std::vector<std::function<void()>> onInit, onEnter, onExit;

  // Takes the canvas, saves the panel's anchors, runs onInit.
  void Init();
  virtual void OnEnter(bool isAnim);
  virtual void OnExit(bool isAnim);
  virtual void GoBack();
  virtual void OnKeyBack() {}

  // Screens with a top-right function button or a coin counter override these.
  virtual void ShowTopRightFunctionButton() {}
  virtual void HideTopRightFunctionButton() {}
  virtual void UpdateCoinText() {}

  // While a popup's entry animation runs it takes no presses: a tap meant for the board, or
  // for the screen below, must not land on a button that is just arriving. A transparent
  // guard over the whole screen, on top of its children, takes them meanwhile (whatever
  // the shared input shield does). The state machine raises it for every popup it opens.
  void SetEntering(bool entering);
  bool entering() const;

  // The screen's drawing surface: visible exactly while enabled.
  eng::GameObject* Canvas() const { return _canvas; }
  bool CanvasEnabled() const;
  void SetCanvasEnabled(bool enabled);
  const std::string& Name() const;
  const PanelSlide::AnchorRect& savedPanelAnchors() const { return _panelAnchors; }

 private:
  eng::GameObject* _canvas = nullptr;
  eng::WeakRef<eng::GameObject> _entryGuard;
  PanelSlide::AnchorRect _panelAnchors;
  float _backdropAlpha = 1.f;  // the backdrop's own alpha; entering shows it at 0.98 of that
};

}  // namespace tt
