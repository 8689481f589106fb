/*
 * Checks the pixel buffer, packs it to RGB, encodes the PNG into memory and then writes those
 * bytes out through a file descriptor. The file is opened only after encoding succeeds, so a bad
 * size or failed encode never touches it. A failure while writing can leave a partial file behind.
 */
#include "engine/render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/Strings.h"

namespace eng {

bool Screenshot::WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
                          std::string* error) {
  // The sign tests come first because a negative int cast to size_t turns huge. Widening before
  // multiplying avoids int overflow; a 2x2 image needs exactly 16 bytes.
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
  std::string png;
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  // Rows are packed without padding, so the stride is width * 3: 6 bytes for width 2.
  if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3)) {
    if (error) *error = Concat("screenshot: cannot encode ", Quoted(file.string()));
    return false;
  }
  // The file is named on the command line: opened without blocking (a FIFO nobody reads is
  // refused, not waited on for ever), never a folder.
  std::string why;
  const int fd = AtomicFile::OpenForWriting(file, /*append=*/false, /*followLinks=*/true, &why);
  size_t written = 0;
  while (fd >= 0 && written < png.size()) {
    const ssize_t n = ::write(fd, png.data() + written, png.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so EIO is reported.
      why = std::strerror(n < 0 ? errno : EIO);
      break;
    }
    written += static_cast<size_t>(n);
  }
  // Close can report a delayed write error; zeroing `written` sends it into the failure branch
  // below. After a short write, the earlier reason is kept.
  if (fd >= 0 && ::close(fd) != 0 && written == png.size()) why = std::strerror(errno), written = 0;
  if (fd < 0 || written != png.size()) {
    if (error) *error = fd < 0 ? "screenshot: " + why : Concat("screenshot: cannot write ", Quoted(file.string()), ": ", why);
    return false;
  }
  return true;
}

}  // namespace eng
