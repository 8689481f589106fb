#pragma once
// AtomicFile: whole-file writes that never leave a half-written file, and bounded reads. The
// bytes go to a temporary file beside the target ("<name>.tmp"), created exclusively and never
// through a link (whatever lies at that name first, a crash's leftover or a planted symlink, is
// removed, not written through), are flushed to the device (fsync), and the temporary is
// renamed over the target (a folder at the target's name is moved aside first, as MoveAside
// does); the folder is synced so the rename itself survives a power cut. A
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
  // Opens `file` for writing the way every log and output the game writes is opened: without
  // blocking (a FIFO with no reader is refused at once instead of stalling the caller for
  // ever), created 0644 when missing, appended to or emptied. In the save folder
  // (followLinks false) it is never opened through a link and must be a regular file; a file
  // named on the command line may be a link, a pipe with a reader or a device (/dev/null),
  // never a folder. A blocking descriptor, or -1 with *error set.
  static int OpenForWriting(const std::filesystem::path& file, bool append, bool followLinks,
                            std::string* error = nullptr);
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
