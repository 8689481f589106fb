#pragma once
// BusyOverlay: the game's modal busy overlay — a dimmed full-screen panel with a status text
// that swallows every press while it is up. Shown before an interstitial ("LOADING...") and
// by screens that wait on something. If nothing hides it, it gives up on its own: after 35
// counts of 0.02 per frame (about 29 s at 60 fps) it shows "Time out" and hides itself one
// second (real time) later.
//
//   tt::BusyOverlay::I()->Show("LOADING...");
//   tt::BusyOverlay::I()->InstantHide();
//   if (tt::BusyOverlay::I()->IsStarted()) ...
//
// The component sits on the canvas root "BusyOverlay"; the panel is its child "Panel",
// active only while shown.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Singleton.h"

namespace eng {
class Text;
class GameObject;
}

namespace tt {

class BusyOverlay : public eng::MonoSingleton<BusyOverlay> {
 public:
  static constexpr const char* kObjectName = "BusyOverlay";
  static constexpr const char* kTimeOutText = "Time out";
  static constexpr float kCountPerFrame = 0.02f;
  static constexpr float kTimeOutCount = 35.f;
  static constexpr float kTimeOutHideSeconds = 1.f;

  // Builds the overlay's canvas root in the scene (hidden).
  static BusyOverlay& Create(eng::Scene& scene);

  void Show(const std::string& text);
  void InstantHide();
  bool IsStarted() const { return started_; }
  bool visible() const;
  const std::string& text() const;

 protected:
  void Update() override;

 private:
  void Build();
  eng::WeakRef<eng::GameObject> panel_;
  eng::WeakRef<eng::Text> label_;
  bool started_ = false;
  bool timedOut_ = false;
  float count_ = 0.f;
  float hideAt_ = 0.f;  // unscaled time
};

}  // namespace tt
