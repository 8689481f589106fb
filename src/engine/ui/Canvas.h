#pragma once
// Canvas: the screen-space UI of a scene (a scene service). Every active RectTransform tree
// is laid out each frame against a 1080 x 1920 reference canvas scaled to the window, inside
// the device's safe area; the pointer is hit-tested against it before game code runs, and
// the UI gets first refusal: a press that lands on a raycast target is taken
// (eng::Input::PointerOverUi() is true for that whole gesture), except on an InputSurface,
// which forwards it to the board instead.
//
//   eng::Canvas& canvas = scene.Service<eng::Canvas>();
//   eng::Canvas::SetSafeAreaTopInset(88);          // a phone notch, window pixels
//   canvas.Press("Home/Play");                     // tests: tap through the real hit test
//
// Canvas space: origin at the screen's bottom-left, y up, canvas units = pixels / scale.
// Draw order: roots by sortingOrder, each tree depth first (parents under children, later
// siblings on top). Hit testing walks the same order backwards.
// Not here: drawing (UiRenderer, which reads drawOrder() and BuildDrawList()), masks,
// keyboard navigation, multi-touch.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneService.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"

namespace eng {

class RectTransform;
class UiDrawList;

class Canvas final : public SceneService {
 public:
  static constexpr glm::vec2 kReferenceSize{1080.f, 1920.f};
  enum class ScaleMode {
    Expand,              // scale = min(w / 1080, h / 1920): the reference always fits
    MatchWidthOrHeight,  // log-blend of the width and height ratios by matchWidthOrHeight
  };

  int order() const override { return 100; }

  // ---- device safe area (process-wide, window pixels; reset between tests)
  static void SetSafeAreaTopInset(float pixels);
  static void SetSafeAreaInsets(float left, float top, float right, float bottom);

  // ---- scaling
  void SetScaleMode(ScaleMode mode, float matchWidthOrHeight = 0.f);
  // Pixels per canvas unit for the current screen size (eng::Input::ScreenSize()).
  float scaleFactor() const;
  // The Expand mode's scale for a screen of `screen` pixels.
  static float ExpandScale(glm::ivec2 screen);
  // Canvas size in canvas units (screen / scale).
  glm::vec2 size() const;
  // The safe area in canvas coordinates.
  Rect safeArea() const;
  glm::vec2 ScreenToCanvas(glm::vec2 screenPixels) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;

  // ---- layout and hit testing
  // Lays everything out now (the frame's Layout stage does it anyway); for code that reads
  // rects right after building or changing them.
  void ForceLayout();
  // The topmost raycast target at a canvas point, honouring canvas groups; null if none.
  RectTransform* Raycast(glm::vec2 canvasPoint) const;
  // Active elements in draw order at the last layout.
  const std::vector<RectTransform*>& drawOrder() const { return drawOrder_; }
  // Quads of every visible graphic, in draw order.
  void BuildDrawList(UiDrawList& out) const;

  // ---- pressing from tests and scripts: feeds a real pointer press and release at the
  // element's centre through eng::Input, running one frame after each (needs a running
  // eng::App, and must not be called from inside a frame). True when the element or one of
  // its children is what the press hit (false when something covers it).
  bool Press(std::string_view path);
  bool Click(GameObject& go);

  // The object the current press went to (null between gestures).
  GameObject* pressTarget() const { return gesture_.target.get(); }

  // RectTransform bookkeeping.
  void Register(RectTransform& rt);
  void Unregister(RectTransform& rt);

  void PollInput() override;
  void Layout() override;
  void Shutdown() override;

 private:
  void LayoutAll();
  void Flatten(RectTransform& rt, float alpha, bool interactable, bool blocks);
  GameObject* HandlerTarget(RectTransform* hit) const;
  template <class Fn>
  void Send(GameObject& target, Fn&& fn) const;

  struct Gesture {
    bool active = false;
    bool ui = false;      // taken by the UI (not an input surface)
    bool inside = false;  // pointer over the target
    WeakRef<GameObject> target;
  };

  std::vector<RectTransform*> all_;
  RectTransform* ParentRect(RectTransform& rt);
  std::vector<RectTransform*> roots_;
  std::vector<RectTransform*> drawOrder_;
  uint64_t nextSerial_ = 1;
  // Bumped whenever a rect transform joins or leaves the registry: a rect transform is added
  // to an object only with its Awake (which registers it) and leaves it only through its
  // destruction (which unregisters it), so between bumps an object's first rect stays.
  uint64_t registryRevision_ = 1;
  ScaleMode scaleMode_ = ScaleMode::Expand;
  float match_ = 0.f;
  Gesture gesture_;
};

}  // namespace eng
