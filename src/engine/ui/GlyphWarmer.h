#pragma once
// GlyphWarmer: rasterises, a slice at a time, the glyphs the UI draws (the printable ASCII
// characters of the text font and every icon of the icon font), so that the screens built
// later lay out and draw their texts without rasterising (about 2 ms a glyph). A loading
// screen gives it a few milliseconds of each frame while it waits anyway.
//
//   eng::GlyphWarmer warmer;
//   warmer.Step(0.004);            // each frame: at most ~4 ms of work; true once all are in
//
// Glyphs already in the atlas cost nothing; a missing font is skipped. Single-threaded, on
// the thread that draws (the glyph atlas is not shared).
#include <cstddef>

namespace eng {

class GlyphWarmer {
 public:
  // Rasterises glyphs until `budgetSeconds` of wall time have passed (at least one glyph).
  // True when every glyph is in.
  bool Step(double budgetSeconds);
  bool done() const;
  size_t warmed() const { return _next; }
  static size_t Total();

 private:
  size_t _next = 0;
};

}  // namespace eng
