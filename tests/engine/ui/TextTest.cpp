// Text measurement and glyph layout: inline sprites, wrapping, alignment, best fit.
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFixture.h"

namespace tt::test {
namespace {

// Checks text measuring, line breaking, alignment and the best-fit size with the real fonts and
// icon atlas. Expected widths and heights mostly come from measuring a second string or reading
// font metrics, so few glyph sizes are written down. The plain tests call TextLayout directly with
// a style made here and need no scene; the last one puts a Text component on a canvas element,
// whose rect is the box to fit. A layout object is reused between checks, and each Build replaces
// the result of the one before.
eng::TextStyle Style(float size = 50.f, eng::TextAlign align = eng::TextAlign::TopLeft) {
  eng::TextStyle s;
  s.fontSize = size;
  s.align = align;
  return s;
}

float Width(std::string_view text, const eng::TextStyle& s = Style()) { return eng::TextLayout::Measure(text, s).x; }

TEST(TextLayoutTest, FontsAndIconsLoad) {
  for (auto style : {eng::FontStyle::Light, eng::FontStyle::Regular, eng::FontStyle::Medium, eng::FontStyle::Bold,
                     eng::FontStyle::Icons})
    ASSERT_NE(eng::Font::Get(style), nullptr);
  // Find may return null, so that is tested before valid(); EXPECT lets the loop go on and report
  // every missing icon.
  for (const char* icon : {"star", "coin", "clock", "lightbulb", "snowflake", "magnet", "hourglass", "pause", "cog", "gift"})
    EXPECT_TRUE(eng::SpriteAtlas::Default().Find(icon) && eng::SpriteAtlas::Default().Find(icon)->valid()) << icon;
}

TEST(TextLayoutTest, InlineSpritesTakeRoomInTheLine) {
  const float digits = Width("250");
  const float withCoin = Width("<sprite name=coin>250");
  // Half an em at size 50, a loose bound that holds without knowing the icon's exact advance.
  EXPECT_GT(withCoin, digits + 25.f) << "an icon about one em wide";
  struct Case {
    const char* text;
    float width;  // same as this plain or tagged text
  };
  const Case same[] = {
      {"<sprite name=\"coin\">250", withCoin},           // quoted name
      {"<sprite index=1>250", withCoin},                 // coin is second in the icon table
      {"<sprite=1>250", withCoin},
      {"<sprite name=no_such_sprite>250", digits},       // unknown: nothing drawn, no room
      {"<sprite index=999>250", digits},
  };
  for (const Case& c : same) EXPECT_NEAR(Width(c.text), c.width, 1e-3f) << c.text;
  EXPECT_GT(Width("<b>250"), digits + 20.f) << "tags other than sprite stay literal text";
  EXPECT_EQ(eng::SpriteAtlas::Default().Get(0), eng::SpriteAtlas::Default().Find("star"));

  eng::TextLayout layout;
  layout.Build("<sprite index=0>x", Style(), eng::Rect{{0, 0}, {1000, 100}});
  // One quad for the sprite and one for the x; ASSERT because the next lines index into the list.
  ASSERT_EQ(layout.quads().size(), 2u);
  EXPECT_EQ(layout.quads()[0].sprite, eng::SpriteAtlas::Default().Find("star"));
  EXPECT_NEAR(layout.quads()[0].rect.height(), 50.f, 1e-3f) << "one em tall";
}

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksOverlongWords) {
  const eng::Rect box{{0, 0}, {300, 1000}};
  eng::TextLayout layout;
  layout.Build("one two three four five six seven", Style(), box);
  EXPECT_GT(layout.lineCount(), 1);
  EXPECT_LE(layout.size().x, 300.f);
  // A quad reaches past its glyph by kSpread, counted at raster size. Scaling by 50 / kRasterSize
  // turns it into text units, and it is taken off before comparing with the box edge.
  for (const auto& q : layout.quads()) EXPECT_LE(q.rect.max.x - eng::Font::kSpread * 50.f / eng::Font::kRasterSize, 300.f + 1e-3f);

  layout.Build("Supercalifragilisticexpialidocious", Style(), box);
  EXPECT_GT(layout.lineCount(), 1) << "a word wider than the line breaks between letters";
  EXPECT_LE(layout.size().x, 300.f);

  layout.Build("a\nb\n\nc", Style(), box);
  // The empty line between the two breaks counts as a line of its own.
  EXPECT_EQ(layout.lineCount(), 4);
  const float twoLines = eng::TextLayout::Measure("a\nb", Style()).y;
  const float oneLine = eng::TextLayout::Measure("a", Style()).y;
  // Subtracting one line's height leaves just the step between lines. Style() sets no font style,
  // so this also relies on Bold being the default.
  EXPECT_NEAR(twoLines - oneLine, eng::Font::Get(eng::FontStyle::Bold)->lineHeight() * 50.f, 1e-3f);

  auto noWrap = Style();
  noWrap.wrap = false;
  layout.Build("one two three four five six seven", noWrap, box);
  // The same sentence wrapped in this box above, so only the flag keeps it on one line.
  EXPECT_EQ(layout.lineCount(), 1);
}

TEST(TextLayoutTest, AlignsTheBlockInTheBox) {
  const eng::Rect box{{-200, -100}, {200, 100}};
  eng::TextLayout layout;
  struct Case {
    eng::TextAlign align;
    float left, top;  // expected block corner, or NAN to skip
  };
  layout.Build("Lv. 12", Style(40.f), box);
  // The block's size is needed first, as the centred and bottom-right corners are worked out from
  // it; alignment moves the block but must not resize it.
  const glm::vec2 s = layout.size();
  const Case cases[] = {{eng::TextAlign::TopLeft, -200, 100},
                        {eng::TextAlign::Center, -s.x / 2, s.y / 2},
                        {eng::TextAlign::BottomRight, 200 - s.x, -100 + s.y}};
  for (const Case& c : cases) {
    layout.Build("Lv. 12", Style(40.f, c.align), box);
    EXPECT_NEAR(layout.bounds().min.x, c.left, 1e-3f);
    EXPECT_NEAR(layout.bounds().max.y, c.top, 1e-3f);
  }
}

class TextComponentTest : public UiFixture {};

TEST_F(TextComponentTest, BestFitPicksTheLargestSizeThatFits) {
  auto& rt = Element("Label", nullptr, {0.5f, 0.5f}, {400, 80});
  auto& text = rt.gameObject().AddComponent<eng::Text>();
  text.SetText("Claim x3 coins now");
  text.bestFit = true;
  text.minSize = 10;
  text.maxSize = 100;
  // Layout gives the element its 400 x 80 rect, which the fitting needs.
  canvas().ForceLayout();
  const float size = text.resolvedFontSize();
  // Strictly between the limits, so the size comes from the fit and not from clamping.
  EXPECT_GT(size, 10.f);
  EXPECT_LT(size, 100.f);
  eng::TextStyle s;
  s.fontSize = size;
  const eng::Rect box = rt.rect();
  eng::TextLayout fits, tooBig;
  fits.Build(text.text(), s, box);
  s.fontSize = size + 1;
  tooBig.Build(text.text(), s, box);
  EXPECT_LE(fits.size().y, 80.f + 0.01f);
  // One unit larger must overflow in height or width, which shows the chosen size is within one
  // unit of the largest that fits.
  EXPECT_TRUE(tooBig.size().y > 80.f || tooBig.size().x > 400.f);

  text.SetText("Hi");  // shorter text: the cache must notice
  // No layout runs in between, so the new text alone must make the size be worked out again.
  EXPECT_GT(text.resolvedFontSize(), size);
}

}  // namespace
}  // namespace tt::test
