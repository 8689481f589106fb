/*
 * Each start-to-end pair gives a frame's work time, logged at once; work times and start-to-start
 * intervals are summed separately until EndFrame turns them into new overlay text.
 */
#include "engine/window/FrameStats.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/AtomicFile.h"
#include "engine/core/Strings.h"

namespace eng {

bool FrameStats::OpenLog(const std::string& path, std::string* error) {
  CloseLog();
  // Opened without blocking: a FIFO nobody reads is refused at once, not waited on.
  std::string why;
  const int fd = AtomicFile::OpenForWriting(path, /*append=*/false, /*followLinks=*/true, &why);
  // On success the stream owns fd, so fclose in CloseLog releases both; on failure fd must be
  // closed here.
  log_ = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (!log_) {
    if (fd >= 0) {
      // Read errno before close, which may overwrite it.
      why = std::strerror(errno);
      ::close(fd);
    }
    if (error) *error = Concat("cannot write the frame log ", Quoted(path), ": ", why);
    return false;
  }
  return true;
}

void FrameStats::CloseLog() {
  if (log_) std::fclose(log_);
  log_ = nullptr;
}

void FrameStats::BeginFrame(double now) {
  // The rate counts frame starts: pacing and vsync waits belong to the interval.
  if (lastStart_ >= 0.0) {
    periodSpan_ += now - lastStart_;
    ++periodIntervals_;
  }
  lastStart_ = now;
  frameStart_ = now;
}

void FrameStats::EndFrame(double now) {
  // A negative start means no open frame, so an unmatched end counts nothing.
  if (frameStart_ < 0.0) return;
  lastMs_ = (now - frameStart_) * 1e3;
  frameStart_ = -1.0;
  ++frames_;
  if (log_) std::fprintf(log_, "%llu %.3f\n", static_cast<unsigned long long>(frames_), lastMs_);
  periodWorkMs_ += lastMs_;
  ++periodFrames_;
  // Starts at 0, 0.1, 0.2 and 0.3 s give four frames but three intervals: 3 / 0.3 = 10 fps.
  if (periodSpan_ < kOverlayPeriod) return;
  const double meanMs = periodWorkMs_ / periodFrames_;
  const double fps = periodIntervals_ / periodSpan_;
  char text[48];
  std::snprintf(text, sizeof text, "%.1f ms  %.0f fps", meanMs, fps);
  overlayText_ = text;
  overlayChanged_ = true;
  // lastStart_ is kept, so the next period includes the interval now running.
  periodSpan_ = 0.0;
  periodIntervals_ = 0;
  periodWorkMs_ = 0.0;
  periodFrames_ = 0;
}

bool FrameStats::TakeOverlayChanged() {
  const bool changed = overlayChanged_;
  overlayChanged_ = false;
  return changed;
}

}  // namespace eng
