#pragma once
// CustomLevelCondition_Level: applies to one level number (key "12").
#include "levels/CustomLevelCondition.h"

namespace tt {

class CustomLevelCondition_Level : public CustomLevelCondition {
 public:
  explicit CustomLevelCondition_Level(int level) : exactlyLevel(level) {}
  int64_t GetIndexByLevel(int) const override { return 0; }
  bool IsCorrectCondition(int level) const override { return level == exactlyLevel; }

  int exactlyLevel;
};

}  // namespace tt
