#pragma once
// CanvasGroup: fades and gates a whole UI subtree. Its values combine with the groups above
// it (alphas multiply, the flags AND) unless ignoreParentGroups.
//
//   interactable false      buttons below ignore presses, but presses are still caught here
//   blocksRaycasts false    the subtree is invisible to hit testing: presses fall through
//   alpha 0                 drawn invisible, still catches presses (as in the usual engines:
//                           hide with blocksRaycasts false or by deactivating)
#include "engine/core/Component.h"

namespace eng {

class RectTransform;

class CanvasGroup final : public Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Alpha and touchability together, as screens fade a panel in or out.
  void SetVisible(bool visible) {
    alpha = visible ? 1.f : 0.f;
    interactable = blocksRaycasts = visible;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RectTransform* rect_ = nullptr;
};

}  // namespace eng
