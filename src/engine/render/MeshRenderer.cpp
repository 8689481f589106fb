/*
 * Keeps the component listed with the scene's Renderer while enabled; disabling skips the removal
 * if no Renderer is found.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace eng {

void MeshRenderer::OnEnable() { scene().Service<Renderer>().Add(*this); }
void MeshRenderer::OnDisable() {
  if (auto* r = scene().FindService<Renderer>()) r->Remove(*this);
}

}  // namespace eng
