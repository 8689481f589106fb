/*
 * Walks one index across two lists laid end to end, printable ASCII in the bold face and then the
 * icon table, and asks the font for each glyph, which rasterises it. Step picks up at _next and
 * runs until time or glyphs run out.
 */
#include "engine/ui/GlyphWarmer.h"

#include <chrono>

#include "engine/ui/Font.h"
#include "engine/ui/Icons.h"

namespace eng {
namespace {

constexpr char32_t kFirstPrintable = 32, kLastPrintable = 126;
// 126 - 32 + 1 = 95, so index 95 is the first icon.
constexpr size_t kPrintableCount = kLastPrintable - kFirstPrintable + 1;

// Glyph i of the list: the text font's printable ASCII first, then the icons.
void Warm(size_t i) {
  if (i < kPrintableCount) {
    if (const Font* text = Font::Get(FontStyle::Bold)) text->GetGlyph(kFirstPrintable + static_cast<char32_t>(i));
    return;
  }
  if (const Font* icons = Font::Get(FontStyle::Icons)) icons->GetGlyph(Icons::Table()[i - kPrintableCount].codepoint);
}

}  // namespace

size_t GlyphWarmer::Total() { return kPrintableCount + Icons::Table().size(); }

bool GlyphWarmer::done() const { return _next >= Total(); }

bool GlyphWarmer::Step(double budgetSeconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(budgetSeconds));
  while (!done()) {
    Warm(_next++);
    // Checked after the glyph, so a zero budget still makes progress.
    if (Clock::now() >= end) break;
  }
  return done();
}

}  // namespace eng
