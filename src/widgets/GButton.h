#pragma once
// GButton: a raised-shape button's feedback (see PressableGraphic) whose graphic can snap to
// 0.9 of its size while pressed (isScale), and that answers a press while not interactable
// with the decline sound ("ui_decline").
//
//   auto& b = go.AddComponent<tt::GButton>();
//   b.graphic = &face;  b.isScale = true;
#include "widgets/PressableGraphic.h"

namespace tt {

class GButton : public PressableGraphic {
 public:
  static constexpr float kPressedScale = 0.9f;
  bool isScale = false;

 protected:
  void ScaleIn() override;
  void ScaleOut() override;
  void OnRefusedPress() override;
};

}  // namespace tt
