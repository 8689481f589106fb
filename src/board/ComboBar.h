#pragma once
// ComboBar: rewards quick successive matches. Each match (from level index 2 on) raises the
// count shown as "X{0} COMBO", fills the bar and lets it drain over a window that shrinks as
// the combo grows (9 s at count 1 down to 2.5 s from count 10); a bar that runs empty before
// the next match drops the count back to 1. The in-level screen reads ComboIndex() to decide
// how many stars a match is worth.
//
//   ComboBar::I()->IncreaseCombo();       // board, after a match that leaves objects
//   ComboBar::PauseComboBar();            // time up, tray full, pause, ads
//   ComboBar::ResumeComboBarWithDelay();  // continue: the drain runs on 3 s later
//
// Tweens carry the ids "ComboBar" (drain, text pop) and "ComboBarDelay" (the delayed resume),
// so the static pause and resume calls need no instance. The drain runs in game time.
#include "engine/core/Singleton.h"

namespace eng {
class CanvasGroup;
class Image;
class Text;
}  // namespace eng

namespace tt {

class ComboBar : public eng::MonoSingleton<ComboBar> {
 public:
  static constexpr const char* ComboBarTweenID = "ComboBar";
  static constexpr const char* ComboBarDelayTweenID = "ComboBarDelay";
  static constexpr const char* kTextPrefix = "X";  // "X{0} COMBO"
  static constexpr const char* kTextSuffix = " COMBO";
  static constexpr float kPopScale = 1.3f;
  static constexpr float kPopTime = 0.1f;
  static constexpr float kResumeDelay = 3.f;
  static constexpr float kWindDownDelay = 0.3f;
  static constexpr float kWindDownTime = 0.3f;
  static constexpr float kShowDelay = 0.5f, kShowTime = 0.3f, kHideTime = 0.1f;

  // ---- scene data
  eng::CanvasGroup* _canvasGroup = nullptr;
  eng::Image* ComboBackground = nullptr;  // filled image: the time left for the next match
  eng::Text* ComboText = nullptr;

  void IncreaseCombo();
  void OnLevelComplete();
  void ResetCombo();
  static void PauseComboBar();
  static void ResumeCombo();
  static void ResumeComboBarWithDelay();
  void ForceResumeCombo();
  void Show();
  void Hide();

  int ComboIndex() const { return comboIndex; }
  eng::CanvasGroup* CanvasGroup() const { return _canvasGroup; }
  // Drain window for a combo count: 9, 8, 7, 6, 5, 4.5, 4, 3.5, 3 s for 1 to 9, else 2.5 s.
  static float GetComboDuration(int combo);

 protected:
  void Start() override;

 private:
  void SetText(int count);
  void Drain(float duration, float delay);

  int comboIndex = 1;
};

}  // namespace tt
