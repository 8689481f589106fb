#pragma once
// SaveDir: the per-user folder that holds the player's data (preferences store, save files,
// analytics logs, cached remote values). Resolved once at start, in order: the folder given
// with --save-dir, $XDG_DATA_HOME/trinket-tray, ~/.local/share/trinket-tray. The folder is
// created when missing.
//
//   std::string error;
//   auto dir = eng::SaveDir::Resolve(options.saveDir, &error);
//   if (dir.empty()) { print error; exit 2; }
//   eng::SaveDir::Set(dir);
//   ... eng::SaveDir::Current() / "analytics.jsonl"
//
// Resolve does not set Current; a StaticState reset clears it (tests use the harness's
// temporary folder). Nothing here deletes or migrates data.
#include <filesystem>
#include <string>

namespace eng {

class SaveDir {
 public:
  static constexpr const char* kAppFolder = "trinket-tray";

  // The absolute, existing, writable save folder; empty with *error set (one line naming
  // the folder and the reason) when none can be had. A relative override is taken from the
  // current directory.
  static std::filesystem::path Resolve(const std::string& override, std::string* error);
  // The folder set with Set(); empty before that.
  static const std::filesystem::path& Current();
  static void Set(std::filesystem::path dir);
};

}  // namespace eng
