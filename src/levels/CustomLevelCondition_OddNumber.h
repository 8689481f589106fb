#pragma once
// CustomLevelCondition_OddNumber: applies to odd level numbers (key "odd").
#include "levels/CustomLevelCondition.h"

namespace tt {

class CustomLevelCondition_OddNumber : public CustomLevelCondition {
 public:
  int64_t GetIndexByLevel(int level) const override { return level <= 0 ? 0 : (int64_t{level} - 1) / 2; }
  bool IsCorrectCondition(int level) const override { return level % 2 == 1; }
};

}  // namespace tt
