#pragma once
// MeshRenderer: draws a shared mesh at its object's transform with a lit, toy-like material
// (base colour, a little specular), optionally casting and receiving shadows and with an
// outline (an inverted hull) in a colour and width.
//
//   auto& r = go.AddComponent<eng::MeshRenderer>();
//   r.SetMesh(eng::Primitives::Sphere(0.5f));
//   r.SetColor({1.f, 0.3f, 0.2f, 1.f});
//   r.SetOutline(true);  r.SetOutlineWidth(6);     // width tweenable through the setter
//
// Colours are sRGB (as picked in a paint program). Outline width is in pixels of a
// 1920-pixel-tall screen, scaled with the real screen's height, so it looks the same on
// every device; width 0 draws nothing even when the outline is on. Alpha is ignored: every
// mesh is opaque.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Primitives.h"

namespace eng {

class MeshRenderer : public Component {
 public:
  const MeshPtr& mesh() const { return mesh_; }
  void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

  const glm::vec4& color() const { return color_; }
  void SetColor(const glm::vec4& c) { color_ = c; }
  // 0..1: strength of the highlight.
  float specular() const { return specular_; }
  void SetSpecular(float s) { specular_ = s; }
  bool castShadows() const { return castShadows_; }
  void SetCastShadows(bool on) { castShadows_ = on; }
  bool receiveShadows() const { return receiveShadows_; }
  void SetReceiveShadows(bool on) { receiveShadows_ = on; }

  bool outline() const { return outline_; }
  void SetOutline(bool on) { outline_ = on; }
  const glm::vec4& outlineColor() const { return outlineColor_; }
  void SetOutlineColor(const glm::vec4& c) { outlineColor_ = c; }
  float outlineWidth() const { return outlineWidth_; }
  // Negative widths are taken as 0.
  void SetOutlineWidth(float w) { outlineWidth_ = w > 0.f ? w : 0.f; }
  bool drawsOutline() const { return outline_ && outlineWidth_ > 0.f; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  MeshPtr mesh_;
  glm::vec4 color_{1.f, 1.f, 1.f, 1.f};
  float specular_ = 0.35f;
  bool castShadows_ = true;
  bool receiveShadows_ = true;
  bool outline_ = false;
  glm::vec4 outlineColor_{0.1f, 0.55f, 1.f, 1.f};
  float outlineWidth_ = 6.f;
};

}  // namespace eng
