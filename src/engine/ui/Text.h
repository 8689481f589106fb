#pragma once
// Text: a label in the game's font, laid out in its rect (see TextLayout for wrapping,
// alignment and the inline "<sprite ...>" tags), drawn from distance fields so it stays
// crisp at any scale, with an optional outline and drop shadow.
//
//   auto& t = go.AddComponent<eng::Text>();
//   t.SetText("<sprite name=coin> 1,250");
//   t.fontSize = 64; t.align = eng::TextAlign::Left;
//   t.outlineWidth = 4; t.outlineColor = {0.3f, 0.1f, 0.f, 1.f};
//   t.bestFit = true; t.minSize = 30; t.maxSize = 64;    // largest size that fits the rect
//
// Texts are not raycast targets by default (a label on a button lets the press through to
// the button's image; a free label does not block the board). Layout is cached and redone
// only when the text, the style or the rect's size changes.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }

  FontStyle fontStyle = FontStyle::Bold;
  float fontSize = 48.f;         // canvas units per em
  TextAlign align = TextAlign::Center;
  bool wrap = true;
  float lineSpacing = 1.f;
  bool richText = true;
  bool bestFit = false;
  float minSize = 10.f, maxSize = 72.f;  // best-fit range, canvas units
  float outlineWidth = 0.f;              // canvas units, outside the letters
  glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
  glm::vec2 shadowOffset{0.f, -4.f};     // canvas units
  glm::vec4 shadowColor{0.f, 0.f, 0.f, 0.f};  // alpha 0: no shadow

  const std::string& text() const { return text_; }
  void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ++textVersion_;
  }

  // The layout for the current rect and style (after best fit).
  const TextLayout& layout() const;
  // The font size used (fontSize, or the best fit's choice).
  float resolvedFontSize() const;
  // Width the text needs on one line per paragraph; height it needs wrapped at the current width.
  float preferredWidth() const;
  float preferredHeight() const;

  void Populate(UiDrawList& out) const override;

 private:
  TextStyle Style(float size) const;
  struct Key {
    uint64_t textVersion = 0;
    Rect box{{-1.f, -1.f}, {-1.f, -1.f}};
    FontStyle fontStyle{};
    float fontSize = 0, lineSpacing = 0, minSize = 0, maxSize = 0;
    TextAlign align{};
    bool wrap = false, richText = false, bestFit = false;
    bool operator==(const Key&) const = default;
  };
  std::string text_;
  uint64_t textVersion_ = 1;
  mutable Key key_;
  mutable TextLayout layout_;
  mutable float resolved_ = 0.f;
};

}  // namespace eng
