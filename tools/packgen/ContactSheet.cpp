// ContactSheet: renders every catalogue template to one PNG, seen from above the way the
// board shows them, so the whole catalogue can be checked by eye (silhouettes, colours,
// sizes). It needs no GPU: parts are sampled into dense surface points (the same sampling
// the silhouette checks use) and splatted into a z-buffer with simple toy lighting.
//
//   tools/packgen/contact_sheet.sh [out.png]      (builds this and runs it on assets/Packs)
//   contact_sheet ASSETS_DIR OUT.png [tilt_degrees] [first_pack last_pack]
//
// One row of tiles per pack (Pack00 takes several); a thin bar under each tile shows the
// template's display colour. It does not draw outlines, shadows or text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "board/ObjectTemplate.h"
#include "engine/core/Resources.h"

namespace {

constexpr int kTile = 150;
constexpr int kCols = 10;
constexpr float kPixelsPerUnit = kTile / 1.25f;

float ToLinear(float c) { return std::pow(c, 2.2f); }
float ToSrgb(float c) { return std::pow(std::clamp(c, 0.f, 1.f), 1.f / 2.2f); }

struct Image {
  int w, h;
  std::vector<unsigned char> rgb;
  std::vector<float> depth;
  Image(int w_, int h_) : w(w_), h(h_), rgb(size_t(w_) * h_ * 3, 0), depth(size_t(w_) * h_, 1e9f) {}
  void Fill(int x0, int y0, int x1, int y1, glm::vec3 c) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
        for (int k = 0; k < 3; ++k) rgb[(size_t(y) * w + x) * 3 + k] = static_cast<unsigned char>(c[k] * 255.f);
  }
};

void DrawTemplate(Image& img, const tt::ObjectTemplate& t, int ox, int oy, float tilt) {
  // Camera looks down -y; the object is tipped towards it by `tilt` about x so its top and
  // front both show, as they do on the board's perspective camera.
  const glm::mat3 view = glm::mat3_cast(glm::angleAxis(glm::radians(-90.f + tilt), glm::vec3(1, 0, 0)));
  const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.6f, -0.7f));  // in view space
  std::vector<tt::ObjectTemplate::SurfacePoint> pts;
  const float spacing = 0.45f / kPixelsPerUnit;
  for (const auto& part : t.parts) {
    pts.clear();
    tt::ObjectTemplate::SampleSurface(part, spacing, pts);
    const glm::vec3 base(ToLinear(part.color.r), ToLinear(part.color.g), ToLinear(part.color.b));
    for (const auto& s : pts) {
      const glm::vec3 p = view * s.position;  // x right, y up on screen, z away from the eye
      const glm::vec3 n = view * s.normal;
      if (n.z > 0.15f) continue;  // back-facing: the front surface covers this pixel
      const float diffuse = std::max(0.f, glm::dot(n, light));
      const float sky = 0.5f + 0.5f * n.y;
      const glm::vec3 h = glm::normalize(light + glm::vec3(0, 0, -1));
      const float spec = part.shine * std::pow(std::max(0.f, glm::dot(n, h)), 24.f);
      glm::vec3 c = base * (0.28f + 0.12f * sky + 0.75f * diffuse) + glm::vec3(spec * 0.5f);
      const int px = ox + kTile / 2 + static_cast<int>(std::lround(p.x * kPixelsPerUnit));
      const int py = oy + kTile / 2 - static_cast<int>(std::lround(p.y * kPixelsPerUnit));
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const int x = px + dx, y = py + dy;
          if (x < ox || y < oy || x >= ox + kTile || y >= oy + kTile) continue;
          float& d = img.depth[size_t(y) * img.w + x];
          if (p.z >= d) continue;
          d = p.z;
          for (int k = 0; k < 3; ++k)
            img.rgb[(size_t(y) * img.w + x) * 3 + k] = static_cast<unsigned char>(ToSrgb(c[k]) * 255.f);
        }
    }
  }
  img.Fill(ox + 40, oy + kTile - 8, ox + kTile - 40, oy + kTile - 4, t.displayColor);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: contact_sheet ASSETS_DIR OUT.png [tilt_degrees] [first_pack last_pack]\n");
    return 2;
  }
  eng::Resources::SetRoot(argv[1]);
  const float tilt = argc > 3 ? std::strtof(argv[3], nullptr) : 30.f;
  const int first = argc > 5 ? std::atoi(argv[4]) : 0, last = argc > 5 ? std::atoi(argv[5]) : 14;
  std::vector<std::vector<tt::ObjectTemplate>> rows;
  for (int pack = first; pack <= last; ++pack) {
    char name[16];
    std::snprintf(name, sizeof name, "Pack%02d", pack);
    auto all = tt::ObjectTemplate::LoadPack(name);
    for (size_t i = 0; i < all.size(); i += kCols)
      rows.emplace_back(all.begin() + i, all.begin() + std::min(all.size(), i + kCols));
  }
  Image img(kCols * kTile, static_cast<int>(rows.size()) * kTile);
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < kCols; ++c) {
      const float shade = ((r + c) % 2) ? 0.93f : 0.86f;
      img.Fill(c * kTile, int(r) * kTile, (c + 1) * kTile, int(r + 1) * kTile, glm::vec3(shade, shade * 0.97f, shade * 0.9f));
    }
  size_t count = 0;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c, ++count)
      DrawTemplate(img, rows[r][c], int(c) * kTile, int(r) * kTile, tilt);
  if (!stbi_write_png(argv[2], img.w, img.h, 3, img.rgb.data(), img.w * 3)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%zu templates -> %s\n", count, argv[2]);
  return 0;
}
