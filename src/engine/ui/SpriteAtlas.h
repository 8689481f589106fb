#pragma once
// SpriteAtlas: named, indexed sprites for Image and for the inline "<sprite name=...>" and
// "<sprite index=...>" tags of Text. The default atlas starts with every icon of the Icons
// table (index = table position); the game adds its own names on top (an alias of an icon
// with a colour, or an RGBA image). Game additions are class-wide state, reset between
// tests; the pictures themselves stay cached in the atlases.
//
//   auto& atlas = eng::SpriteAtlas::Default();
//   atlas.AddAlias("coin_gold", "coin", {1.f, 0.8f, 0.2f, 1.f});
//   image.sprite = atlas.Find("coin_gold");
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/Sprite.h"

namespace eng {

class SpriteAtlas {
 public:
  static SpriteAtlas& Default();

  // Null when unknown. Pointers stay valid until the atlas is reset.
  const Sprite* Find(std::string_view name) const;
  const Sprite* Get(int index) const;
  int count() const { return static_cast<int>(order_.size()); }

  // Adds or replaces a name; a new name gets the next index.
  const Sprite& Add(std::string name, const Sprite& sprite);
  // A second name for a sprite, optionally recoloured; false if `existing` is unknown.
  bool AddAlias(std::string alias, std::string_view existing, glm::vec4 color = glm::vec4(1.f));
  // Packs straight-alpha RGBA pixels (w x h, rows top first) into the image atlas as a
  // sprite of w x h canvas units; border (left, bottom, right, top) in pixels for slicing.
  // Null when the atlas is full.
  const Sprite* AddImage(std::string name, int w, int h, const uint8_t* rgba, glm::vec4 border = glm::vec4(0.f));
  // The sprite of an icon font glyph, size one em tall at 100 canvas units.
  static Sprite IconSprite(char32_t codepoint);

 private:
  struct Entry {
    std::string name;
    std::unique_ptr<Sprite> sprite;
    char32_t pendingIcon = 0;  // rasterised on first use
  };
  const Sprite* Resolve(size_t index) const;
  mutable std::vector<Entry> order_;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> byName_;
};

}  // namespace eng
