/*
 * Each builder creates a named object in the given scene, places it, gives it a collider and
 * returns a reference, so a test can add components or change it further. Boxes and spheres also
 * get a RigidBody unless the dynamic flag is false; the floor has none.
 */
#pragma once
// Small scene builders shared by the physics tests.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace eng::test {

// A 20 × 1 × 20 floor whose top face is at y = 0.
inline GameObject& MakeFloor(Scene& scene, int layer = 0) {
  GameObject& go = scene.CreateGameObject("Floor");
  go.SetLayer(layer);
  // The box is centred on its position, so the top face lies at -0.5 + 1 / 2 = 0.
  go.transform().SetPosition({0, -0.5f, 0});
  go.AddComponent<BoxCollider>().SetSize({20, 1, 20});
  return go;
}

// Size is the full edge length: the default box at y = 0.5 has its bottom face at 0.
inline GameObject& MakeBox(Scene& scene, const glm::vec3& pos, const glm::vec3& size = glm::vec3(1.f),
                           bool dynamic = true, const std::string& name = "Box") {
  GameObject& go = scene.CreateGameObject(name);
  go.transform().SetPosition(pos);
  go.AddComponent<BoxCollider>().SetSize(size);
  if (dynamic) go.AddComponent<RigidBody>();
  return go;
}

inline GameObject& MakeSphere(Scene& scene, const glm::vec3& pos, float radius, bool dynamic = true,
                              const std::string& name = "Sphere") {
  GameObject& go = scene.CreateGameObject(name);
  go.transform().SetPosition(pos);
  go.AddComponent<SphereCollider>().SetRadius(radius);
  if (dynamic) go.AddComponent<RigidBody>();
  return go;
}

}  // namespace eng::test
