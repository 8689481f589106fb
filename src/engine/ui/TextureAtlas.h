#pragma once
// TextureAtlas: a CPU-side texture that small images are packed into (shelf packing), for
// the glyph and sprite atlases. It grows (doubling, up to maxSize) when full; packed rects
// are kept in pixels, so they stay valid when it grows. The renderer uploads pixels()
// whenever version() changed since its last upload.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class TextureAtlas {
 public:
  // channels: 1 (coverage / distance) or 4 (premultiplied RGBA).
  explicit TextureAtlas(int channels, int size = 512, int maxSize = 4096);

  // A free w x h pixel rect (x, y, w, h), or nullopt when even the largest atlas is full.
  std::optional<glm::ivec4> Allocate(int w, int h);
  // Copies rows of src (srcPitch bytes apart) into a rect from Allocate.
  void Write(const glm::ivec4& rect, const uint8_t* src, int srcPitch);

  int width() const { return width_; }
  int height() const { return height_; }
  int channels() const { return channels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  uint64_t version() const { return version_; }

 private:
  void Grow();
  struct Shelf {
    int y, height, x;
  };
  int channels_, width_, height_, maxSize_;
  std::vector<uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  uint64_t version_ = 1;
};

}  // namespace eng
