#pragma once
// SessionFlag: whether the next return to the app may show the app-return interstitial.
// Cleared when a full-screen ad is handed to the ad network (its own trip out of the app
// must not count as a return), set again by a banner click or by a return that was skipped.
//
//   if (tt::SessionFlag::Enable()) show(); else tt::SessionFlag::Enable() = true;
namespace tt {

class SessionFlag {
 public:
  static bool& Enable();  // true at start
};

}  // namespace tt
