#pragma once
// ResolutionGovernor: picks the share of the window's pixels the 3D pass draws, from the
// lengths of recent frames. When frames run over the budget it steps the scene down (to a
// floor of half the pixels, then that without the edge filter); when they run well under
// it, it steps back up. The scene is then scaled up in the resolve, the UI stays at full
// resolution. Under a software rasteriser most of a moving frame is fragment work, so fewer
// pixels is the biggest lever.
//
//   ResolutionGovernor g;
//   per frame: g.AddFrame(seconds);   then draw the scene at g.scale() of each side, and
//                                     filter its edges if g.smoothEdges()
//
// Steps are coarse (a few levels) and each is held for a while, so targets are rebuilt
// rarely and the picture does not pump. It knows nothing of GL or of what is on screen; the
// renderer decides when a still picture is drawn at full size anyway, and reports only the
// frames that drew the whole picture at the level picked here.
#include <array>
#include <cstddef>

namespace eng {

class ResolutionGovernor {
 public:
  struct Level {
    float scale;       // of each side
    bool smoothEdges;  // the edge filter runs on the scene
  };
  // From full size down to 0.7 of each side (49 % of the pixels), and last that without
  // the edge filter: scaled up 1.43 times, a moving picture's edges are soft already, and
  // the filter is about a tenth of a full heap's frame. A software rasteriser with four
  // threads draws a full heap's moving frames at the lowest level.
  static constexpr std::array<Level, 5> kLevels = {
      {{1.f, true}, {0.875f, true}, {0.775f, true}, {0.7f, true}, {0.7f, false}}};
  static constexpr double kBudgetSeconds = 1.0 / 60.0;
  // Frames averaged before a decision, and the wait after a step before the next one.
  static constexpr int kWindow = 8;

  void AddFrame(double seconds);
  float scale() const { return kLevels[level_].scale; }
  bool smoothEdges() const { return kLevels[level_].smoothEdges; }
  void Reset();

 private:
  std::array<double, kWindow> recent_{};
  int count_ = 0;  // frames in recent_ since the last step (at most kWindow)
  size_t next_ = 0;
  size_t level_ = 0;
};

}  // namespace eng
