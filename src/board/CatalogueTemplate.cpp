#include "board/CatalogueTemplate.h"

#include <algorithm>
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
  for (size_t i = 0; i < data_.parts.size(); ++i) {
    const auto& part = data_.parts[i];
    const auto& [mesh, pose] = placed[i];
    eng::MeshPtr stand = eng::MeshLod::ShadowProxy(*mesh);
    if (!stand) stand = mesh;
    if (const float r = RoundRadius(part); r > 0.f && diagonal > 0.f) {
      const int around = eng::MeshLod::SegmentsAround(r / diagonal * eng::MeshLod::kCoarseBelowPixels);
      if (eng::MeshPtr fewer = PartWithSegments(part, around); fewer && fewer->triangleCount() < stand->triangleCount())
        stand = fewer;
    }
    coarse->Append(*stand, pose, glm::vec4(part.color, part.shine));
  }
  coarse->Finish();
  // Appended part by part, the vertex and index lists hold up to twice what they use; the
  // catalogue keeps every unlocked pack's templates for the run (hundreds of meshes late in
  // the game), so it keeps exact copies.
  mesh_ = std::make_shared<const eng::MeshData>(*fine);
  if (coarse->triangleCount() < fine->triangleCount())
    eng::MeshLod::SetShadowProxy(*mesh_, std::make_shared<const eng::MeshData>(*coarse));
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
