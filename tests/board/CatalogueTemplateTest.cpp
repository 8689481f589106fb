#include "board/CatalogueTemplate.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshLod.h"
#include "engine/render/MeshRenderer.h"
#include "support/GameHarness.h"

namespace tt::test {
namespace {

// Three parts in two colours, one colour at two shines: the paint must keep each part's own.
constexpr const char* kThreeParts = R"({
  "name": "painted",
  "color": "#FF8800",
  "parts": [
    {"type": "box", "size": [0.6, 0.4, 0.4], "pos": [0, 0, 0], "rot": [0, 0, 0], "color": "#ff8800", "shine": 0.4},
    {"type": "sphere", "size": [0.3, 0.3, 0.3], "pos": [0, 0.3, 0], "rot": [0, 0, 0], "color": "#00ff00", "shine": 0.9},
    {"type": "cylinder", "size": [0.2, 0.3, 0.2], "pos": [0.2, -0.2, 0], "rot": [0, 0, 90], "color": "#ff8800", "shine": 0.1}
  ],
  "colliders": [{"type": "box", "size": [0.6, 0.6, 0.4]}]
})";

using Paint = std::tuple<float, float, float, float>;

std::map<Paint, size_t> PaintCounts(const eng::MeshData& mesh) {
  std::map<Paint, size_t> out;
  for (const auto& v : mesh.vertices()) ++out[{v.color.r, v.color.g, v.color.b, v.color.a}];
  return out;
}

Paint PaintOf(const ObjectTemplate::Part& p) { return {p.color.r, p.color.g, p.color.b, p.shine}; }

// One draw per copy: every part in one white renderer's mesh, each vertex carrying its part's
// colour and shine (what the renderer's colour and specular were before), in the part's own
// vertex count; the coarse stand-in is painted alike and is smaller.
TEST(CatalogueTemplate, CopyIsOneMeshPaintedPartByPart) {
  GameHarness h;
  std::string err;
  auto data = ObjectTemplate::Parse(kThreeParts, &err);
  ASSERT_TRUE(data) << err;
  const CatalogueTemplate t(*data);

  eng::GameObject& copy = t.Instantiate(h.scene());
  const auto renderers = copy.GetComponentsInChildren<eng::MeshRenderer>(true);
  ASSERT_EQ(renderers.size(), 1u);
  EXPECT_EQ(renderers[0]->color(), glm::vec4(1.f));
  EXPECT_FLOAT_EQ(renderers[0]->specular(), 1.f);
  ASSERT_EQ(renderers[0]->mesh(), t.mesh());

  const auto& parts = data->parts;
  const auto box = eng::Primitives::Box(parts[0].size);
  const auto sphere = eng::Primitives::Sphere(0.5f);
  const auto cylinder = eng::Primitives::Cylinder(0.5f, 1.f, 24);
  const std::map<Paint, size_t> expected = {{PaintOf(parts[0]), box->vertices().size()},
                                            {PaintOf(parts[1]), sphere->vertices().size()},
                                            {PaintOf(parts[2]), cylinder->vertices().size()}};
  EXPECT_EQ(PaintCounts(*t.mesh()), expected);

  // Parts stand where the template puts them, in the copy's local units: the cylinder (along
  // x after its turn) reaches x = 0.35, the sphere's pole y = 0.45 (model units).
  const glm::vec3 toLocal = glm::vec3(CatalogueTemplate::kObjectSize) / Constant::OBJECT_SCALE;
  EXPECT_NEAR(t.mesh()->boundsMax().x, 0.35f * toLocal.x, 1e-4f);
  EXPECT_NEAR(t.mesh()->boundsMax().y, 0.45f * toLocal.y, 1e-4f);

  const auto coarse = eng::MeshLod::ShadowProxy(*t.mesh());
  ASSERT_TRUE(coarse);
  EXPECT_LT(coarse->triangleCount(), t.mesh()->triangleCount());
  EXPECT_NEAR(coarse->boundsMax().y, t.mesh()->boundsMax().y, 1e-4f);
  std::map<Paint, size_t> coarsePaints = PaintCounts(*coarse);
  EXPECT_EQ(coarsePaints.size(), 3u);
  for (const auto& [paint, count] : coarsePaints) EXPECT_TRUE(expected.count(paint)) << std::get<3>(paint);
  // The small cylinder gets fewer segments than a cylinder's own stand-in: its outline needs
  // no more at the size where the stand-in is drawn.
  EXPECT_LT(coarsePaints[PaintOf(parts[2])], eng::MeshLod::ShadowProxy(*cylinder)->vertices().size());

  // The catalogue holds every unlocked pack's meshes for the run: no spare capacity in them.
  for (const eng::MeshData* m : {t.mesh().get(), coarse.get()}) {
    EXPECT_EQ(m->vertices().capacity(), m->vertices().size());
    EXPECT_EQ(m->indices().capacity(), m->indices().size());
  }
}

