#pragma once
// PackProgress: the object-pack steps around a won level, over NewPackController's stored
// state: which popup follows the win, the progress bar's values, and the unlock itself.
//
//   const char* next = PackProgress::AfterWin();           // "NewPackProgress" or "Clear"
//   PackProgress::Fraction f = PackProgress::Progress();     // bar grows from f.from to f.to
//   text->SetText(PackProgress::PercentText(f.to));          // "40%"
//   std::string pack = PackProgress::UnlockIfDue(levelIndex); // "Pack03", or "" if not due
//
// The unlock writes its three entries in one ProfileJournal change, then hands the new pack
// to the object catalogue (ObjectLoader) as its featured templates, so the next levels
// spawn its toys first. Screens and animation are the popups'.
#include <string>

namespace tt {

class PackProgress {
 public:
  // The win's pack step not yet counted, written by the win itself (WonStars::AddToWin).
  static constexpr const char* kPendingKey = "PendingPackProgress";

  // Counts the win towards the next pack (while one is left) and drops the pending step in
  // the same change; names the popup to open.
  static const char* AfterWin();

  // Progress p of need n as the popups show it: (p - 1) / n growing to p / n; all 0 when p
  // is 0 or no pack is left.
  struct Fraction {
    float from = 0.f;
    float to = 0.f;
  };
  static Fraction Progress();
  // fraction x 100 rounded to the nearest whole number (halves to the even one) and "%".
  static std::string PercentText(float fraction);

  // With the progress read before any change: when it has reached the need, progress back
  // to 0, one more pack unlocked at levelIndex and featured by the catalogue. Returns the
  // unlocked pack's name, or "" when nothing was due.
  static std::string UnlockIfDue(int levelIndex);
  // Name of the newest unlocked pack, "" when none is.
  static std::string NewestPack();
};

}  // namespace tt
