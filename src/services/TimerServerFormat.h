#pragma once
// TimerServerFormat: one time server of TimeServer's list — where to ask, which field of the
// JSON answer holds the time, and how that number counts.
#include <string>

namespace tt {

enum class TimeTypeFormat {
  Second = 0,    // whole seconds since the Unix epoch
  Tick = 1,      // 100 ns ticks since the Unix epoch
  FileTime = 2,  // 100 ns ticks since 1601-01-01 UTC
};

struct TimerServerFormat {
  std::string ServerURL;  // empty: this server is off
  std::string TimeField;
  TimeTypeFormat SecondTypeFormat = TimeTypeFormat::Second;
};

}  // namespace tt
