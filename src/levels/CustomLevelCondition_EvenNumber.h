#pragma once
// CustomLevelCondition_EvenNumber: applies to even level numbers (key "even").
#include "levels/CustomLevelCondition.h"

namespace tt {

class CustomLevelCondition_EvenNumber : public CustomLevelCondition {
 public:
  int64_t GetIndexByLevel(int level) const override { return level < 2 ? 0 : level / 2 - 1; }
  bool IsCorrectCondition(int level) const override { return level % 2 == 0; }
};

}  // namespace tt
