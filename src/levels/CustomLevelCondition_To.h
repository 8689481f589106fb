#pragma once
// CustomLevelCondition_To: applies up to and including a level number (key "to30"); indexes
// like the base class (level number - 1).
#include "levels/CustomLevelCondition.h"

namespace tt {

class CustomLevelCondition_To : public CustomLevelCondition {
 public:
  explicit CustomLevelCondition_To(int to) : toLevel(to) {}
  bool IsCorrectCondition(int level) const override { return level <= toLevel; }

  int toLevel;
};

}  // namespace tt
