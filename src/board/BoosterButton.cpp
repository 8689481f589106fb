/*
 * Turns the player's level and the booster stock into what the button shows and whether it reacts.
 * Start writes the level label once, then UpdateState picks a state and passes it to UpdateUI,
 * which stores it and switches the parts to match. Scene references left null are skipped.
 */
#include "board/BoosterButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/GameData.h"

namespace tt {
namespace {

void Show(eng::GameObject* part, bool on) {
  if (part) part->SetActive(on);
}

}  // namespace

void BoosterButton::Start() {
  SetLevelRequired();
  UpdateState();
}

bool BoosterButton::Interactable() const { return _button && _button->interactable; }

void BoosterButton::SetInteractable(bool value) {
  if (_button) _button->interactable = value;
}

void BoosterButton::SetLevelRequired() {
  if (_textLevelRequired) _textLevelRequired->SetText(kLevelPrefix + std::to_string(_levelRequired));
}

void BoosterButton::UpdateState() {
  // The stored level is one below the level number. With _levelRequired 5, a stored 3 gives 4 and
  // stays locked, while 4 gives 5 and the stock decides.
  if (GameData::GetCurrentLevel() + 1 < _levelRequired)
    UpdateUI(BoosterUIState::Locked);
  else
    UpdateUI(GetBoosterCount() <= 0 ? BoosterUIState::OutOfStock : BoosterUIState::Unlocked);
}

void BoosterButton::UpdateBoosterCount() {
  if (_textCount) _textCount->SetText(std::to_string(GetBoosterCount()));
}

void BoosterButton::UpdateUI(BoosterUIState state) {
  _state = state;
  Show(_lockPart, state == BoosterUIState::Locked);
  Show(_unlockPart, state != BoosterUIState::Locked);
  Show(_outOfStockPart, state == BoosterUIState::OutOfStock);
  Show(_counter, state == BoosterUIState::Unlocked);
  if (state == BoosterUIState::OutOfStock) Show(_overlay, false);
  if (state == BoosterUIState::Unlocked) UpdateBoosterCount();
  // Locked is drawn in the button's disabled tint; the other states in its normal tint.
  SetInteractable(state != BoosterUIState::Locked);
}

}  // namespace tt
