// Level tables from any text: parse, then ask every kind of question of the result.
#include <cstddef>
#include <cstdint>
#include <climits>
#include <string_view>

#include "levels/CustomLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto table = tt::CustomLevel::FromText(text);
  if (!table) return 0;
  for (int n : {INT_MIN, -1, 0, 1, 2, 7, 10, 49, 50, 51, 1000, INT_MAX}) {
    const tt::CustomLevel& rule = table->GetCustomLevel(n);
    (void)rule.GetObjectCountByLevel(n);
    (void)rule.GetTimeByLevel(n);
  }
  return 0;
}
