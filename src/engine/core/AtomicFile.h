#pragma once
// AtomicFile: whole-file writes that never leave a half-written file, and bounded reads. The
// bytes go to a temporary file beside the target ("<name>.tmp"), created exclusively and never
// through a link (whatever lies at that name first, a crash's leftover or a planted symlink, is
// removed, not written through), are flushed to the device (fsync), and the temporary is
// renamed over the target; the folder is synced so the rename itself survives a power cut. A
// crash at any moment leaves either the old file or the new one. Read opens without blocking
// and takes regular files only, up to a size cap: a FIFO, /dev/zero or a folder in a file's
// place is refused at once.
//
//   std::string error;
//   if (!eng::AtomicFile::Write(dir / "save", bytes, &error)) eng::Log::Error(error);
//   auto text = eng::AtomicFile::Read(dir / "save", 1 << 20, &error);   // nullopt: missing/too big
//
// Not a lock: two writers of one file race (last rename wins). Paths are used as given.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class AtomicFile {
 public:
  static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);
  // The whole file, or nullopt when it is missing, unreadable or larger than maxBytes.
  static std::optional<std::string> Read(const std::filesystem::path& file, size_t maxBytes,
                                         std::string* error = nullptr);
  static std::filesystem::path TempPathFor(const std::filesystem::path& file);
  // Renames whatever lies at `file` (a damaged file, a link, a FIFO, a folder: never followed)
  // to "<file>.corrupt-<UTC stamp>[-n]" beside it, so a fresh file can start while the old
  // one is kept for a person to look at. The new name, or empty (with *error set) on failure.
  static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string* error = nullptr);

  // Test hook: called with the bytes written so far to the temporary file; returning false
  // stops the write on the spot, as a crash would (the temporary is left behind, the target
  // untouched, Write returns false). Cleared by a StaticState reset.
  static void SetInterruptHookForTest(std::function<bool(size_t written)> hook);
};

}  // namespace eng
