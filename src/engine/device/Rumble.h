#pragma once
// Rumble: a short vibration: on the desktop the first haptic device or game controller SDL
// can see (Rumble.desktop.cpp), in the browser its vibration call (Rumble.web.cpp).
// It only looks for devices when SDL's video subsystem is up (a windowed run); headless it
// never touches input devices and reports that nothing vibrated.
//
//   if (!eng::Rumble::Play(0.3f, 20)) ...   // false: no device, nothing vibrated
//
// The device is opened on first use and kept until Close (or a StaticState reset).
#include <cstdint>

namespace eng {

class Rumble {
 public:
  // strength 0..1, duration in milliseconds. True when a device took the effect.
  static bool Play(float strength, uint32_t milliseconds);
  static void Close();
};

}  // namespace eng
