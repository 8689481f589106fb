#pragma once
// AudioUnlock: browsers make a page's sound start suspended and refuse to start it until the
// player's gesture. On the web, AfterContextMade has every later press, release or key on the
// page resume the sound that is still suspended (AudioUnlock.web.cpp), unless the game paused
// the device itself; the desktop's sound needs nothing (AudioUnlock.desktop.cpp).
//
//   alcMakeContextCurrent(context);  eng::AudioUnlock::AfterContextMade();
namespace eng {

class AudioUnlock {
 public:
  static void AfterContextMade();
};

}  // namespace eng
