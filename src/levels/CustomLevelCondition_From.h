#pragma once
// CustomLevelCondition_From: applies from a level number upwards (key "from20").
#include "levels/CustomLevelCondition.h"

namespace tt {

class CustomLevelCondition_From : public CustomLevelCondition {
 public:
  explicit CustomLevelCondition_From(int from) : fromLevel(from) {}
  int64_t GetIndexByLevel(int level) const override { return level < fromLevel ? 0 : int64_t{level} - fromLevel; }
  bool IsCorrectCondition(int level) const override { return level >= fromLevel; }

  int fromLevel;
};

}  // namespace tt
