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

}  // namespace
}  // namespace tt::test
