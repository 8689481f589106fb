// Save files from any bytes: the store reads them from disk (file, then backup), unscrambles
// and parses them, and hands each registered owner its record text.
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/SaveDir.h"
#include "persistence/SaveGameManager.h"

namespace {

class Owner : public tt::ISaveData {
 public:
  nlohmann::ordered_json GetData() override { return data; }
  void SetData(std::string_view text) override {
    data = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    changed = text.empty();
  }
  void RegisterSaveData() override {}
  bool DataChanged() const override { return changed; }
  void SetDataChanged(bool c) override { changed = c; }
  nlohmann::ordered_json data;
  bool changed = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    // Every save flushes to the device; a memory file system keeps the run fast.
    std::error_code ec;
    const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
    auto d = base / ("tt-fuzz-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    static std::filesystem::path cleanup = d;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(cleanup, ignored);
    });
    eng::SaveDir::Set(d);
    tt::SaveGameManager::SetDeviceIdProvider([] { return std::string("fuzz-device"); });
    return d;
  }();
  {
    std::ofstream out(dir / tt::SaveGameManager::MANDATORY_SAVE_NAME, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Owner ads, other;
  auto& store = tt::SaveGameManager::I();
  store.RegisterMandatoryData("ads", &ads);
  store.RegisterMandatoryData("other", &other);
  store.Load(true, false);
  // Writing back what was read must not fail either (the backup path included).
  ads.changed = true;
  store.Save(true, false, true);
  return 0;
}
