/*
 * Uses the bar's drain tween as the combo timer: when the fill reaches zero, its completion calls
 * ResetCombo. IncreaseCombo replaces the running drain with a fresh one, and pausing or resuming
 * the combo is just pausing or playing that tween. Text pop, refill and drain share one id, so a
 * kill, pause or play reaches them together, while the delayed resume has its own id and can be
 * cancelled separately.
 */
#include "board/ComboBar.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Strings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace tt {

// The count starts at 1 and is raised before the lookup, so the first match gets the 8 s window of
// count 2. Values outside 1 to 9 get 2.5 s.
float ComboBar::GetComboDuration(int combo) {
  static constexpr std::array<float, 9> kWindows = {9.f, 8.f, 7.f, 6.f, 5.f, 4.5f, 4.f, 3.5f, 3.f};
  if (combo >= 1 && combo <= 9) return kWindows[static_cast<size_t>(combo - 1)];
  return 2.5f;
}

void ComboBar::Start() {
  if (_canvasGroup) _canvasGroup->alpha = 0.f;
}

void ComboBar::SetText(int count) {
  if (ComboText) ComboText->SetText(eng::Concat(kTextPrefix, count, kTextSuffix));
}

void ComboBar::Drain(float duration, float delay) {
  // Without a bar image there is no timer, and the count then stays until something else resets
  // it.
  if (!ComboBackground) return;
  eng::UiTweens::FillAmount(*ComboBackground, 0.f, duration)
      .SetDelay(delay)
      .SetEase(eng::Ease::Linear)
      .SetId(ComboBarTweenID)
      .OnComplete([self = eng::WeakRef<ComboBar>(this)] {
        if (ComboBar* c = self.get()) c->ResetCombo();
      });
}

void ComboBar::IncreaseCombo() {
  ++comboIndex;
  SetText(comboIndex);
  // The old drain must go before a new one starts, or its completion would reset the count in the
  // middle of the new window.
  eng::Tweens::Kill(eng::TweenId(ComboBarTweenID));
  eng::Tweens::Kill(eng::TweenId(ComboBarDelayTweenID));
  if (ComboText) {
    ComboText->transform().SetLocalScale(glm::vec3(kPopScale));
    eng::Tweens::Scale(ComboText->transform(), 1.f, kPopTime).SetId(ComboBarTweenID);
  }
  if (ComboBackground) eng::UiTweens::FillAmount(*ComboBackground, 1.f, kPopTime).SetId(ComboBarTweenID);
  // The delay equals the refill time, so the drain begins from a full bar.
  Drain(GetComboDuration(comboIndex), kPopTime);
}

void ComboBar::ResetCombo() {
  eng::Tweens::Kill(eng::TweenId(ComboBarTweenID));
  if (ComboBackground) ComboBackground->fillAmount = 0.f;
  comboIndex = 1;
  SetText(comboIndex);
}

void ComboBar::PauseComboBar() { eng::Tweens::Pause(eng::TweenId(ComboBarTweenID)); }

void ComboBar::ResumeCombo() {
  // Cancels a pending delayed resume, which could otherwise undo a pause made after this call.
  eng::Tweens::Kill(eng::TweenId(ComboBarDelayTweenID));
  eng::Tweens::Play(eng::TweenId(ComboBarTweenID));
}

void ComboBar::ResumeComboBarWithDelay() {
  eng::Tweens::DelayedCall(kResumeDelay, [] { eng::Tweens::Play(eng::TweenId(ComboBarTweenID)); }, true,
                           eng::TweenId(ComboBarDelayTweenID));
}

void ComboBar::ForceResumeCombo() {
  eng::Tweens::Kill(eng::TweenId(ComboBarTweenID));
  eng::Tweens::Kill(eng::TweenId(ComboBarDelayTweenID));
  if (ComboText) ComboText->transform().SetLocalScale(glm::vec3(1.f));
  // Rebuilds the drain from the fill that is left and keeps its speed: half a bar at count 3 gets
  // 0.5 × 7 = 3.5 s.
  const float fill = ComboBackground ? ComboBackground->fillAmount : 0.f;
  Drain(fill * GetComboDuration(comboIndex), kPopTime);
}

void ComboBar::OnLevelComplete() {
  // The drain is killed because its completion would put comboIndex back to 1; the wind-down
  // tweens below carry no such callback.
  eng::Tweens::Kill(eng::TweenId(ComboBarTweenID));
  eng::Tweens::Kill(eng::TweenId(ComboBarDelayTweenID));
  if (ComboBackground)
    eng::UiTweens::FillAmount(*ComboBackground, 0.f, kWindDownTime)
        .SetDelay(kWindDownDelay)
        .SetEase(eng::Ease::Linear)
        .SetId(ComboBarTweenID);
  // The text counts down through every whole number; the count itself stays for the stars.
  const float from = static_cast<float>(comboIndex);
  eng::Tweens::Float(from, 1.f, kWindDownTime, [self = eng::WeakRef<ComboBar>(this)](float v) {
    if (ComboBar* c = self.get()) c->SetText(static_cast<int>(std::lround(v)));
  }).SetTarget(*this).SetDelay(kWindDownDelay).SetEase(eng::Ease::Linear).SetId(ComboBarTweenID);
}

void ComboBar::Show() {
  if (!_canvasGroup) return;
  // Stops the opposite fade too, so a Hide during Show's 0.5 s delay is not undone when that delay
  // runs out.
  eng::Tweens::Kill(_canvasGroup->gameObject());
  eng::UiTweens::Fade(*_canvasGroup, 1.f, kShowTime).SetDelay(kShowDelay);
}

void ComboBar::Hide() {
  if (!_canvasGroup) return;
  eng::Tweens::Kill(_canvasGroup->gameObject());
  eng::UiTweens::Fade(*_canvasGroup, 0.f, kHideTime);
}

}  // namespace tt
