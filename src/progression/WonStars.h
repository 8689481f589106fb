#pragma once
// WonStars: the stars of a won level on their way to the star chest, safe against the
// process dying before they are claimed.
//
//   WonStars::AddToWin(win, screen->StarCount);   // in the win's own ProfileJournal change
//   WonStars::Update(StarCount);                   // each star that lands after the win
//   ProfileJournal::Change c;  c.SetInt(...);      // the claim's own counters, if any
//   WonStars::Bank(m * stars, c);                  // the claim: x1, or xm after a video
//   WonStars::Recover();                           // once at start, after ChestClaim::Recover
//
// The win stores its stars as pending ("PendingWonStars"), and with them a pending step of
// pack progress (PackProgress::kPendingKey). The claim adds its amount to the star chest and
// drops the pending stars in one change; PackProgress::AfterWin counts the step and drops
// its pending record likewise. A process killed in between (the after-win popup open) gets
// both at the next start: the stars as they were, x1, and the pack step. So a won level's
// stars are neither lost nor counted twice. The multiplier's screen and its video are not
// here.
#include "progression/ProfileJournal.h"

namespace tt {

class WonStars {
 public:
  static constexpr const char* kPendingKey = "PendingWonStars";

  // Puts the won level's stars so far and its pack step, as pending, into the win's change.
  // Stars of an earlier win still pending (not possible in the normal flow) are banked x1 in
  // the same change, never dropped.
  static void AddToWin(ProfileJournal::Change& win, int stars);
  // The star counter after the win (the clock's stars land one by one): the pending record
  // follows it. Nothing is written when no win is pending.
  static void Update(int stars);
  // The stars pending now; 0 when none are.
  static int Pending();
  // Adds amount to the star chest (capped like every star) and drops the pending stars,
  // together with the caller's own writes in claim; false when the store took nothing.
  static bool Bank(int amount, ProfileJournal::Change& claim);
  static bool Bank(int amount);
  // Credits what a killed process left pending: the stars x1, then the pack step.
  static void Recover();
};

}  // namespace tt
