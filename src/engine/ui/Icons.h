#pragma once
// Icons: names of the icons the game draws, mapped to code points of the icon font
// (Font Awesome 4). The table order is the sprite index order of the default sprite atlas,
// so "<sprite index=0>" is the first entry (the star).
#include <span>
#include <string_view>

namespace eng {

struct IconEntry {
  std::string_view name;
  char32_t codepoint;
};

class Icons {
 public:
  static std::span<const IconEntry> Table();
  // 0 when the name is not in the table.
  static char32_t CodePoint(std::string_view name);
};

}  // namespace eng
