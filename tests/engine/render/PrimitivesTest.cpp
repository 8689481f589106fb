#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/StaticState.h"
#include "engine/render/MeshLod.h"
#include "engine/render/Primitives.h"

namespace {

using eng::MeshPtr;
using eng::Primitives;
constexpr float kPi = 3.14159265f;

struct Shape {
  const char* name;
  // A function and not a mesh, so that building happens in the loop, under the shape's trace.
  std::function<MeshPtr()> build;
  float volume;  // analytic volume, or < 0 when only "positive" is checked
  // A fraction of the volume, not an absolute error. Curved shapes need more of it, because flat
  // facets cut inside the true surface.
  float tolerance;
};

// Closed with outward winding: the area vectors of all triangles cancel, and the signed
// volume (divergence theorem) is positive and matches the solid.
TEST(Primitives, ShapesAreClosedOutwardAndUnitNormal) {
  // The inner points make this outline concave, so filling it by a plain fan from one corner could
  // put triangles outside it.
  const std::vector<glm::vec2> star = {{0, 1}, {0.3f, 0.3f}, {1, 0.2f}, {0.4f, -0.2f}, {0.6f, -1},
                                       {0, -0.5f}, {-0.6f, -1}, {-0.4f, -0.2f}, {-1, 0.2f}, {-0.3f, 0.3f}};
  // The rounded box adds up the inner cube (0.216), six face slabs (0.432), twelve quarter
  // cylinders that make three whole ones (0.226) and eight corners that make one ball (0.034),
  // about 0.908. The capsule's height of 1 includes its caps, which leaves 1 - 2 · 0.25 = 0.5 for
  // the straight part. The wedge is half of its 1 × 1 × 2 box.
  const std::vector<Shape> shapes = {
      {"box", [] { return Primitives::Box({1, 2, 3}); }, 6.f, 1e-4f},
      // Inner cube of side 0.6 grown by a 0.2 ball (Minkowski sum).
      {"rounded box", [] { return Primitives::RoundedBox({1, 1, 1}, 0.2f); },
       0.216f + 6 * 0.36f * 0.2f + 3 * kPi * 0.6f * 0.04f + 4.f / 3 * kPi * 0.008f, 0.01f},
      {"sphere", [] { return Primitives::Sphere(0.5f, 48, 32); }, 4.f / 3 * kPi * 0.125f, 0.01f},
      {"capsule", [] { return Primitives::Capsule(0.25f, 1.f, 48, 16); }, kPi * 0.0625f * 0.5f + 4.f / 3 * kPi * 0.015625f, 0.01f},
      {"cylinder", [] { return Primitives::Cylinder(0.5f, 1.f, 64); }, kPi * 0.25f, 0.01f},
      {"cone", [] { return Primitives::Cone(0.5f, 1.f, 64); }, kPi * 0.25f / 3, 0.01f},
      {"torus", [] { return Primitives::Torus(1.f, 0.25f, 64, 32); }, 2 * kPi * kPi * 1.f * 0.0625f, 0.02f},
      {"wedge", [] { return Primitives::Wedge({1, 1, 2}); }, 1.f, 1e-4f},
      {"lathe", [] { return Primitives::Lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 64); }, kPi * 0.25f, 0.01f},
      {"lathe open ends", [] { return Primitives::Lathe({{0.4f, 0.5f}, {0.2f, -0.5f}}, 32); }, -1.f, 0.f},
      {"extrude concave", [star] { return Primitives::Extrude(star, 0.5f); }, -1.f, 0.f},
      {"extrude square clockwise", [] { return Primitives::Extrude({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2.f); }, 2.f, 1e-4f},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const MeshPtr mesh = shape.build();
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->triangleCount(), 0u);
    glm::dvec3 area(0.0);
    double volume = 0.0, totalArea = 0.0;
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    // Written as t + 2 < size because size() - 2 would wrap round to a huge number on an empty
    // list.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      // An assertion, so a bad index ends the test before it is used to read v.
      ASSERT_LT(std::max({idx[t], idx[t + 1], idx[t + 2]}), v.size());
      // Doubles keep rounding small in sums whose terms are meant to cancel.
      const glm::dvec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
      // The length is twice the triangle's area. Both area sums carry that factor, so their ratio
      // is unaffected.
      const glm::dvec3 cr = glm::cross(b - a, c - a);
      // No triangle without area: it would cost a draw its set-up and cover nothing.
      EXPECT_GT(glm::length(cr), 1e-6) << "triangle " << t / 3;
      area += cr;
      totalArea += glm::length(cr);
      // Signed volume of the tetrahedron from the origin to this triangle. Triangles facing the
      // origin count negative, so the parts outside the solid cancel.
      volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    // Measured against the total area, so the limit holds for small and large shapes alike.
    EXPECT_LT(glm::length(area), 1e-3 * totalArea) << "surface has a hole";
    EXPECT_GT(volume, 0.0) << "triangles wound inwards";
    if (shape.volume > 0) {
      EXPECT_NEAR(volume, shape.volume, shape.volume * shape.tolerance);
    }
    for (const auto& vert : v) {
      EXPECT_NEAR(glm::length(vert.normal), 1.f, 1e-4f);
      EXPECT_NEAR(glm::length(vert.outlineNormal), 1.f, 1e-4f);
    }
    EXPECT_EQ(mesh->positions().size(), v.size());
  }
}