// Every round part keeps its place and size in the coarse stand-in, however few segments its
// size gives it: part by part (told apart by paint), the stand-in's box matches the mesh's.
constexpr const char* kRoundParts = R"({
  "name": "round",
  "color": "#FF8800",
  "parts": [
    {"type": "sphere", "size": [0.6, 0.5, 0.6], "pos": [0, 0, 0], "color": "#100000"},
    {"type": "capsule", "radius": 0.05, "height": 0.3, "pos": [0.35, 0, 0], "color": "#200000"},
    {"type": "cylinder", "size": [0.08, 0.2, 0.08], "pos": [-0.35, 0, 0], "rot": [0, 0, 90], "color": "#300000"},
    {"type": "cone", "size": [0.1, 0.2, 0.1], "pos": [0, 0.35, 0], "color": "#400000"},
    {"type": "torus", "radius": 0.08, "tube": 0.02, "pos": [0, -0.3, 0.2], "color": "#500000"},
    {"type": "lathe", "points": [[0, 0], [0.06, 0.02], [0.04, 0.12], [0, 0.14]], "pos": [0.2, 0.2, 0.2], "color": "#600000"},
    {"type": "sphere", "size": [0.06, 0.06, 0.06], "pos": [-0.2, 0.2, 0.25], "color": "#700000"}
  ],
  "colliders": [{"type": "box", "size": [0.8, 0.8, 0.8]}]
})";

TEST(CatalogueTemplate, CoarseStandInKeepsEveryRoundPartsPlaceAndSize) {
  GameHarness h;
  std::string err;
  auto data = ObjectTemplate::Parse(kRoundParts, &err);
  ASSERT_TRUE(data) << err;
  const CatalogueTemplate t(*data);
  const auto coarse = eng::MeshLod::ShadowProxy(*t.mesh());
  ASSERT_TRUE(coarse);
  using Box = std::pair<glm::vec3, glm::vec3>;
  const auto boxes = [](const eng::MeshData& m) {
    std::map<float, Box> out;  // by the part's red
    for (const auto& v : m.vertices()) {
      auto [it, fresh] = out.try_emplace(v.color.r, Box{v.position, v.position});
      it->second = {glm::min(it->second.first, v.position), glm::max(it->second.second, v.position)};
    }
    return out;
  };
  const auto fine = boxes(*t.mesh()), rough = boxes(*coarse);
  ASSERT_EQ(fine.size(), data->parts.size());
  ASSERT_EQ(rough.size(), fine.size());
  const glm::vec3 span = t.mesh()->boundsMax() - t.mesh()->boundsMin();
  for (const auto& [red, box] : fine) {
    SCOPED_TRACE(red);
    const Box& other = rough.at(red);
    // Fewer segments cut a little off the curve, never more than a few % of the object.
    EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(other.first - box.first), 0.03f * span)));
    EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(other.second - box.second), 0.03f * span)));
  }
  EXPECT_LT(coarse->triangleCount() * 2, t.mesh()->triangleCount()) << "small parts need few segments";
}

