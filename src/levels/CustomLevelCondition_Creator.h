#pragma once
// CustomLevelCondition_Creator: turns a level-table key into its condition.
//
//   "odd" / "even" / "hard"       odd, even, every tenth level number (exact, case-sensitive)
//   "12"                          exactly level 12 (a whole 32-bit integer, spaces and sign allowed)
//   "%5"                          every fifth level (first character dropped, rest an integer)
//   "from20", "From20", "FROM20"  level 20 and up (first four characters dropped)
//   "to30", "To30", "TO30"        up to level 30 (first two characters dropped)
//   "level"                       always
//   anything else                 never (the base condition)
//
// The "%", "from" and "to" words are found anywhere in the key, but a fixed number of leading
// characters is dropped, so the word must stand at the start for the number to parse.
#include <memory>
#include <optional>
#include <string_view>

#include "levels/CustomLevelCondition.h"

namespace tt {

class CustomLevelCondition_Creator {
 public:
  static std::unique_ptr<CustomLevelCondition> CreateFrom(std::string_view key);
  // A whole 32-bit integer with optional surrounding blanks and one leading sign.
  static std::optional<int> ParseInt32(std::string_view text);
};

}  // namespace tt
