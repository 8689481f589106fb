// Settings files from any bytes: the file is read and checked key by key; a refusal is one
// line, and an accepted file's values read back as their declared types.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = [] {
    // A memory file system keeps the run fast.
    std::error_code ec;
    const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
    static std::filesystem::path f = base / ("tt-fuzz-settings-" + std::to_string(::getpid()) + ".json");
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove(f, ignored);
    });
    return f;
  }();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string error = eng::Settings::Load(file);
  if (error.find('\n') != std::string::npos) std::abort();  // a refusal is one line
  for (const auto& key : eng::Settings::Declared()) {
    switch (key.type) {
      case eng::Settings::Type::String: (void)eng::Settings::GetString(key.name); break;
      case eng::Settings::Type::Bool: (void)eng::Settings::GetBool(key.name); break;
      case eng::Settings::Type::Number: (void)eng::Settings::GetNumber(key.name); break;
    }
  }
  return 0;
}
