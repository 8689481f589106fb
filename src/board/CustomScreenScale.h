#pragma once
// CustomScreenScale: ScreenScale for objects other than the board: it scales its object by
// the screen factor r (and publishes r) but leaves the camera where it is.
//
//   trayStrip.AddComponent<tt::CustomScreenScale>();
#include "board/ScreenScale.h"

namespace tt {

class CustomScreenScale : public ScreenScale {
 protected:
  bool MovesCamera() const override { return false; }
};

}  // namespace tt
