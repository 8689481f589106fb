#pragma once
// SupportLevelFailData: one row of the restart-reduction table: when more than twice
// ObjectRemain objects were left on the board, the restarted level has ObjectToSubtract
// fewer groups of three.
#include <string>

#include "engine/core/Strings.h"

namespace tt {

struct SupportLevelFailData {
  int ObjectRemain = 0;
  int ObjectToSubtract = 0;

  // "[remain,subtract]", for diagnostics.
  std::string ToString() const { return eng::Concat('[', ObjectRemain, ',', ObjectToSubtract, ']'); }
};

}  // namespace tt
