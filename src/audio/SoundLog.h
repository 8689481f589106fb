#pragma once
// SoundLog: the record of what was heard (`trinket-tray --sound-log FILE`). Every effect the
// sound players start is written as one line — when it sounds, its name, its volume —
// so a test or a person can check a run's sounds without listening:
//
//   12.350<TAB>take magic candy<TAB>0.70
//
// Time is the game's unscaled clock in seconds at which the effect starts (the moment of
// the call plus its delay). Effects that are not played — sound off, muted, no clip — are
// not written. Lines are flushed as they are written, so a killed run keeps its log.
//
//   tt::SoundLog::Open("sounds.tsv");   // truncates; false (with an error line) if unwritable
//   tt::SoundLog::Record("match", 1.f);
//   tt::SoundLog::Close();              // also on StaticState reset
#include <string>
#include <string_view>

namespace tt {

class SoundLog {
 public:
  // False when the file cannot be written: the reason goes to *error, or to the log when
  // error is null. A FIFO nobody reads is refused at once, never waited on.
  static bool Open(const std::string& path, std::string* error = nullptr);
  static void Close();
  static bool isOpen();
  static void Record(std::string_view name, float volume, float delaySeconds = 0.f);
  // Lines written since Open.
  static int lines();
};

}  // namespace tt
