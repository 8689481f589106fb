#pragma once
// Image: a rectangle drawn in a colour — plain, rounded with an antialiased border, or
// showing a sprite (an icon or an RGBA image), whole, nine-sliced or cut by a fill.
//
//   auto& img = go.AddComponent<eng::Image>();
//   img.color = {0.2f, 0.6f, 1.f, 1.f};
//   img.cornerRadius = 40; img.borderWidth = 6; img.borderColor = {1, 1, 1, 1};
//   img.SetSprite("clock");                        // from the default sprite atlas
//   img.type = eng::Image::Type::Filled; img.fillMethod = eng::FillMethod::Radial360;
//   img.fillAmount = 0.25f;                        // a quarter of a pie, clockwise from the top
//
// Rounding and borders apply to sprite-less images; fills apply to every kind.
// Hit testing uses the whole rect (a filled or rounded image catches presses on its corners).
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };

  const Sprite* sprite = nullptr;  // null: a solid rectangle
  Type type = Type::Simple;
  bool preserveAspect = false;     // a sprite keeps its aspect, centred in the rect
  float cornerRadius = 0.f;        // canvas units; clamped to half the shorter side
  float borderWidth = 0.f;         // canvas units, drawn inside the edge
  glm::vec4 borderColor{0.f, 0.f, 0.f, 1.f};
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.f;          // 0..1, with type Filled
  int fillOrigin = 0;              // see UiQuad::fillOrigin; radial 2 = from the top
  bool fillClockwise = true;

  // A sprite of the default atlas by name (none when unknown). False when unknown.
  bool SetSprite(std::string_view name);
  void Populate(UiDrawList& out) const override;

 private:
  void AddSliced(UiDrawList& out, const UiQuad& base) const;
};

}  // namespace eng
