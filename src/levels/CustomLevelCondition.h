#pragma once
// CustomLevelCondition: when a level-table rule applies to a level number (1-based, as the
// player sees it), and which entry of the rule's lists that level takes. The base class never
// applies; its subclasses (one per file, CustomLevelCondition_*.h) are the key words of the
// table language, built from a JSON key by CustomLevelCondition_Creator.
//
//   auto c = CustomLevelCondition_Creator::CreateFrom("%5");
//   if (c->IsCorrectCondition(15)) list[c->GetIndexByLevel(15) % list.size()];   // index 2
//
// Indexes are never negative for positive level numbers; arithmetic is done in 64 bits so no
// level number or key value can overflow.
#include <cstdint>

namespace tt {

class CustomLevelCondition {
 public:
  virtual ~CustomLevelCondition() = default;
  // Entry index for a matching level: 0 at the first level the condition matches, +1 per
  // further matching level (the always-true root indexes by the level number itself).
  virtual int64_t GetIndexByLevel(int level) const { return level <= 0 ? 0 : int64_t{level} - 1; }
  virtual bool IsCorrectCondition(int /*level*/) const { return false; }
};

}  // namespace tt
