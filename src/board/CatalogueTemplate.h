#pragma once
// CatalogueTemplate: a catalogue object ready to copy: its template data turned, once, into
// one shared mesh (every part merged, each part's colour and shine on its vertices, with a
// merged coarse stand-in for shadows and small sizes) and a convex hull of at most kHullPoints
// points. A copy is a game object with one white mesh renderer and a hull collider; the board
// adds the rigid body and the DragableObject. (A few-point hull settles and sleeps far sooner
// than a compound of primitives, which keeps a heap of hundreds cheap to step.)
//
// Model size: a template is authored to fit a 1 × 1 × 1 box; the copy's root carries the
// game's object scale (28, 12.6, 28), so meshes and shapes are pre-divided by it and a copy
// at that scale is kObjectSize world units across. Building the meshes is the expensive
// part and happens once, in the constructor.
#include <memory>
#include <vector>

#include "board/ObjectTemplate.h"
#include "engine/core/Prefab.h"
#include "engine/render/Primitives.h"

namespace tt {

class CatalogueTemplate : public eng::Prefab {
 public:
  // World size of the largest extent of an object on the board at its base scale.
  static constexpr float kObjectSize = 1.3f;
  static constexpr int kHullPoints = 12;

  explicit CatalogueTemplate(ObjectTemplate data);
  eng::GameObject& Instantiate(eng::Scene& scene, eng::Transform* parent = nullptr) const override;

  const ObjectTemplate& data() const { return data_; }
  // The merged mesh; vertex colour rgb = the part's colour, a = its shine.
  const eng::MeshPtr& mesh() const { return mesh_; }
  // Hull points in the copy's local units.
  const std::vector<glm::vec3>& hull() const { return *hull_; }

 private:
  ObjectTemplate data_;
  eng::MeshPtr mesh_;
  std::shared_ptr<const std::vector<glm::vec3>> hull_;
};

}  // namespace tt
