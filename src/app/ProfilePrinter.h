#pragma once
// ProfilePrinter: `trinket-tray --print-profile --save-dir DIR` prints the profile in DIR as
// one JSON line and exits, for a person checking a save or a script checking progress:
//
//   {"store":"ok","journal":false,"level":7,...,"balances":{"diamond":{"balance":12,
//    "gained":112,"lost":100,"opening":0},...},"snapshot":"sound","snapshotWhy":""}
//
// It reads a copy of the store (eng::Prefs::OpenCopy): the save is never written, moved or
// repaired, so it is safe on a damaged or half-written one. What it prints is what the next
// start will find: a journal or chest reward left by a killed process ("journal",
// "pendingChest") is played forward on the copy first. "snapshot" is "none", "sound",
// "older" (no format marker: the next play deletes it) or "unsound" (the next play discards
// it; "snapshotWhy" says why). A store that is missing or not readable prints
// {"store":"missing"} or {"store":"unreadable"} with exit code 1.
#include <filesystem>

namespace tt {

class ProfilePrinter {
 public:
  static constexpr const char* kOption = "--print-profile";
  // Prints to stdout; the exit code for main.
  static int Print(const std::filesystem::path& saveDir);
};

}  // namespace tt
