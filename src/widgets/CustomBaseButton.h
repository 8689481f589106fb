#pragma once
// CustomBaseButton: the game's standard button — the engine's button plus press feedback:
// the press sound ("Button2"), a light vibration, a tint of the button and its child
// graphics, a bounce of its scale, and the analytics event "press_button" with the
// button's name on release. A press on a button that is not interactable plays the refusal
// sound ("cat-ngao", volume 0.5) and nothing else.
//
//   auto& b = go.AddComponent<tt::CustomBaseButton>();    // on an object with a RectTransform and Image
//   b.buttonName = "home_play";                           // names the analytics event
//   b.onClick.AddListener([] { ... });
//
// Configured fields are read when the button starts (the frame after it is made), so set
// them right after AddComponent. The tint goes through Graphic::tint (hoverColor on the
// button's image, its colour × 0.6 on each child graphic) and the bounce through the
// object's scale, both over fadeDuration in unscaled time; the engine button's own tint and
// scale feedback are off. The analytics event waits for the analytics layer: it goes to
// Events().LogEvent, sent only while Events().IsReady says the service is up (an unset
// hook is skipped). Sound obeys the sound setting, vibration the vibration setting.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/TweenId.h"
#include "engine/ui/Button.h"

namespace tt {

class CustomBaseButton : public eng::Button {
 public:
  static constexpr const char* kPressButtonEvent = "press_button";
  static constexpr const char* kButtonNameParameter = "button_name_";
  static constexpr const char* kEmptyNameWarning = "empty-name";
  static constexpr float kDisabledVolume = 0.5f;
  static constexpr float kChildHoverFactor = 0.6f;

  // Class-wide analytics hook, filled by the analytics layer at start-up.
  struct Hooks {
    std::function<bool()> IsReady;  // unset: the service counts as up
    std::function<void(std::string_view eventName, std::string_view parameter, std::string_view value)> LogEvent;
  };
  static Hooks& Events();

  bool enableColorTint = false;
  bool enableSound = true;
  bool enableSoundDisable = true;
  bool enableBounce = true;
  bool customScaleSize = false;
  float initScaleSize = 1.f;
  float scaleOnHover = 0.92f;
  bool vibrate = true;
  glm::vec4 hoverColor{1.f};
  glm::vec4 releaseColor{1.f};
  std::string buttonName;
  bool darkOnDisableInteract = true;

  CustomBaseButton();

  void OnPointerDown(const eng::PointerEvent& e) override;
  void OnPointerUp(const eng::PointerEvent& e) override;
  void OnPointerEnter(const eng::PointerEvent& e) override;
  void OnPointerExit(const eng::PointerEvent& e) override;

  // The tintable child graphics collected at start (enableColorTint).
  size_t tintableCount() const { return _tintables.size(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Press();
  void Release();
  void TintIn();
  void TintOut();
  void ScaleTo(float scale);
  void LogPressEvent() const;

  std::vector<eng::WeakRef<eng::Graphic>> _tintables;
  std::vector<glm::vec4> _initColors, _hoverColors;
  bool _started = false;
  bool _wasInteractable = true;
  eng::TweenId _scaleId;
};

}  // namespace tt
