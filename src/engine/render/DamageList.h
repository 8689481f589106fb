#pragma once
// DamageList: the parts of a kept picture that must be drawn again this frame, as a few
// disjoint pixel rectangles. The renderer adds the old and the new footprint of everything
// that changed and redraws each rectangle with the scissor on; overlapping rectangles merge
// (a pixel is drawn once, so blended particles are not blended twice), and past kMax the
// pair whose union wastes the fewest pixels merges, so the number of passes stays small.
//
//   DamageList d;  d.Add(PixelRect::Of(x0, y0, x1, y1).Clipped(w, h));
//   for (const PixelRect& r : d.rects()) { glScissor(r.x0, r.y0, r.width(), r.height()); ... }
#include <vector>

namespace eng {

// Half-open: columns x0 .. x1 - 1, rows y0 .. y1 - 1 (GL's rows, from the bottom).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(width()) * height(); }
  bool Overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  PixelRect Union(const PixelRect& o) const;
  PixelRect Expanded(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  PixelRect Clipped(int width, int height) const;
  bool operator==(const PixelRect&) const = default;
};

class DamageList {
 public:
  static constexpr int kMax = 4;

  void Clear() { rects_.clear(); }
  // An empty rectangle adds nothing.
  void Add(const PixelRect& r);
  const std::vector<PixelRect>& rects() const { return rects_; }
  bool empty() const { return rects_.empty(); }
  long long area() const;

 private:
  std::vector<PixelRect> rects_;
};

}  // namespace eng
