// How the draw list sorts quads into shader programs and batches them for the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "engine/ui/UiDrawList.h"

namespace {

eng::UiQuad Quad(eng::UiMode mode, float radius = 0.f, eng::FillMethod fill = eng::FillMethod::None,
                 float amount = 1.f) {
  eng::UiQuad q;
  q.local = q.element = eng::Rect{{0, 0}, {100, 50}};
  q.mode = mode;
  q.shape = {radius, 0.f};
  q.fill = fill;
  q.fillAmount = amount;
  return q;
}

constexpr uint8_t kRect = 0, kRounded = 1, kImage = 2, kGlyph = 3, kRadial = eng::kUiRadialBit;

TEST(DrawBatch, QuadsPickTheCheapestProgramThatDrawsThem) {
  using M = eng::UiMode;
  using F = eng::FillMethod;
  struct Case {
    eng::UiQuad quad;
    uint8_t program;
  } cases[] = {
      {Quad(M::Solid), kRect},
      {Quad(M::Solid, 12.f), kRounded},
      {Quad(M::Image), kImage},
      {Quad(M::Glyph), kGlyph},
      {Quad(M::Solid, 0.f, F::Horizontal, 0.3f), kRect},  // straight fills need no program of their own
      {Quad(M::Image, 0.f, F::Vertical, 0.3f), kImage},
      {Quad(M::Solid, 0.f, F::Radial360, 0.5f), kRect | kRadial},
      {Quad(M::Solid, 12.f, F::Radial360, 0.f), kRounded | kRadial},
      {Quad(M::Glyph, 0.f, F::Radial360, 0.99f), kGlyph | kRadial},
      {Quad(M::Image, 0.f, F::Radial360, 1.f), kImage},  // a full pie is no cut at all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::UiDrawList::ProgramFor(c.quad), c.program)
        << "mode " << int(c.quad.mode) << " fill " << int(c.quad.fill) << " amount " << c.quad.fillAmount;
    EXPECT_LT(c.program, eng::kUiProgramCount);
  }
}

TEST(DrawBatch, RunsOfOneProgramMergeAndInterleavingBreaksThemInDrawOrder) {
  using M = eng::UiMode;
  const eng::UiQuad sequence[] = {Quad(M::Solid), Quad(M::Solid), Quad(M::Glyph), Quad(M::Glyph),
                                  Quad(M::Solid), Quad(M::Solid, 8.f), Quad(M::Solid, 8.f)};
  struct Expected {
    uint8_t program;
    uint32_t first, count;
  } const expected[] = {{kRect, 0, 2}, {kGlyph, 2, 2}, {kRect, 4, 1}, {kRounded, 5, 2}};

  eng::UiDrawList list;
  for (int frame = 0; frame < 2; ++frame) {
    list.Clear();
    for (const auto& q : sequence) list.Add(glm::mat3(1.f), q);
    ASSERT_EQ(list.batches().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
      const eng::UiBatch& b = list.batches()[i];
      EXPECT_EQ(b.program, expected[i].program) << "batch " << i;
      EXPECT_EQ(static_cast<uint8_t>(b.shape), expected[i].program & (kRadial - 1)) << "batch " << i;
      EXPECT_EQ(b.firstQuad, expected[i].first) << "batch " << i;
      EXPECT_EQ(b.quadCount, expected[i].count) << "batch " << i;
    }
  }

  // A steady canvas rebuilds into the storage of the frame before.
  const auto* vertices = list.vertices().data();
  const auto* batches = list.batches().data();
  list.Clear();
  EXPECT_TRUE(list.batches().empty());
  for (const auto& q : sequence) list.Add(glm::mat3(1.f), q);
  EXPECT_EQ(list.vertices().data(), vertices);
  EXPECT_EQ(list.batches().data(), batches);
}

TEST(DrawBatch, VerticesCarryThePixelScaleOfTheirTransform) {
  // Twice the size and turned: one element unit covers two canvas units.
  glm::mat3 m(1.f);
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  m[0] = glm::vec3(2.f * c, 2.f * s, 0.f);
  m[1] = glm::vec3(-2.f * s, 2.f * c, 0.f);
  m[2] = glm::vec3(300.f, 400.f, 1.f);
  eng::UiQuad q = Quad(eng::UiMode::Glyph);
  q.uv = eng::Rect{{0.25f, 0.5f}, {0.5f, 0.25f}};  // flipped in v, as atlases store rows
  eng::UiDrawList list;
  list.Add(m, q);
  for (const eng::UiVertex& v : list.vertices()) {
    EXPECT_FLOAT_EQ(v.scale.x, 0.5f);
    EXPECT_FLOAT_EQ(v.scale.y, 0.25f / 100.f);
    EXPECT_FLOAT_EQ(v.scale.z, 0.25f / 50.f);
  }

  // A collapsed transform draws nothing, but must not hand the shader an infinity.
  list.Clear();
  list.Add(glm::mat3(0.f), q);
  EXPECT_TRUE(std::isfinite(list.vertices()[0].scale.x));
}

}  // namespace
