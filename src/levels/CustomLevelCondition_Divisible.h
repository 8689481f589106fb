#pragma once
// CustomLevelCondition_Divisible: applies to every level number divisible by a value (key
// "%5", and "hard" = every tenth level). A value of 0 never applies.
#include "levels/CustomLevelCondition.h"

namespace tt {

class CustomLevelCondition_Divisible : public CustomLevelCondition {
 public:
  explicit CustomLevelCondition_Divisible(int value = 1) : divisibleValue(value) {}
  int64_t GetIndexByLevel(int level) const override {
    if (level <= 0 || divisibleValue < 1 || divisibleValue > level) return 0;
    return level / divisibleValue - 1;
  }
  bool IsCorrectCondition(int level) const override {
    // 64-bit: INT_MIN % -1 would trap in 32 bits.
    return divisibleValue != 0 && int64_t{level} % divisibleValue == 0;
  }

  int divisibleValue;
};

}  // namespace tt
