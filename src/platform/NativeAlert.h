#pragma once
// NativeAlert: the system's modal message box with one button, e.g. the "Oops!" notice when
// a rewarded video cannot be shown. Windowed, it shows an SDL message box and returns when
// the player presses the button; headless, it writes one information line and counts as
// closed at once. Either way `onClosed` runs afterwards on the main thread, at the frame's
// main-thread queue (never from inside Show), so the caller's state is settled first.
//
//   tt::NativeAlert::Show("Oops!", "There is no rewarded video available at this moment.", "OK");
#include <functional>
#include <string>
#include <string_view>

namespace tt {

class NativeAlert {
 public:
  static void Show(std::string_view title, std::string_view message, std::string_view button = "OK",
                   std::function<void()> onClosed = {});
  // Since the last StaticState reset (tests).
  static int shownCount();
  static const std::string& lastTitle();
  static const std::string& lastMessage();
};

}  // namespace tt
