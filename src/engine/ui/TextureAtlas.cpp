/*
 * Packs rectangles into horizontal shelves stacked from the top of a pixel buffer. Allocate()
 * reserves space, growing the buffer when needed, and Write() then fills it. Both growth and
 * writes raise version_, which tells a reader of the pixels that its copy is out of date.
 */
#include "engine/ui/TextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace eng {
namespace {
constexpr int kGap = 1;  // keeps linear filtering from bleeding between neighbours
}

TextureAtlas::TextureAtlas(int channels, int size, int maxSize)
    : channels_(channels), width_(size), height_(size), maxSize_(std::max(size, maxSize)),
      pixels_(static_cast<size_t>(size) * size * channels, 0) {}

std::optional<glm::ivec4> TextureAtlas::Allocate(int w, int h) {
  // An empty picture gets an empty rect, not nullopt, and takes no space; Write() ignores it.
  if (w <= 0 || h <= 0) return glm::ivec4(0, 0, 0, 0);
  const int gw = w + kGap, gh = h + kGap;
  while (true) {
    // Best shelf: the lowest one tall enough with room left.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
      if (s.height >= gh && s.x + gw <= width_ && (!best || s.height < best->height)) best = &s;
    if (best) {
      glm::ivec4 r(best->x, best->y, w, h);
      best->x += gw;
      return r;
    }
    // A new shelf opens below the last one, as tall as the item that needs it plus the gap.
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + gh <= height_ && gw <= width_) {
      shelves_.push_back({top, gh, gw});
      return glm::ivec4(0, top, w, h);
    }
    if (width_ >= maxSize_ && height_ >= maxSize_) return std::nullopt;
    Grow();
  }
}

// Starting at 512 x 512, the size goes to 512 x 1024, then 1024 x 1024. Pixel rects survive this,
// but normalised uvs must be computed again.
void TextureAtlas::Grow() {
  // Height first keeps existing shelves valid; width doubles once height catches up.
  const int newW = height_ > width_ ? std::min(width_ * 2, maxSize_) : width_;
  const int newH = height_ > width_ ? height_ : std::min(height_ * 2, maxSize_);
  std::vector<uint8_t> grown(static_cast<size_t>(newW) * newH * channels_, 0);
  // Copied row by row because a wider atlas has a longer row stride.
  for (int y = 0; y < height_; ++y)
    std::memcpy(&grown[static_cast<size_t>(y) * newW * channels_], &pixels_[static_cast<size_t>(y) * width_ * channels_],
                static_cast<size_t>(width_) * channels_);
  pixels_.swap(grown);
  width_ = newW;
  height_ = newH;
  ++version_;
}

// A rect that is empty or reaches outside the atlas is ignored, and the version stays as it was.
void TextureAtlas::Write(const glm::ivec4& r, const uint8_t* src, int srcPitch) {
  if (r.z <= 0 || r.w <= 0 || r.x < 0 || r.y < 0 || r.x + r.z > width_ || r.y + r.w > height_) return;
  for (int y = 0; y < r.w; ++y)
    std::memcpy(&pixels_[(static_cast<size_t>(r.y + y) * width_ + r.x) * channels_], src + static_cast<size_t>(y) * srcPitch,
                static_cast<size_t>(r.z) * channels_);
  ++version_;
}

}  // namespace eng
