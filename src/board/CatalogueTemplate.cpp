#include "board/CatalogueTemplate.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshLod.h"
#include "engine/render/MeshRenderer.h"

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
  // stand-ins merge the same way into the object's stand-in.
  auto fine = std::make_shared<eng::MeshData>();
  auto coarse = std::make_shared<eng::MeshData>();
  for (const auto& part : data_.parts) {
    auto [mesh, stretch] = PartMesh(part);
    const glm::mat4 pose = toLocal * glm::translate(glm::mat4(1.f), part.position) *
                           glm::mat4_cast(ObjectTemplate::Rotation(part.rotation)) * glm::scale(glm::mat4(1.f), stretch);
    const glm::vec4 paint(part.color, part.shine);
    fine->Append(*mesh, pose, paint);
    const eng::MeshPtr proxy = eng::MeshLod::ShadowProxy(*mesh);
    coarse->Append(proxy ? *proxy : *mesh, pose, paint);
  }
  fine->Finish();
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
