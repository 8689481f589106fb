/*
 * Keeps a short list of damaged pixel rectangles, merging on each Add until no two overlap and at
 * most kMax remain.
 */
#include "engine/render/DamageList.h"

#include <algorithm>
#include <cstddef>

namespace eng {

PixelRect PixelRect::Union(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::Clipped(int width, int height) const {
  // A rectangle wholly outside comes out inverted, which counts as empty: columns 120 to 150
  // clipped to width 100 give x0 120, x1 100, and Add drops it.
  return {std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
}

void DamageList::Add(const PixelRect& r) {
  if (r.empty()) return;
  rects_.push_back(r);
  for (;;) {
    // First any overlap (a union can make new ones), then, while there are too many, the
    // cheapest union.
    size_t a = 0, b = 0;
    bool found = false;
    for (size_t i = 0; i < rects_.size() && !found; ++i)
      for (size_t j = i + 1; j < rects_.size() && !found; ++j)
        if (rects_[i].Overlaps(rects_[j])) a = i, b = j, found = true;
    if (!found && rects_.size() > static_cast<size_t>(kMax)) {
      // No pair overlaps by now, so waste is at least 0 and -1 can mark that none is chosen yet.
      long long best = -1;
      for (size_t i = 0; i < rects_.size(); ++i)
        for (size_t j = i + 1; j < rects_.size(); ++j) {
          const long long waste = rects_[i].Union(rects_[j]).area() - rects_[i].area() - rects_[j].area();
          if (best < 0 || waste < best) best = waste, a = i, b = j;
        }
      found = true;
    }
    if (!found) return;
    rects_[a] = rects_[a].Union(rects_[b]);
    // b is greater than a, so erasing it leaves the merged entry in place; the list shrinks each
    // round, so the loop ends.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(b));
  }
}

long long DamageList::area() const {
  long long total = 0;
  for (const PixelRect& r : rects_) total += r.area();
  return total;
}

}  // namespace eng
