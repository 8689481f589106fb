/*
 * Lists the light with the scene's Renderer while it is enabled and takes its direction from the
 * transform on each call.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace eng {

glm::vec3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() { scene().Service<Renderer>().Add(*this); }
void Light::OnDisable() {
  if (auto* r = scene().FindService<Renderer>()) r->Remove(*this);
}

}  // namespace eng
