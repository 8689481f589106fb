/*
 * Works out and prepares the folder for the player's data. Choose only names a candidate path,
 * from the override, then the environment, then the password database. Resolve then checks that
 * nothing but a directory is there, creates it and tests access, in that order; a failure at one
 * of these steps gives an empty path and a message. The path kept by Set lives in process-wide
 * state behind S(), apart from what Resolve returns.
 */
#include "engine/core/SaveDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

struct SaveDirState {
  fs::path current;
  void Reset() { current.clear(); }
};
SaveDirState& S() {
  static SaveDirState s;
  return s;
}
const bool registered = StaticState::Register([] { S().Reset(); });

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// $HOME, or the password database when HOME is unset (a service started without one).
std::string HomeDir() {
  if (std::string home = Env("HOME"); !home.empty()) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no size, so a fixed buffer size stands in.
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  // A return of 0 with found still null means the user has no entry. pw_dir points into buf, so it
  // is copied into the returned string before buf goes away.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return "";
}

// The folder before it is checked; empty with *error when even that cannot be named.
fs::path Choose(const std::string& override, std::string* error) {
  std::error_code ec;
  if (!override.empty()) {
    fs::path p = fs::absolute(override, ec);
    if (ec) *error = Concat("save directory ", Quoted(override), ": ", ec.message());
    return ec ? fs::path() : p;
  }
  // The base directory spec asks for relative values to be ignored.
  if (fs::path xdg = Env("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / SaveDir::kAppFolder;
  const std::string home = HomeDir();
  if (home.empty()) {
    *error = "save directory: neither XDG_DATA_HOME nor HOME is set; use --save-dir DIR";
    return {};
  }
  return fs::path(home) / ".local" / "share" / SaveDir::kAppFolder;
}

}  // namespace

fs::path SaveDir::Resolve(const std::string& override, std::string* error) {
  (void)registered;
  std::string scratch;
  if (!error) error = &scratch;
  error->clear();
  const fs::path dir = Choose(override, error);
  if (dir.empty()) return {};
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
    *error = Concat("save directory ", Quoted(dir.string()), " is not a directory");
    return {};
  }
  // The result is judged by ec, because create_directories also returns false when the folder is
  // already there.
  if (fs::create_directories(dir, ec); ec) {
    *error = Concat("cannot create save directory ", Quoted(dir.string()), ": ", ec.message());
    return {};
  }
  // Making files in a directory takes both write and search permission.
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    *error = Concat("save directory ", Quoted(dir.string()), " is not writable");
    return {};
  }
  return dir.lexically_normal();
}

const fs::path& SaveDir::Current() { return S().current; }

void SaveDir::Set(fs::path dir) { S().current = std::move(dir); }

}  // namespace eng
