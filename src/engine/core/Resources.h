#pragma once
// Resources: maps resource paths ("Packs/Pack00", "Sounds/Pop") to files under the built
// assets folder. The folder is found, in order: TT_ASSETS in the environment, an override
// set by the app, "assets" beside the binary (build tree), "../share/trinket-tray/assets"
// beside it (install).
//
//   auto text = eng::Resources::ReadText("DefaultLevelData.json");   // nullopt if missing
//   for (auto& f : eng::Resources::List("Packs/Pack00", ".json")) ...  // sorted names
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Resources {
 public:
  static std::filesystem::path Root();
  static void SetRoot(std::filesystem::path root);
  // The file or folder a resource path names (it may not exist).
  static std::filesystem::path Path(std::string_view resourcePath);
  static bool Exists(std::string_view resourcePath);
  // The file's bytes; nullopt when it is missing, not a regular file or over kMaxTextBytes.
  static std::optional<std::string> ReadText(std::string_view resourcePath);
  static constexpr size_t kMaxTextBytes = 16 << 20;
  // File names (not paths) in a resource folder ending with ext, sorted by byte order.
  static std::vector<std::string> List(std::string_view folder, std::string_view ext = "");
  // Folder of the running binary.
  static std::filesystem::path ExecutableDir();
};

}  // namespace eng
