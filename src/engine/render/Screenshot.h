#pragma once
// Screenshot: writes RGBA8 pixels (top row first) to a PNG file. The alpha channel is
// dropped: a frame is opaque, and viewers show a transparent background otherwise.
//
//   std::vector<uint8_t> px;  gl.ReadPixels(px);
//   if (!eng::Screenshot::WritePng("shot.png", gl.width(), gl.height(), px, &error)) ...
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

class Screenshot {
 public:
  // False with a one-line reason when the size does not match or the file cannot be
  // written (the folder is not created).
  static bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
                       std::string* error);
};

}  // namespace eng
