/*
 * Finds the assets folder once, caches it, and resolves resource paths beneath it. Path is the
 * gate the other calls go through: it returns an empty path for a refused name, which Exists,
 * ReadText and List report as false, nullopt or an empty list.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/AtomicFile.h"
#include "engine/core/StaticState.h"

namespace fs = std::filesystem;

namespace eng {
namespace {
struct ResourceState {
  fs::path root;  // empty: not resolved yet
  void Reset() { root.clear(); }
};
ResourceState& S() {
  static ResourceState s;
  return s;
}
const bool registered = StaticState::Register([] { S().Reset(); });

bool SafeRelative(std::string_view p) {
  // Resource paths come from data files; keep them inside the assets folder.
  fs::path rel(p);
  if (rel.is_absolute()) return false;
  // Compares whole path parts, so "Packs/../x" is refused while a name such as "a..b" passes.
  for (const auto& part : rel)
    if (part == "..") return false;
  return true;
}
}  // namespace

fs::path Resources::ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Where the link cannot be read, the working directory stands in for the binary's folder.
  return ec ? fs::current_path() : exe.parent_path();
}

fs::path Resources::Root() {
  (void)registered;
  auto& s = S();
  // A root from SetRoot or an earlier call is returned before the environment is looked at, so
  // changing TT_ASSETS later has no effect until the state is reset.
  if (!s.root.empty()) return s.root;
  if (const char* env = std::getenv("TT_ASSETS"); env && *env) return s.root = env;
  const fs::path dir = ExecutableDir();
  for (const fs::path& candidate : {dir / "assets", dir / ".." / "assets", dir / ".." / "share" / "trinket-tray" / "assets"}) {
    std::error_code ec;
    if (fs::is_directory(candidate, ec)) return s.root = fs::weakly_canonical(candidate, ec);
  }
  // Cached even though no such folder was found; later lookups then simply miss.
  return s.root = dir / "assets";
}

// Setting an empty path makes the next Root call search again.
void Resources::SetRoot(fs::path root) { S().root = std::move(root); }

fs::path Resources::Path(std::string_view resourcePath) {
  if (!SafeRelative(resourcePath)) return {};
  return Root() / fs::path(resourcePath);
}

bool Resources::Exists(std::string_view resourcePath) {
  fs::path p = Path(resourcePath);
  std::error_code ec;
  return !p.empty() && fs::exists(p, ec);
}

std::optional<std::string> Resources::ReadText(std::string_view resourcePath) {
  fs::path p = Path(resourcePath);
  if (p.empty()) return std::nullopt;
  // Regular files only, without blocking, and bounded: a FIFO or device file dropped into
  // the assets folder must not hang the game.
  return AtomicFile::Read(p, kMaxTextBytes);
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view ext) {
  std::vector<std::string> names;
  fs::path dir = Path(folder);
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(dir, ec)) return names;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::string name = e.path().filename().string();
    // Compares only the tail: for "level.json" and ".json" it starts at 10 - 5 = 5. The size test
    // comes first so the subtraction cannot wrap around.
    if (ext.empty() || (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0))
      names.push_back(std::move(name));
  }
  // Directory iteration has no specified order, so sorting keeps the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace eng