TEST(Primitives, OutlineNormalsAverageHardCorners) {
  const MeshPtr box = Primitives::Box({2, 2, 2});
  // Corners lie at (±1, ±1, ±1), so the unit diagonal has components of 1 / √3 ≈ 0.577, and so
  // does the normalised sum of the three face normals.
  for (const auto& v : box->vertices()) {
    // Every box corner is shared by three faces: its hull normal points along the diagonal.
    EXPECT_NEAR(std::abs(v.outlineNormal.x), 1.f / std::sqrt(3.f), 1e-4f);
    EXPECT_NEAR(glm::dot(v.outlineNormal, glm::normalize(v.position)), 1.f, 1e-4f);
  }
  EXPECT_EQ(box->boundsMin(), glm::vec3(-1));
  EXPECT_EQ(box->boundsMax(), glm::vec3(1));
}

TEST(Primitives, SameParametersShareOneMeshUntilReset) {
  eng::StaticState::ResetAll();
  const MeshPtr a = Primitives::Sphere(0.5f), b = Primitives::Sphere(0.5f), c = Primitives::Sphere(0.6f);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_NE(a.get(), c.get());
  EXPECT_NE(a->id(), c->id());
  EXPECT_EQ(Primitives::Lathe({{0, 0}, {1, 1}}).get(), Primitives::Lathe({{0, 0}, {1, 1}}).get());
  EXPECT_NE(Primitives::Lathe({{0, 0}, {1, 1}}).get(), Primitives::Lathe({{0, 0}, {1, 2}}).get());
  // Two spheres and two lathes; the repeated calls added nothing.
  EXPECT_EQ(Primitives::CacheSize(), 4u);
  eng::StaticState::ResetAll();
  EXPECT_EQ(Primitives::CacheSize(), 0u);
  // The variable a still holds the old mesh, so its address cannot be reused and the comparison
  // means something.
  EXPECT_NE(Primitives::Sphere(0.5f).get(), a.get()) << "a reset builds afresh";
  EXPECT_EQ(a->triangleCount(), Primitives::Sphere(0.5f)->triangleCount()) << "the old mesh stays valid";
}

