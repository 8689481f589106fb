#pragma once
// LocalAdOverlay: one full-screen ad of the local ad network on screen — an interstitial
// (its close button shows after a wait) or a rewarded video (a countdown; the reward is
// earned only when it reaches zero; the close button is there from the start, and closing
// before the end forfeits the reward). It counts unscaled time, so it runs while the game
// is paused. Built and owned by LocalAdNetwork; the overlay reports back to it.
//
//   children: "Body" (the ad; a press is a click), "Countdown", "Close"
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
class Image;
class GameObject;
}

namespace tt {

class LocalAdNetwork;

class LocalAdOverlay : public eng::Component {
 public:
  struct Config {
    bool rewarded = false;
    std::string placement;
    float closeDelay = 3.f;    // interstitial: seconds until the close button shows
    float duration = 15.f;     // rewarded: video length, seconds
    float closeAfter = -1.f;   // >= 0: the player closes it this many seconds in
  };

  // Builds the overlay's elements under this object's RectTransform.
  void Build(LocalAdNetwork& network, Config config);
  void Close();
  void Click();

  bool rewarded() const { return config_.rewarded; }
  bool rewardEarned() const { return rewardEarned_; }
  bool closeShown() const { return closeShown_; }
  float elapsed() const { return elapsed_; }
  const std::string& placement() const { return config_.placement; }

 protected:
  void Update() override;

 private:
  void Refresh();
  eng::WeakRef<LocalAdNetwork> network_;
  Config config_;
  float elapsed_ = 0.f;
  bool rewardEarned_ = false, closeShown_ = false, closed_ = false;
  eng::WeakRef<eng::Text> countdown_;
  eng::WeakRef<eng::Image> progress_;
  eng::WeakRef<eng::GameObject> close_;
};

}  // namespace tt
