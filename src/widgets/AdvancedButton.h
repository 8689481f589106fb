#pragma once
// AdvancedButton: a raised-shape button's feedback (see PressableGraphic) that can also tween
// its graphic's scale — to scaleTo over 0.1 s on the press, back to initScale on the
// release — and that follows the finger: sliding off while held releases the face, sliding
// back on presses it again (sound and vibration included).
//
//   auto& b = go.AddComponent<tt::AdvancedButton>();
//   b.graphic = &face;  b.isScalable = true;  b.scaleTo = 0.95f;
#include "widgets/PressableGraphic.h"

namespace tt {

class AdvancedButton : public PressableGraphic {
 public:
  bool isScalable = false;
  float initScale = 1.f;
  float scaleTo = 1.f;

  void OnPointerEnter(const eng::PointerEvent&) override;
  void OnPointerExit(const eng::PointerEvent&) override;

 protected:
  void ScaleIn() override;
  void ScaleOut() override;

 private:
  void ScaleGraphic(float scale);
};

}  // namespace tt
