// tt_icon: writes the game's desktop icon, a PNG of SIZE x SIZE pixels.
//
//   tt_icon OUT.png [SIZE]
//
// The picture is the game at a glance in the home screen's colours: a violet tile, a small
// heap of toys on it, and the cream tray below holding three of a kind. Shapes are signed
// distance fields sampled 4x4 per pixel, so edges are smooth at any size. It draws nothing
// from the assets, so the icon is ready before the game's own files are staged.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Hex(unsigned rgb, float a = 1.f) {
  return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
}

// Distances in icon units: the tile spans 0..1 on both axes, y down.
float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float radius) {
  const float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

Rgba Over(Rgba dst, Rgba src) {
  const float a = src.a + dst.a * (1 - src.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

Rgba Shade(Rgba c, float k) { return {std::min(c.r * k, 1.f), std::min(c.g * k, 1.f), std::min(c.b * k, 1.f), c.a}; }

// A toy seen from above: a ball or a rounded block lit from the top left.
struct Toy {
  bool ball;
  float cx, cy, size;
  Rgba color;
};

float ToyDistance(const Toy& t, float x, float y) {
  return t.ball ? Circle(x, y, t.cx, t.cy, t.size) : RoundBox(x, y, t.cx, t.cy, t.size, t.size, t.size * 0.35f);
}

Rgba ToyColor(const Toy& t, float x, float y) {
  const float lx = (x - t.cx) / t.size, ly = (y - t.cy) / t.size;
  const float light = 1.15f - 0.35f * (lx + ly) * 0.5f - 0.2f * std::min(1.f, lx * lx + ly * ly);
  Rgba c = Shade(t.color, light);
  const float spot = Circle(lx, ly, -0.35f, -0.4f, 0.22f);  // a soft highlight
  if (spot < 0) c = Over(c, {1, 1, 1, std::min(0.55f, -spot * 3)});
  return c;
}

// The colour of one sample point of the icon.
Rgba Sample(float x, float y) {
  Rgba out{0, 0, 0, 0};
  // The tile: violet, lighter at the top.
  if (RoundBox(x, y, 0.5f, 0.5f, 0.47f, 0.47f, 0.16f) < 0) {
    const Rgba top = Hex(0x8C7BE8), bottom = Hex(0x5E4BC4);
    out = {top.r + (bottom.r - top.r) * y, top.g + (bottom.g - top.g) * y, top.b + (bottom.b - top.b) * y, 1};
  } else {
    return out;
  }
  // The heap: a few toys above the tray, each with a shadow below and right.
  const Toy heap[] = {
      {true, 0.30f, 0.30f, 0.10f, Hex(0xFF3D57)}, {false, 0.52f, 0.24f, 0.09f, Hex(0x29B6F6)},
      {true, 0.72f, 0.33f, 0.09f, Hex(0x4CAF50)}, {false, 0.42f, 0.46f, 0.085f, Hex(0xFF9800)},
      {true, 0.63f, 0.51f, 0.08f, Hex(0xFF6F91)}, {true, 0.22f, 0.52f, 0.07f, Hex(0xFFC400)},
  };
  for (const Toy& t : heap) {
    Toy shadow = t;
    shadow.cx += 0.018f;
    shadow.cy += 0.025f;
    if (ToyDistance(shadow, x, y) < 0) out = Over(out, {0.12f, 0.06f, 0.3f, 0.35f});
    if (ToyDistance(t, x, y) < 0) out = Over(out, ToyColor(t, x, y));
  }
  // The tray: a cream bar with an ink rim and three gold toys side by side.
  if (RoundBox(x, y + -0.012f, 0.5f, 0.78f, 0.40f, 0.115f, 0.06f) < 0) out = Over(out, {0.1f, 0.05f, 0.3f, 0.4f});
  const float rim = RoundBox(x, y, 0.5f, 0.765f, 0.40f, 0.115f, 0.06f);
  if (rim < 0) out = Over(out, rim > -0.018f ? Hex(0x3A2E7A) : Hex(0xFFFDF7));
  for (int i = 0; i < 3; ++i) {
    const Toy t{true, 0.30f + 0.2f * i, 0.765f, 0.072f, Hex(0xFFC400)};
    if (ToyDistance(t, x, y) < 0) out = Over(out, ToyColor(t, x, y));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: tt_icon OUT.png [SIZE]\n");
    return 2;
  }
  const int size = argc == 3 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 2048) {
    std::fprintf(stderr, "tt_icon: SIZE must be 16 to 2048\n");
    return 2;
  }
  constexpr int kSub = 4;  // samples per pixel along each axis
  std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const Rgba c = Sample((px + (sx + 0.5f) / kSub) / size, (py + (sy + 0.5f) / kSub) / size);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      unsigned char* p = &pixels[(static_cast<size_t>(py) * size + px) * 4];
      const float n = kSub * kSub;
      p[0] = static_cast<unsigned char>(a > 0 ? std::lround(255 * r / a) : 0);
      p[1] = static_cast<unsigned char>(a > 0 ? std::lround(255 * g / a) : 0);
      p[2] = static_cast<unsigned char>(a > 0 ? std::lround(255 * b / a) : 0);
      p[3] = static_cast<unsigned char>(std::lround(255 * a / n));
    }
  if (!stbi_write_png(argv[1], size, size, 4, pixels.data(), size * 4)) {
    std::fprintf(stderr, "tt_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
