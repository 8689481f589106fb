/*
 * Keeps named sprites in a list, with a map from name to list index, so they can be looked up by
 * name or number. Default() enters the icons with just their code points, and Resolve() builds
 * each sprite on its first lookup. AddImage copies pixels into the image atlas and registers the
 * result through Add.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/core/StaticState.h"
#include "engine/ui/Font.h"
#include "engine/ui/Icons.h"
#include "engine/ui/UiAtlases.h"

namespace eng {
namespace {
struct DefaultAtlas {
  std::unique_ptr<SpriteAtlas> atlas;
  void Reset() { atlas.reset(); }
};
DefaultAtlas& D() {
  static DefaultAtlas d;
  return d;
}
const bool registered = StaticState::Register([] { D().Reset(); });
}  // namespace

SpriteAtlas& SpriteAtlas::Default() {
  (void)registered;
  auto& d = D();
  if (!d.atlas) {
    d.atlas = std::make_unique<SpriteAtlas>();
    for (const IconEntry& e : Icons::Table()) {
      d.atlas->Add(std::string(e.name), Sprite{});
      d.atlas->order_.back().pendingIcon = e.codepoint;
    }
  }
  return *d.atlas;
}

Sprite SpriteAtlas::IconSprite(char32_t codepoint) {
  Sprite s;
  const Font* font = Font::Get(FontStyle::Icons);
  if (!font) return s;
  const Font::Glyph& g = font->GetGlyph(codepoint);
  if (!g.found || g.atlasRect.z <= 0) return s;
  s.source = Sprite::Source::Glyphs;
  s.atlasRect = g.atlasRect;
  s.padding = static_cast<float>(Font::kSpread);
  // Ink size is in em, so an icon 0.8 em wide becomes 80 canvas units.
  s.size = g.inkSize * 100.f;
  return s;
}

const Sprite* SpriteAtlas::Resolve(size_t index) const {
  Entry& e = order_[index];
  if (e.pendingIcon) {
    *e.sprite = IconSprite(e.pendingIcon);
    // Cleared even if the font gave nothing: the sprite then stays invalid and is not tried again.
    e.pendingIcon = 0;
  }
  return e.sprite.get();
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : Resolve(it->second);
}

const Sprite* SpriteAtlas::Get(int index) const {
  return index >= 0 && index < count() ? Resolve(static_cast<size_t>(index)) : nullptr;
}

const Sprite& SpriteAtlas::Add(std::string name, const Sprite& sprite) {
  if (auto it = byName_.find(name); it != byName_.end()) {
    // Replacing keeps the index and the Sprite's address, so pointers handed out earlier show the
    // new picture. A code point left pending would overwrite it at the next lookup.
    order_[it->second].pendingIcon = 0;
    *order_[it->second].sprite = sprite;
    return *order_[it->second].sprite;
  }
  byName_.emplace(name, order_.size());
  order_.push_back({std::move(name), std::make_unique<Sprite>(sprite)});
  return *order_.back().sprite;
}

bool SpriteAtlas::AddAlias(std::string alias, std::string_view existing, glm::vec4 color) {
  // Going through Find resolves a pending icon first; otherwise the alias would copy an empty
  // sprite.
  const Sprite* s = Find(existing);
  if (!s) return false;
  Sprite copy = *s;
  copy.color *= color;
  Add(std::move(alias), copy);
  return true;
}

const Sprite* SpriteAtlas::AddImage(std::string name, int w, int h, const uint8_t* rgba, glm::vec4 border) {
  if (w <= 0 || h <= 0 || !rgba) return nullptr;
  TextureAtlas& atlas = UiAtlases::Images();
  const auto rect = atlas.Allocate(w, h);
  if (!rect) return nullptr;
  std::vector<uint8_t> pre(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < pre.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    // Premultiplies with rounding: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    for (int c = 0; c < 3; ++c) pre[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    pre[i + 3] = static_cast<uint8_t>(a);
  }
  atlas.Write(*rect, pre.data(), w * 4);
  Sprite s;
  s.source = Sprite::Source::Images;
  s.atlasRect = *rect;
  s.size = glm::vec2(w, h);
  s.border = border;
  return &Add(std::move(name), s);
}

}  // namespace eng
