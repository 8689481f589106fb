/*
 * Forwards calls to whatever the hooks hold when the call arrives. With a hook unset, popups and
 * the shield do nothing, Present and OpenAdBreak answer false, and Level gives null.
 */
#include "board/LevelScreens.h"

#include "engine/core/StaticState.h"

namespace tt {
namespace {
const bool registered = eng::StaticState::Register([] { LevelScreens::Get() = {}; });
}  // namespace

LevelScreens::Hooks& LevelScreens::Get() {
  (void)registered;
  // Built on first call, so code running during static initialisation can use it.
  static Hooks hooks;
  return hooks;
}

bool LevelScreens::Present() {
  auto& present = Get().present;
  return present && present();
}

void LevelScreens::OpenPopup(std::string_view name) {
  if (auto& open = Get().openPopup) open(name);
}

void LevelScreens::SetShield(bool on) {
  if (auto& shield = Get().setShield) shield(on);
}

bool LevelScreens::OpenAdBreak(std::function<void()> afterAd) {
  auto& open = Get().openAdBreak;
  return open && open(std::move(afterAd));
}

InLevelScreen* LevelScreens::Level() {
  auto& level = Get().level;
  return level ? level() : nullptr;
}

}  // namespace tt
