#pragma once
// LevelScreensLink: fills the board's LevelScreens hooks from the screens (the state
// machine's popups and shield, the ad-break popup, the in-level screen). Call once while the
// game scene is assembled; every hook looks its screen up when it runs.
//
//   tt::LevelScreensLink::Connect();
namespace tt {

class LevelScreensLink {
 public:
  static void Connect();
};

}  // namespace tt
