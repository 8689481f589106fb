/*
 * Adds its own feedback to Button: pointer down or enter plays sound and haptic, tints and
 * bounces, and up or exit fades and scales back. Start records the child graphics with their
 * resting and hover tints, between which TintIn and TintOut fade. Update watches for a change of
 * interactability and can darken the button while it is disabled. Pointer up also reports the
 * press through hooks shared by all buttons.
 */
#include "widgets/CustomBaseButton.h"

#include "audio/AudioSystem.h"
#include "audio/SoundNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "widgets/TintFade.h"
#include "widgets/VibrateManager.h"

namespace tt {
namespace {

CustomBaseButton::Hooks& HookState() {
  static CustomBaseButton::Hooks h;
  return h;
}
const bool registered = eng::StaticState::Register([] { HookState() = {}; });

// Distinct per button, so a bounce is killed without touching other tweens on the object.
int64_t NextScaleId() {
  static int64_t next = int64_t{1} << 40;
  return ++next;
}

}  // namespace

CustomBaseButton::Hooks& CustomBaseButton::Events() {
  (void)registered;
  return HookState();
}

CustomBaseButton::CustomBaseButton() : _scaleId(NextScaleId()) {
  colorTint = false;     // this button tints by its own rules
  pressedScale = 1.f;    // and bounces by its own tween
}

void CustomBaseButton::Start() {
  _started = true;
  if (enableColorTint) {
    const eng::Graphic* own = GetComponent<eng::Graphic>();
    for (eng::Graphic* g : gameObject().GetComponentsInChildren<eng::Graphic>(true)) {
      // The button's own graphic stays out of the lists; the tint methods fade targetGraphic with
      // hoverColor and releaseColor instead.
      if (g == own) continue;
      // The three lists run in parallel, index for index. A destroyed child leaves an empty
      // reference in place, so the others keep their colours.
      _tintables.emplace_back(g);
      _initColors.push_back(g->tint);
      _hoverColors.push_back({glm::vec3(g->tint) * kChildHoverFactor, g->tint.a});
    }
  }
  if (buttonName.empty()) eng::Log::Warning(std::string(kEmptyNameWarning) + gameObject().name());
  if (!customScaleSize) initScaleSize = 1.f;
  _wasInteractable = IsInteractable();
  if (!_wasInteractable && darkOnDisableInteract) TintIn();
}

void CustomBaseButton::Update() {
  Button::Update();
  // Until Start has run, the child colours and _wasInteractable are not yet recorded, so there is
  // nothing to compare or fade.
  if (!_started) return;
  const bool now = IsInteractable();
  if (now == _wasInteractable) return;
  // Stored before the flag is checked, so switching darkOnDisableInteract on later does not replay
  // an old change.
  _wasInteractable = now;
  if (!darkOnDisableInteract) return;
  if (now) TintOut();
  else TintIn();
}

void CustomBaseButton::OnPointerDown(const eng::PointerEvent& e) {
  Button::OnPointerDown(e);
  Press();
}

void CustomBaseButton::OnPointerUp(const eng::PointerEvent& e) {
  Button::OnPointerUp(e);
  Release();
  LogPressEvent();
}

void CustomBaseButton::OnPointerEnter(const eng::PointerEvent& e) {
  Button::OnPointerEnter(e);
  // Does not ask whether the pointer is held, so entering alone gives the full press feedback.
  Press();
}

void CustomBaseButton::OnPointerExit(const eng::PointerEvent& e) {
  Button::OnPointerExit(e);
  Release();
}

void CustomBaseButton::Press() {
  if (!IsInteractable()) {
    if (enableSoundDisable) AudioSystem::playEffect(SoundNames::kButtonDisabled, kDisabledVolume);
    return;
  }
  if (enableSound) AudioSystem::playEffect(SoundNames::kButton, 1.f);
  if (vibrate) VibrateManager::Haptic(HapticKind::Light);
  TintIn();
  // With customScaleSize, an initScaleSize of 2 and a scaleOnHover of 0.9 go to 1.8, and Release
  // returns to 2; without it the target is 0.9 and the way back is 1.
  ScaleTo(customScaleSize ? initScaleSize * scaleOnHover : scaleOnHover);
}

void CustomBaseButton::Release() {
  // A disabled button skips this, or the release would fade away the darkening that Update gave
  // it.
  if (!IsInteractable()) return;
  TintOut();
  ScaleTo(customScaleSize ? initScaleSize : 1.f);
}

void CustomBaseButton::TintIn() {
  if (eng::Graphic* g = targetGraphic()) TintFade::To(*g, hoverColor, fadeDuration);
  for (size_t i = 0; i < _tintables.size(); ++i)
    if (eng::Graphic* g = _tintables[i].get()) TintFade::To(*g, _hoverColors[i], fadeDuration);
}

void CustomBaseButton::TintOut() {
  if (eng::Graphic* g = targetGraphic()) TintFade::To(*g, releaseColor, fadeDuration);
  for (size_t i = 0; i < _tintables.size(); ++i)
    if (eng::Graphic* g = _tintables[i].get()) TintFade::To(*g, _initColors[i], fadeDuration);
}

void CustomBaseButton::ScaleTo(float scale) {
  if (!enableBounce) return;
  eng::Tweens::Kill(_scaleId);
  // Unscaled time lets the bounce finish while the game's time scale is zero; the id lets the next
  // call find it.
  eng::Tweens::Scale(transform(), scale, fadeDuration).SetUnscaled().SetId(_scaleId);
}

void CustomBaseButton::LogPressEvent() const {
  const Hooks& hooks = Events();
  // A missing IsReady hook counts as ready, while a missing LogEvent or an empty name drops the
  // report.
  if (buttonName.empty() || !hooks.LogEvent || (hooks.IsReady && !hooks.IsReady())) return;
  eng::Log::Info(std::string("Event: ") + kButtonNameParameter + buttonName);
  hooks.LogEvent(kPressButtonEvent, kButtonNameParameter, buttonName);
}

}  // namespace tt
