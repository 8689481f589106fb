// Analytics event logs from any bytes (--events reads one a person points it at, or one
// planted in the save folder): every line is counted or skipped, never crashed on, and the
// summary printed holds no raw control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analytics/EventLogSummary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const tt::EventLogSummary s = tt::EventLogSummary::Parse(text);
  const std::string out = s.Format();
  for (const char c : out)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f) std::abort();
  return 0;
}
