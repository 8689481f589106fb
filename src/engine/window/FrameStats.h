#pragma once
// FrameStats: how long the window's frames take, for the frame-time overlay (--fps) and the
// frame log (--frame-log FILE). The window marks each frame's start (before input) and end
// (after the present); the work time in between is the frame's cost, without the wait for
// the next frame that pacing or vsync adds.
//
//   eng::FrameStats stats;
//   if (!stats.OpenLog("frames.txt", &error)) ...   // optional: one line per frame
//   each frame: stats.BeginFrame(now);  ...draw, present...  stats.EndFrame(now);
//   stats.overlayText();                             // "12.4 ms  60 fps", refreshed 4 times a second
//
// Log lines are "frame-number milliseconds" (frames counted from 1, milliseconds with three
// decimals), written through a buffer and flushed when the log closes. Not here: drawing the
// overlay (the window puts overlayText() on the canvas).
#include <cstdint>
#include <cstdio>
#include <string>

namespace eng {

class FrameStats {
 public:
  // Seconds over which the overlay's figures are averaged before they change.
  static constexpr double kOverlayPeriod = 0.25;

  FrameStats() = default;
  ~FrameStats() { CloseLog(); }
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  // False with a reason when the file cannot be written.
  bool OpenLog(const std::string& path, std::string* error);
  void CloseLog();
  bool logging() const { return log_ != nullptr; }

  // Times in seconds on one monotonic clock.
  void BeginFrame(double now);
  void EndFrame(double now);

  uint64_t frames() const { return frames_; }
  // The last finished frame's work time, milliseconds.
  double lastMs() const { return lastMs_; }
  // Mean work time and frames per second of the last full overlay period; empty before one.
  const std::string& overlayText() const { return overlayText_; }
  // True once when overlayText() changed.
  bool TakeOverlayChanged();

 private:
  std::FILE* log_ = nullptr;
  double frameStart_ = -1.0;
  uint64_t frames_ = 0;
  double lastMs_ = 0.0;
  // The overlay's current period: start-to-start intervals, and the frames' work.
  double lastStart_ = -1.0;
  double periodSpan_ = 0.0;
  int periodIntervals_ = 0;
  double periodWorkMs_ = 0.0;
  int periodFrames_ = 0;
  std::string overlayText_;
  bool overlayChanged_ = false;
};

}  // namespace eng