// A face on top mirrored underneath (eyes in red, a nose across the middle in green): the
// coarse stand-in holds the top's parts first and the bottom's last, so seen from above the
// lit pass draws [0, belowFrom) and from below [aboveTo, end) (MeshLod::Sides), each run
// without the face turned away; the body and the nose, seen from either side, are in both.
// The shadow's stand-in leaves the underneath face out: seen along y it covers the same ground.
constexpr const char* kTwoFaced = R"({
  "name": "two_faced",
  "color": "#FFFFFF",
  "parts": [
    {"type": "sphere", "size": [0.8, 0.4, 0.8], "pos": [0, 0, 0], "color": "#ffffff"},
    {"type": "sphere", "size": [0.1, 0.1, 0.1], "pos": [0.1, 0.18, 0.1], "color": "#ff0000"},
    {"type": "sphere", "size": [0.2, 0.2, 0.2], "pos": [-0.3, 0.02, 0], "color": "#00ff00"},
    {"type": "box", "size": [0.1, 0.1, 0.02], "pos": [0.2, 0.03, -0.3], "rot": [0, 30, 20], "color": "#0000ff"},
    {"type": "sphere", "size": [0.1, 0.1, 0.1], "pos": [0.1, -0.18, 0.1], "color": "#ff0000"},
    {"type": "sphere", "size": [0.2, 0.2, 0.2], "pos": [-0.3, -0.02, 0], "color": "#00ff00"},
    {"type": "box", "size": [0.1, 0.1, 0.02], "pos": [0.2, -0.03, -0.3], "rot": [0, 30, -20], "color": "#0000ff"}
  ],
  "colliders": [{"type": "box", "size": [0.8, 0.4, 0.8]}]
})";

TEST(CatalogueTemplate, MirroredFaceIsLeftOutOnTheSideThatCannotSeeIt) {
  GameHarness h;
  std::string err;
  auto data = ObjectTemplate::Parse(kTwoFaced, &err);
  ASSERT_TRUE(data) << err;
  const CatalogueTemplate t(*data);
  const auto coarse = eng::MeshLod::ShadowProxy(*t.mesh());
  const auto caster = eng::MeshLod::CasterProxy(*t.mesh());
  const auto sides = eng::MeshLod::SidesOf(*t.mesh());
  ASSERT_TRUE(coarse && caster && sides);
  ASSERT_NE(caster, coarse);
  const auto& idx = coarse->indices();
  ASSERT_LE(0, sides->aboveTo);
  ASSERT_LT(sides->aboveTo, sides->belowFrom);
  ASSERT_LT(static_cast<size_t>(sides->belowFrom), idx.size());
  // Per colour in a run: vertices above and below the middle.
  struct Seen {
    int above = 0, below = 0;
    float sumY = 0.f;
  };
  const auto seen = [&](size_t from, size_t to) {
    std::map<float, Seen> out;  // by red + 2 green + 4 blue
    for (size_t k = from; k < to; ++k) {
      const auto& v = coarse->vertices()[idx[k]];
      Seen& s = out[v.color.r + 2.f * v.color.g + 4.f * v.color.b];
      (v.position.y > 0.f ? s.above : s.below)++;
      s.sumY += v.position.y;
    }
    return out;
  };
  constexpr float kWhite = 7.f, kRed = 1.f, kGreen = 2.f, kBlue = 4.f;
  auto top = seen(0, static_cast<size_t>(sides->belowFrom));
  auto bottom = seen(static_cast<size_t>(sides->aboveTo), idx.size());
  EXPECT_GT(top[kRed].above, 0);
  EXPECT_EQ(top[kRed].below, 0);
  EXPECT_GT(bottom[kRed].below, 0);
  EXPECT_EQ(bottom[kRed].above, 0);
  // Across the middle: the spheres (whose upright chords meet at their centres) still hide
  // each other; the tilted boxes do not, so both stay in both runs.
  EXPECT_GT(top[kGreen].sumY, 0.f);
  EXPECT_LT(bottom[kGreen].sumY, 0.f);
  for (auto* run : {&top, &bottom}) {
    EXPECT_GT((*run)[kWhite].above, 0);
    EXPECT_GT((*run)[kWhite].below, 0);
    EXPECT_GT((*run)[kBlue].above, 0);
    EXPECT_GT((*run)[kBlue].below, 0);
  }
  // The shadow's stand-in: one red eye, one green nose, both blue boxes.
  int redBelow = 0, blue = 0;
  for (const auto& v : caster->vertices()) {
    redBelow += v.color.r > 0.5f && v.color.g < 0.5f && v.color.b < 0.5f && v.position.y < 0.f ? 1 : 0;
    blue += v.color.b > 0.5f && v.color.r < 0.5f ? 1 : 0;
  }
  EXPECT_EQ(redBelow, 0);
  EXPECT_EQ(blue, 2 * static_cast<int>(eng::Primitives::Box({0.1f, 0.1f, 0.02f})->vertices().size()));
  EXPECT_LT(caster->triangleCount(), coarse->triangleCount());
}

}  // namespace
}  // namespace tt::test
