#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/SaveSync.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

struct AtomicFileState {
  std::function<bool(size_t)> interruptHook;
  void Reset() { interruptHook = nullptr; }
};
AtomicFileState& S() {
  static AtomicFileState s;
  return s;
}
const bool registered = StaticState::Register([] { S().Reset(); });

bool Fail(std::string* error, const fs::path& file, const char* what, int err) {
  if (error) *error = Concat(what, " ", Quoted(file.string()), ": ", std::strerror(err));
  return false;
}

// Written in slices so the interrupt hook can stop between them.
constexpr size_t kSlice = 64 * 1024;

}  // namespace

fs::path AtomicFile::TempPathFor(const fs::path& file) { return fs::path(file.string() + ".tmp"); }

int AtomicFile::OpenForWriting(const fs::path& file, bool append, bool followLinks, std::string* error) {
  int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : 0);
  if (!followLinks) flags |= O_NOFOLLOW;
  const int fd = ::open(file.c_str(), flags, 0644);
  if (fd < 0) {
    // ELOOP: a link where none may be; ENXIO: a FIFO nobody reads.
    if (errno == ELOOP || errno == ENXIO || errno == EISDIR) {
      if (error) *error = Concat("not a regular file: ", Quoted(file.string()));
      return -1;
    }
    Fail(error, file, "cannot open", errno);
    return -1;
  }
  struct stat st {};
  const bool statted = ::fstat(fd, &st) == 0;
  const bool regular = statted && S_ISREG(st.st_mode);
  if (!statted || S_ISDIR(st.st_mode) || (!followLinks && !regular)) {
    ::close(fd);
    if (error) *error = Concat("not a regular file: ", Quoted(file.string()));
    return -1;
  }
  if (regular && !append && ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    Fail(error, file, "cannot empty", err);
    return -1;
  }
  // Writes block as usual from here on (a pipe's reader sets the pace).
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

fs::path AtomicFile::MoveAside(const fs::path& file, std::string* error) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const std::string base = Concat(file.string(), ".corrupt-", stamp);
  fs::path target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) target = Concat(base, "-", n);
  if (::rename(file.c_str(), target.c_str()) != 0) {
    Fail(error, file, "cannot move aside", errno);
    return {};
  }
  SaveSync::Changed(target);
  return target;
}

void AtomicFile::SetInterruptHookForTest(std::function<bool(size_t)> hook) {
  (void)registered;
  S().interruptHook = std::move(hook);
}

bool AtomicFile::Write(const fs::path& file, std::string_view bytes, std::string* error) {
  const fs::path temp = TempPathFor(file);
  // A temporary left by a crash (or planted, as a symlink to some other file) is removed
  // rather than written through: unlink drops the link itself, and the exclusive create
  // refuses anything that appears in its place before the open.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return Fail(error, temp, "cannot remove stale", errno);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, temp, "cannot create", errno);
  size_t written = 0;
  while (written < bytes.size()) {
    const size_t want = std::min(kSlice, bytes.size() - written);
    const ssize_t n = ::write(fd, bytes.data() + written, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(temp.c_str());
      return Fail(error, temp, "cannot write", err);
    }
    written += static_cast<size_t>(n);
    if (S().interruptHook && !S().interruptHook(written)) {
      ::close(fd);
      if (error) *error = Concat("write of ", Quoted(file.string()), " interrupted");
      return false;
    }
  }
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, temp, "cannot flush", err);
  }
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return Fail(error, temp, "cannot close", err);
  }
  // A folder at the file's name (rename cannot replace it) is not the file: it is moved aside
  // as it is, so the file can be kept from now on instead of failing on every write.
  int renamed = ::rename(temp.c_str(), file.c_str());
  if (renamed != 0 && (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST) && !MoveAside(file).empty())
    renamed = ::rename(temp.c_str(), file.c_str());
  if (renamed != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return Fail(error, file, "cannot replace", err);
  }
  // The rename lives in the folder's entry list; sync it too (best effort: some file
  // systems refuse fsync on folders, and the data itself is already safe).
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  SaveSync::Changed(file);
  return true;
}

std::optional<std::string> AtomicFile::Read(const fs::path& file, size_t maxBytes, std::string* error) {
  // Non-blocking, so a FIFO in the file's place cannot stall the open; it is refused just
  // below with every other thing that is not a regular file (/dev/zero would never end).
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Fail(error, file, "cannot open", errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = Concat("not a regular file: ", Quoted(file.string()));
    return std::nullopt;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    if (error) *error = Concat("file too large: ", Quoted(file.string()), " (", st.st_size, " bytes)");
    return std::nullopt;
  }
  std::string out;
  char buf[16 * 1024];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      Fail(error, file, "cannot read", err);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > maxBytes) {
      ::close(fd);
      if (error) *error = Concat("file too large: ", Quoted(file.string()));
      return std::nullopt;
    }
  }
  ::close(fd);
  return out;
}

}  // namespace eng
