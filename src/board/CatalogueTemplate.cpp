#include "board/CatalogueTemplate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshLod.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace tt {
namespace {

using Shape = ObjectTemplate::Shape;

// The part's primitive and the scale that stretches it to the part's size.
std::pair<eng::MeshPtr, glm::vec3> PartMesh(const ObjectTemplate::Part& p) {
  const int seg = p.segments > 0 ? p.segments : 24;
  switch (p.shape) {
    case Shape::Box: return {eng::Primitives::Box(p.size), glm::vec3(1.f)};
    case Shape::RoundedBox: return {eng::Primitives::RoundedBox(p.size, p.radius), glm::vec3(1.f)};
    case Shape::Sphere: return {eng::Primitives::Sphere(0.5f), p.size};
    case Shape::Capsule: return {eng::Primitives::Capsule(p.radius, p.height), glm::vec3(1.f)};
    case Shape::Cylinder: return {eng::Primitives::Cylinder(0.5f, 1.f, seg), p.size};
    case Shape::Cone: return {eng::Primitives::Cone(0.5f, 1.f, seg), p.size};
    case Shape::Torus: return {eng::Primitives::Torus(p.radius, p.tube), glm::vec3(1.f)};
    case Shape::Wedge: return {eng::Primitives::Wedge(p.size), glm::vec3(1.f)};
    case Shape::Lathe: return {eng::Primitives::Lathe(p.points, seg), glm::vec3(1.f)};
    case Shape::Extrude: return {eng::Primitives::Extrude(p.points, p.depth), glm::vec3(1.f)};
  }
  return {eng::Primitives::Box(glm::vec3(0.1f)), glm::vec3(1.f)};
}

// The part's radius around the axis its segments go round, in model units; 0 for parts
// without segments (boxes, wedges, outlines).
float RoundRadius(const ObjectTemplate::Part& p) {
  switch (p.shape) {
    case Shape::Sphere: return 0.5f * std::max({p.size.x, p.size.y, p.size.z});
    case Shape::Cylinder:
    case Shape::Cone: return 0.5f * std::max(p.size.x, p.size.z);
    case Shape::Capsule: return p.radius;
    case Shape::Torus: return p.radius + p.tube;
    case Shape::Lathe: {
      float r = 0.f;
      for (const glm::vec2& q : p.points) r = std::max(r, q.x);
      return r;
    }
    default: return 0.f;
  }
}

// The part's primitive with `around` segments round its axis (the rest as PartMesh has it),
// or null for parts without segments.
eng::MeshPtr PartWithSegments(const ObjectTemplate::Part& p, int around) {
  switch (p.shape) {
    case Shape::Sphere: return eng::Primitives::Sphere(0.5f, around, std::max(4, (around * 9 + 13) / 14));
    case Shape::Capsule: return eng::Primitives::Capsule(p.radius, p.height, around, 2);
    case Shape::Cylinder: return eng::Primitives::Cylinder(0.5f, 1.f, around);
    case Shape::Cone: return eng::Primitives::Cone(0.5f, 1.f, around);
    case Shape::Torus: return eng::Primitives::Torus(p.radius, p.tube, around, 8);
    case Shape::Lathe: return eng::Primitives::Lathe(p.points, around);
    default: return nullptr;
  }
}

// Whether part b is part a mirrored through the plane y = y0 (model units): the same shape,
// size and paint, its box a's box reflected. Seen along y the two cover the same ground.
struct Box {
  glm::vec3 lo{0.f}, hi{0.f};
  float Volume() const { return (hi.x - lo.x) * (hi.y - lo.y) * (hi.z - lo.z); }
};
bool MirrorOf(const ObjectTemplate::Part& a, const Box& aBox, const ObjectTemplate::Part& b, const Box& bBox,
              float y0) {
  constexpr float kTol = 2e-3f;
  auto near = [](glm::vec3 p, glm::vec3 q) { return glm::all(glm::lessThanEqual(glm::abs(p - q), glm::vec3(kTol))); };
  if (a.shape != b.shape || !near(a.color, b.color) || std::abs(a.shine - b.shine) > kTol || !near(a.size, b.size) ||
      std::abs(a.radius - b.radius) > kTol || std::abs(a.height - b.height) > kTol || std::abs(a.tube - b.tube) > kTol ||
      std::abs(a.depth - b.depth) > kTol || a.points != b.points)
    return false;
  const glm::vec3 lo = aBox.lo, hi = aBox.hi;
  if (std::abs(lo.y + hi.y - 2.f * y0) < kTol) return false;  // a part across the plane mirrors itself
  return near(bBox.lo, {lo.x, 2.f * y0 - hi.y, lo.z}) && near(bBox.hi, {hi.x, 2.f * y0 - lo.y, hi.z});
}

// Whether a rotation (Euler degrees) is made of quarter turns only.
bool SquareTurned(const glm::vec3& degrees) {
  for (int k = 0; k < 3; ++k) {
    const float q = degrees[k] / 90.f;
    if (std::abs(q - std::round(q)) > 1e-3f) return false;
  }
  return true;
}

// Model units -> the copy's local units: the copy's root carries OBJECT_SCALE, so local sizes
// are divided by it, and multiplied by the world size an object should have.
glm::vec3 ModelToLocal() { return glm::vec3(CatalogueTemplate::kObjectSize) / Constant::OBJECT_SCALE; }

// Points on the template's surface (from its collision hints when it has them, else from its
// parts), in local units, reduced to a small well-spread hull.
std::vector<glm::vec3> Hull(const ObjectTemplate& t) {
  constexpr float kSpacing = 0.08f;
  std::vector<ObjectTemplate::SurfacePoint> samples;
  for (const auto& c : t.colliders) {
    ObjectTemplate::Part p;
    p.position = c.position;
    p.rotation = c.rotation;
    switch (c.shape) {
      case ObjectTemplate::ColliderShape::Box:
        p.shape = ObjectTemplate::Shape::Box;
        p.size = c.size;
        break;
      case ObjectTemplate::ColliderShape::Sphere:
        p.shape = ObjectTemplate::Shape::Sphere;
        p.size = glm::vec3(2.f * c.radius);
        break;
      case ObjectTemplate::ColliderShape::Capsule:
        p.shape = ObjectTemplate::Shape::Capsule;
        p.radius = c.radius;
        p.height = c.height;
        break;
    }
    ObjectTemplate::SampleSurface(p, kSpacing, samples);
  }
  if (samples.empty())
    for (const auto& part : t.parts) ObjectTemplate::SampleSurface(part, kSpacing, samples);
  std::vector<glm::vec3> points;
  points.reserve(samples.size());
  for (const auto& s : samples) points.push_back(s.position * ModelToLocal());
  if (points.empty()) points.push_back(glm::vec3(0.f));
  return eng::MeshCollider::BuildHull(points, CatalogueTemplate::kHullPoints);
}

}  // namespace

