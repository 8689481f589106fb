#pragma once
// LevelFailSupporter: how much easier a level gets when the player restarts it after losing.
// Holds the reduction table (text "remain,subtract|remain,subtract|...", default
// "20,4|15,2|10,1") sorted by remain, largest first, and answers the reduction for the
// number of objects still on the board.
//
//   tt::LevelFailSupporter::Init("20,4|15,2|10,1");
//   int fewer = tt::LevelFailSupporter::GetObjectWillSubtract(45);   // 4 (45 > 2 x 20)
//
// Remote values validate the text before it gets here; a row that still does not read as
// two integers is skipped with a warning rather than trusted.
#include <string_view>
#include <vector>

#include "levels/SupportLevelFailData.h"

namespace tt {

class LevelFailSupporter {
 public:
  static void Init(std::string_view configData);
  // The ObjectToSubtract of the first row with objectRemaining > 2 x ObjectRemain, else 0.
  static int GetObjectWillSubtract(int objectRemaining);
  static const std::vector<SupportLevelFailData>& SupportLevelFailDatas();
};

}  // namespace tt
