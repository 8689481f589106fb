#pragma once
// Prefab: a template that makes ready-built copies of a game object (its components,
// meshes and colliders set up). Pools hand out copies and take them back; the prefab itself
// holds only shared, immutable data (meshes, shapes), so copies are cheap.
#include <string>

namespace eng {

class GameObject;
class Scene;
class Transform;

class Prefab {
 public:
  virtual ~Prefab() = default;
  const std::string& name() const { return name_; }
  // A new copy, active, at the scene root or under parent.
  virtual GameObject& Instantiate(Scene& scene, Transform* parent = nullptr) const = 0;

 protected:
  explicit Prefab(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

}  // namespace eng
