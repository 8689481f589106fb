/*
 * Checks the pixel buffer against the given size, packs RGBA into RGB and has stb_image_write
 * encode the file, with failures explained through the optional error string.
 */
#include "engine/render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "engine/core/Strings.h"

namespace eng {

bool Screenshot::WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
                          std::string* error) {
  // Signs are tested first, so the casts never see a negative size. A 2x2 image needs exactly 16
  // bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    if (error) *error = Concat("screenshot: bad image size ", width, "x", height);
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  if (!stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3)) {
    if (error) *error = Concat("screenshot: cannot write ", file.string());
    return false;
  }
  return true;
}

}  // namespace eng
