#pragma once
// CustomLevelCondition_True: always applies (the root rule "level", and any child keyed
// "level"); indexes by the level number, so entry k of its list belongs to level k.
#include "levels/CustomLevelCondition.h"

namespace tt {

class CustomLevelCondition_True : public CustomLevelCondition {
 public:
  int64_t GetIndexByLevel(int level) const override { return level; }
  bool IsCorrectCondition(int) const override { return true; }
};

}  // namespace tt
