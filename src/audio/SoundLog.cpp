#include "audio/SoundLog.h"

#include <unistd.h>

#include <cstdio>

#include "engine/core/AtomicFile.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"

namespace tt {
namespace {

struct SoundLogState {
  std::FILE* file = nullptr;
  int lines = 0;
  void Reset() {
    if (file) std::fclose(file);
    file = nullptr;
    lines = 0;
  }
  ~SoundLogState() { Reset(); }
};
SoundLogState& S() {
  static SoundLogState s;
  return s;
}
// Calls Reset instead of assigning a fresh state, which would overwrite the file pointer without
// closing it.
const bool registered = eng::StaticState::Register([] { S().Reset(); });

}  // namespace

bool SoundLog::Open(const std::string& path, std::string* error) {
  (void)registered;
  S().Reset();
  // Opened without blocking: a FIFO nobody reads is refused at once rather than holding
  // start-up for ever (a pipe with a reader, a link or /dev/null is the caller's choice).
  std::string why;
  const int fd = eng::AtomicFile::OpenForWriting(path, /*append=*/false, /*followLinks=*/true, &why);
  S().file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (fd >= 0 && !S().file) ::close(fd);
  if (!S().file && why.empty()) why = "cannot write " + eng::Quoted(path);
  if (!S().file && error) *error = why;
  else if (!S().file) eng::Log::Error("sound log: " + why);
  return S().file != nullptr;
}

void SoundLog::Close() { S().Reset(); }
bool SoundLog::isOpen() { return S().file != nullptr; }
int SoundLog::lines() { return S().lines; }

void SoundLog::Record(std::string_view name, float volume, float delaySeconds) {
  std::FILE* f = S().file;
  if (!f) return;
  const double at = eng::Time::Main().unscaledTimeAsDouble() + (delaySeconds > 0.f ? delaySeconds : 0.f);
  // The length is passed along because a string_view need not end in a zero byte.
  std::fprintf(f, "%.3f\t%.*s\t%.2f\n", at, static_cast<int>(name.size()), name.data(), volume);
  std::fflush(f);
  ++S().lines;
}

}  // namespace tt
