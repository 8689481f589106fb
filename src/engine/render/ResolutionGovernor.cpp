#include "engine/render/ResolutionGovernor.h"

#include <numeric>

namespace eng {
namespace {
// Down a level when the mean frame runs this much over the budget: a frame that waits for a
// 60 Hz display takes the whole budget, and must not count as slow.
constexpr double kStepDownAbove = 1.15;
// Back up a level only when frames would still fit the budget with the extra work (a level
// has about 1.3 times the pixels of the one below it, or the edge filter on top).
constexpr double kStepUpBelow = 0.6;
}  // namespace

void ResolutionGovernor::AddFrame(double seconds) {
  recent_[next_] = seconds;
  next_ = (next_ + 1) % recent_.size();
  if (count_ < kWindow) ++count_;
  if (count_ < kWindow) return;
  const double mean = std::accumulate(recent_.begin(), recent_.end(), 0.0) / kWindow;
  const size_t before = level_;
  if (mean > kBudgetSeconds * kStepDownAbove && level_ + 1 < kLevels.size())
    ++level_;
  else if (mean < kBudgetSeconds * kStepUpBelow && level_ > 0)
    --level_;
  // A new level is judged on frames drawn at it.
  if (level_ != before) count_ = 0;
}

void ResolutionGovernor::Reset() {
  count_ = 0;
  next_ = 0;
  level_ = 0;
}

}  // namespace eng
