#include "board/CatalogueTemplate.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "common/Constant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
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
  // One merged mesh per colour: a few draws per object instead of one per part.
  struct Bucket {
    glm::vec3 color;
    float shine;
    std::shared_ptr<eng::MeshData> mesh;
  };
  std::vector<Bucket> buckets;
  for (const auto& part : data_.parts) {
    auto bucket = std::find_if(buckets.begin(), buckets.end(),
                               [&](const Bucket& b) { return b.color == part.color && b.shine == part.shine; });
    if (bucket == buckets.end()) {
      buckets.push_back({part.color, part.shine, std::make_shared<eng::MeshData>()});
      bucket = buckets.end() - 1;
    }
    auto [mesh, stretch] = PartMesh(part);
    const glm::mat4 pose = glm::translate(glm::mat4(1.f), part.position) *
                           glm::mat4_cast(ObjectTemplate::Rotation(part.rotation)) * glm::scale(glm::mat4(1.f), stretch);
    bucket->mesh->Append(*mesh, toLocal * pose);
  }
  for (auto& b : buckets) {
    b.mesh->Finish();
    meshes_.push_back({b.mesh, glm::vec4(b.color, 1.f), b.shine});
  }
  hull_ = std::make_shared<const std::vector<glm::vec3>>(Hull(data_));
}

eng::GameObject& CatalogueTemplate::Instantiate(eng::Scene& scene, eng::Transform* parent) const {
  auto& go = scene.CreateGameObject(name(), parent);
  for (size_t i = 0; i < meshes_.size(); ++i) {
    // The first colour sits on the root; further colours on children that follow it.
    eng::GameObject& holder = i == 0 ? go : scene.CreateGameObject(name() + "_part", &go.transform());
    auto& r = holder.AddComponent<eng::MeshRenderer>();
    r.SetMesh(meshes_[i].mesh);
    r.SetColor(meshes_[i].color);
    r.SetSpecular(meshes_[i].specular);
  }
  go.AddComponent<eng::MeshCollider>().SetHull(hull_);
  return go;
}

}  // namespace tt