// Curved shapes get a coarser shadow stand-in: fewer triangles, the same closed outward
// shape in about the same bounds; flat shapes and the cache count are unaffected.
TEST(Primitives, CurvedShapesRegisterACoarserClosedShadowStandIn) {
  eng::StaticState::ResetAll();
  const std::vector<std::pair<const char*, MeshPtr>> curved = {
      {"sphere", Primitives::Sphere(0.5f)},
      {"rounded box", Primitives::RoundedBox({1, 1, 1}, 0.2f)},
      {"capsule", Primitives::Capsule(0.25f, 1.f)},
      {"cylinder", Primitives::Cylinder(0.5f, 1.f)},
      {"cone", Primitives::Cone(0.5f, 1.f)},
      {"torus", Primitives::Torus(0.5f, 0.15f)},
      {"lathe", Primitives::Lathe({{0, -0.5f}, {0.5f, -0.3f}, {0.3f, 0.5f}, {0, 0.5f}})},
  };
  for (const auto& [name, mesh] : curved) {
    SCOPED_TRACE(name);
    const MeshPtr proxy = eng::MeshLod::ShadowProxy(*mesh);
    ASSERT_TRUE(proxy);
    EXPECT_LT(proxy->triangleCount(), mesh->triangleCount());
    glm::dvec3 area(0.0);
    double volume = 0.0;
    for (size_t t = 0; t + 2 < proxy->indices().size(); t += 3) {
      const glm::dvec3 a = proxy->vertices()[proxy->indices()[t]].position,
                       b = proxy->vertices()[proxy->indices()[t + 1]].position,
                       c = proxy->vertices()[proxy->indices()[t + 2]].position;
      area += glm::cross(b - a, c - a);
      volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    EXPECT_LT(glm::length(area), 1e-4);
    EXPECT_GT(volume, 0.0);
    // Both sample the same surface, at different angles: the bounds agree within a few %.
    const glm::vec3 slack = 0.03f * (mesh->boundsMax() - mesh->boundsMin());
    // Compared per axis: a sphere 1 unit wide may differ by 0.03 at either end.
    EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(proxy->boundsMin() - mesh->boundsMin()), slack)));
    EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(proxy->boundsMax() - mesh->boundsMax()), slack)));
  }
  EXPECT_FALSE(eng::MeshLod::ShadowProxy(*Primitives::Box({1, 1, 1})));
  // The extra entry is the box built in the line before last: seven curved shapes and one box make
  // 8.
  EXPECT_EQ(Primitives::CacheSize(), curved.size() + 1) << "stand-ins stay out of the shape cache";
  EXPECT_EQ(eng::MeshLod::Count(), curved.size());
  eng::StaticState::ResetAll();
  EXPECT_EQ(eng::MeshLod::Count(), 0u);
}

// Segments for a stand-in's round part: the fewest whose chords stay within 0.75 pixels of
// the curve, between 6 and 64.
TEST(Primitives, StandInSegmentsKeepTheOutlineWithinThreeQuartersOfAPixel) {
  // Largest gap between an arc and its chord when a circle of radius r is cut into n segments. For
  // r = 8, 8 segments give 0.61 and 7 give 0.79, so 8 is the fewest within 0.75.
  const auto sag = [](float r, int n) { return r * (1.f - std::cos(kPi / static_cast<float>(n))); };
  for (float r : {3.f, 8.f, 15.f, 40.f, 120.f}) {
    const int n = eng::MeshLod::SegmentsAround(r);
    EXPECT_LE(sag(r, n), 0.75f) << r;
    // At 6 the lower limit may be what holds the count, so fewer segments could also meet the
    // tolerance.
    if (n > 6) {
      EXPECT_GT(sag(r, n - 1), 0.75f) << r << ": one fewer would still do";
    }
  }
  EXPECT_EQ(eng::MeshLod::SegmentsAround(0.f), 6);
  EXPECT_EQ(eng::MeshLod::SegmentsAround(NAN), 6);
  // Here the upper limit wins over the tolerance: 64 segments at this radius leave a gap of about
  // 1200 pixels.
  EXPECT_EQ(eng::MeshLod::SegmentsAround(1e6f), 64);
}

TEST(Primitives, BadParametersGiveSmallValidMeshes) {
  // Sizes that are zero, negative or NaN, segment counts too low for a solid, a corner radius of 5
  // on a box of half-width 0.5, and a capsule of height 0.1 whose caps alone need 1.
  for (const MeshPtr& m : {Primitives::Box({0, -1, NAN}), Primitives::Sphere(-1.f, 1, 0), Primitives::RoundedBox({1, 1, 1}, 5.f),
                           Primitives::Capsule(0.5f, 0.1f), Primitives::Torus(1, 0.2f, 0, 0)}) {
    ASSERT_TRUE(m);
    EXPECT_GT(m->triangleCount(), 0u);
    // One NaN or infinite component makes the sum non-finite, so a single test covers all three.
    for (const auto& v : m->vertices()) EXPECT_TRUE(std::isfinite(v.position.x + v.position.y + v.position.z));
  }
  // Too few points to make a solid: an empty mesh, not a crash.
  EXPECT_EQ(Primitives::Extrude({{0, 0}, {1, 0}}, 1.f)->triangleCount(), 0u);
  EXPECT_EQ(Primitives::Extrude({{0, 0}, {1, 0}}, 1.f)->boundsMax(), glm::vec3(0.f)) << "an empty mesh has no extent";
  EXPECT_EQ(Primitives::Lathe({{1, 1}})->triangleCount(), 0u);
}

}  // namespace
