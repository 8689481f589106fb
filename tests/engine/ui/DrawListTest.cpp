// What the canvas hands the renderer: quads in draw order with group alpha applied.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFixture.h"

namespace tt::test {
namespace {

// Builds small element trees on the fixture's canvas, lays them out and inspects the vertices that
// come out. The path is the same each time: set up graphics, force the layout, build the draw
// list, then read it. Quads follow draw order with four vertices each, so quad n begins at vertex
// 4n.
class DrawListTest : public UiFixture {};

// The alpha sits in the top byte of the packed colour.
uint8_t Alpha(uint32_t packed) { return static_cast<uint8_t>(packed >> 24); }

TEST_F(DrawListTest, GraphicsBecomeQuadsWithTheirGroupsAlpha) {
  auto& panel = Element("Panel", nullptr, {0.5f, 0.5f}, {600, 400});
  auto& bg = WithImage(panel);
  bg.cornerRadius = 40;
  bg.borderWidth = 6;
  auto& group = panel.gameObject().AddComponent<eng::CanvasGroup>();
  auto& bar = Element("Bar", &panel, {0.5f, 0.5f}, {400, 40});
  auto& fill = WithImage(bar);
  fill.type = eng::Image::Type::Filled;
  fill.fillMethod = eng::FillMethod::Radial360;
  fill.fillOrigin = 2;
  fill.fillAmount = 0.25f;
  auto& label = Element("Label", &panel, {0.5f, 0.5f}, {400, 100});
  label.gameObject().AddComponent<eng::Text>().SetText("OK");

  canvas().ForceLayout();
  eng::UiDrawList list;
  canvas().BuildDrawList(list);
  // One quad for the panel, one for the bar and one for each letter of the label.
  ASSERT_EQ(list.quadCount(), 1u + 1u + 2u);
  const auto& v = list.vertices();
  EXPECT_EQ(v[0].params.x, static_cast<float>(eng::UiMode::Solid));
  EXPECT_EQ(v[0].shape, glm::vec2(40, 6));
  EXPECT_EQ(v[4].params, glm::vec4(0, 3, 0.25f, 2 + 4));  // solid, radial, a quarter, from the top clockwise
  EXPECT_EQ(v[8].params.x, static_cast<float>(eng::UiMode::Glyph));
  // The panel is centred at (540, 960) and measures 600 x 400, so its corner is at 540 - 300 and
  // 960 - 200.
  EXPECT_EQ(v[0].pos, glm::vec2(240, 760));  // bottom-left corner first

  group.alpha = 0.5f;
  canvas().ForceLayout();
  list.Clear();
  canvas().BuildDrawList(list);
  // Half of 255 is 127.5, rounded to 128. The bar and label carry it too, so the group reaches its
  // descendants.
  for (const auto& vert : list.vertices()) EXPECT_EQ(Alpha(vert.color), 128);

  group.alpha = 0.f;
  canvas().ForceLayout();
  list.Clear();
  canvas().BuildDrawList(list);
  // Fully transparent graphics produce no quads, although such a group still catches touches.
  EXPECT_EQ(list.quadCount(), 0u);
}

TEST_F(DrawListTest, SlicedImagesKeepTheirBorders) {
  std::vector<uint8_t> pixels(32 * 32 * 4, 255);
  const eng::Sprite* s = eng::SpriteAtlas::Default().AddImage("panel", 32, 32, pixels.data(), {8, 8, 8, 8});
  ASSERT_NE(s, nullptr);
  auto& rt = Element("Panel", nullptr, {0.5f, 0.5f}, {300, 100});
  auto& img = WithImage(rt);
  img.sprite = s;
  img.type = eng::Image::Type::Sliced;
  canvas().ForceLayout();
  eng::UiDrawList list;
  canvas().BuildDrawList(list);
  // Borders on all four sides cut the image into a 3 x 3 grid.
  ASSERT_EQ(list.quadCount(), 9u);
  // The bottom-left corner piece stays 8 x 8 however large the panel.
  EXPECT_EQ(list.vertices()[2].pos - list.vertices()[0].pos, glm::vec2(8, 8));
}

}  // namespace
}  // namespace tt::test
