/*
 * Plays a vibration on one SDL device, looked for on the first Play in a windowed run and then
 * held in shared state. A haptic device is preferred; a game controller is opened only when no
 * haptic device can rumble. Close, or a state reset, releases the device and lets the next Play
 * search again.
 */
#include "engine/device/Rumble.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/StaticState.h"

namespace eng {
namespace {

struct RumbleState {
  bool probed = false;
  SDL_Haptic* haptic = nullptr;
  SDL_GameController* controller = nullptr;
  void Reset() {
    if (haptic) SDL_HapticClose(haptic);
    if (controller) SDL_GameControllerClose(controller);
    *this = RumbleState{};
  }
};
RumbleState& S() {
  static RumbleState s;
  return s;
}
const bool registered = StaticState::Register([] { S().Reset(); });

void Probe() {
  auto& s = S();
  // Set before the search, so a failed one is not repeated on every Play; devices plugged in later
  // are found only after a reset.
  s.probed = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) return;
  for (int i = 0; i < SDL_NumHaptics() && !s.haptic; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
      s.haptic = h;
    else if (h)
      SDL_HapticClose(h);
  }
  for (int i = 0; i < SDL_NumJoysticks() && !s.haptic && !s.controller; ++i)
    if (SDL_IsGameController(i)) s.controller = SDL_GameControllerOpen(i);
}

}  // namespace

bool Rumble::Play(float strength, uint32_t milliseconds) {
  (void)registered;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  auto& s = S();
  if (!s.probed) Probe();
  strength = std::clamp(strength, 0.f, 1.f);
  if (s.haptic) return SDL_HapticRumblePlay(s.haptic, strength, milliseconds) == 0;
  if (s.controller) {
    // Scales to SDL's 16-bit motor range, dropping the fraction: 0.3 gives 19660. The clamp above
    // keeps the product within Uint16.
    const auto level = static_cast<Uint16>(strength * 0xFFFF);
    return SDL_GameControllerRumble(s.controller, level, level, milliseconds) == 0;
  }
  return false;
}

void Rumble::Close() { S().Reset(); }

}  // namespace eng
