#pragma once
// BoosterButton: the state of an in-level booster button: locked below its required level
// number (a lock and "Lv{0}"), unlocked with the stock on its count badge, or out of stock
// (a plus sign instead of the count; a press then opens the booster shop). The screen that
// owns the button decides what a press does; this only shows the state.
//
//   auto& b = go.AddComponent<HintBoosterButton>();
//   b._button = &button; b._lockPart = lock; b._unlockPart = face; ... b._levelRequired = 5;
//   b.UpdateState();        // after a booster was used, and when the clock starts or thaws
//
// Derived buttons say which stock they show (GetBoosterCount).
#include "engine/core/Component.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

namespace tt {

enum class BoosterUIState { Locked = 0, Unlocked = 1, OutOfStock = 2 };

class BoosterButton : public eng::Component {
 public:
  static constexpr const char* kLevelPrefix = "Lv";  // "Lv{0}"

  // ---- scene data
  eng::Button* _button = nullptr;
  eng::GameObject* _lockPart = nullptr;
  eng::GameObject* _unlockPart = nullptr;
  eng::GameObject* _outOfStockPart = nullptr;
  eng::GameObject* _counter = nullptr;
  eng::GameObject* _overlay = nullptr;
  eng::Text* _textLevelRequired = nullptr;
  eng::Text* _textCount = nullptr;
  int _levelRequired = 1;  // first level number (from 1) with the booster

  bool Interactable() const;
  void SetInteractable(bool value);
  BoosterUIState state() const { return _state; }

  virtual void SetLevelRequired();
  virtual int GetBoosterCount() { return 0; }
  virtual void UpdateState();
  virtual void UpdateBoosterCount();
  void UpdateUI(BoosterUIState state);

 protected:
  void Start() override;

 private:
  BoosterUIState _state = BoosterUIState::Locked;
};

}  // namespace tt