CatalogueTemplate::CatalogueTemplate(ObjectTemplate data) : Prefab(data.name), data_(std::move(data)) {
  const glm::mat4 toLocal = glm::scale(glm::mat4(1.f), ModelToLocal());
  // Every part in one mesh, its colour and shine painted on its vertices: one draw per object
  // (a software rasteriser pays for every draw of every instance). The parts' coarse
  // stand-ins merge the same way into the object's stand-in. There a round part gets only as
  // many segments as its size needs: the stand-in is drawn while the whole object spans
  // fewer than MeshLod::kCoarseBelowPixels, so a wheel a tenth of the object's size needs
  // far fewer than the body.
  auto fine = std::make_shared<eng::MeshData>();
  auto coarse = std::make_shared<eng::MeshData>();
  // The shadow's stand-in: the coarse one without the faces mirrored underneath. A part and
  // its mirror through the body's middle height cover the same ground seen along the toy's
  // thickness, so a toy lying flat casts the same shadow with one of them (and one tilted
  // nearly so; the map's cells are coarse and its edges blurred). The coarse stand-in holds
  // the parts in runs by side (MeshLod::Sides), so a small toy seen from above or below
  // is lit without the face it turns away.
  auto casting = std::make_shared<eng::MeshData>();
  std::vector<std::pair<eng::MeshPtr, glm::mat4>> placed;  // each part's mesh and pose
  for (const auto& part : data_.parts) {
    auto [mesh, stretch] = PartMesh(part);
    placed.emplace_back(mesh, toLocal * glm::translate(glm::mat4(1.f), part.position) *
                                  glm::mat4_cast(ObjectTemplate::Rotation(part.rotation)) *
                                  glm::scale(glm::mat4(1.f), stretch));
    fine->Append(*mesh, placed.back().second, glm::vec4(part.color, part.shine));
  }
  fine->Finish();
  // The object's diagonal in model units (local units back through the copy's scale).
  const float diagonal = glm::length((fine->boundsMax() - fine->boundsMin()) / ModelToLocal());
  // Each part's own box in model units, and the middle height of the body (its largest part).
  std::vector<Box> boxes(data_.parts.size());
  size_t body = 0;
  for (size_t i = 0; i < data_.parts.size(); ++i) {
    const glm::mat4 toModel = glm::scale(glm::mat4(1.f), 1.f / ModelToLocal()) * placed[i].second;
    Box& b = boxes[i];
    b.lo = glm::vec3(std::numeric_limits<float>::max());
    b.hi = -b.lo;
    for (const auto& v : placed[i].first->vertices()) {
      const glm::vec3 q(toModel * glm::vec4(v.position, 1.f));
      b.lo = glm::min(b.lo, q);
      b.hi = glm::max(b.hi, q);
    }
    if (b.Volume() > boxes[body].Volume()) body = i;
  }
  const float y0 = data_.parts.empty() ? 0.f : 0.5f * (boxes[body].lo.y + boxes[body].hi.y);
  // Each part's run in the stand-in: 0 shows only from the toy's top (+y), 2 only from
  // underneath, 1 from either. A part and its mirror through the body's middle, each wholly
  // on its own side of it, hide each other: seen along y the near one covers the far one.
  std::vector<int> run(data_.parts.size(), 1);
  for (size_t i = 0; i < data_.parts.size(); ++i)
    for (size_t j = i + 1; j < data_.parts.size() && run[i] == 1; ++j) {
      if (run[j] != 1 || !MirrorOf(data_.parts[i], boxes[i], data_.parts[j], boxes[j], y0)) continue;
      // A part across the middle still hides its mirror where each of its upright chords has
      // its middle on its own side: true for a sphere turned by quarter turns.
      const float mid = 0.5f * (boxes[i].lo.y + boxes[i].hi.y);
      const bool chordsAtCentre = data_.parts[i].shape == Shape::Sphere && SquareTurned(data_.parts[i].rotation);
      if (boxes[i].lo.y >= y0 - 1e-3f || (chordsAtCentre && mid > y0 + 1e-3f)) run[i] = 0, run[j] = 2;
      else if (boxes[i].hi.y <= y0 + 1e-3f || (chordsAtCentre && mid < y0 - 1e-3f)) run[i] = 2, run[j] = 0;
    }
  std::vector<size_t> cuts;
  for (int r = 0; r < 3; ++r) {
    for (size_t i = 0; i < data_.parts.size(); ++i) {
      if (run[i] != r) continue;
      const auto& part = data_.parts[i];
      const auto& [mesh, pose] = placed[i];
      eng::MeshPtr stand = eng::MeshLod::ShadowProxy(*mesh);
      if (!stand) stand = mesh;
      if (const float rr = RoundRadius(part); rr > 0.f && diagonal > 0.f) {
        const int around = eng::MeshLod::SegmentsAround(rr / diagonal * eng::MeshLod::kCoarseBelowPixels);
        if (eng::MeshPtr fewer = PartWithSegments(part, around); fewer && fewer->triangleCount() < stand->triangleCount())
          stand = fewer;
      }
      coarse->Append(*stand, pose, glm::vec4(part.color, part.shine));
      if (r < 2) casting->Append(*stand, pose, glm::vec4(part.color, part.shine));
    }
    cuts.push_back(coarse->indices().size());
  }
  cuts.pop_back();
  coarse->Finish(&cuts);
  casting->Finish();
  // Appended part by part, the vertex and index lists hold up to twice what they use; the
  // catalogue keeps every unlocked pack's templates for the run (hundreds of meshes late in
  // the game), so it keeps exact copies.
  mesh_ = std::make_shared<const eng::MeshData>(*fine);
  if (coarse->triangleCount() < fine->triangleCount())
    eng::MeshLod::SetShadowProxy(*mesh_, std::make_shared<const eng::MeshData>(*coarse));
  if (casting->triangleCount() < std::min(coarse->triangleCount(), fine->triangleCount())) {
    eng::MeshLod::SetCasterProxy(*mesh_, std::make_shared<const eng::MeshData>(*casting));
    eng::MeshLod::SetSides(*mesh_, {static_cast<int>(cuts[0]), static_cast<int>(cuts[1])});
  }
  hull_ = std::make_shared<const std::vector<glm::vec3>>(Hull(data_));
}

eng::GameObject& CatalogueTemplate::Instantiate(eng::Scene& scene, eng::Transform* parent) const {
  auto& go = scene.CreateGameObject(name(), parent);
  auto& r = go.AddComponent<eng::MeshRenderer>();
  r.SetMesh(mesh_);
  // The colours and shine are the vertices' own; white and full specular pass them through.
  r.SetColor(glm::vec4(1.f));
  r.SetSpecular(1.f);
  go.AddComponent<eng::MeshCollider>().SetHull(hull_);
  return go;
}

}  // namespace tt
