/*
 * Draws one full-screen ad from canvas widgets and runs its clock. Build has to come first: it
 * stores the network and config that the other methods read and creates the widgets they update.
 * After that Update adds unscaled frame time to elapsed_, and that one counter decides the reward,
 * the close button, the countdown text and a scripted close. Reward, close and click go to the
 * network through a weak reference and are dropped if it is gone.
 */
#include "platform/LocalAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Strings.h"
#include "platform/LocalAdNetwork.h"
#include "platform/StandInUi.h"

namespace tt {

void LocalAdOverlay::Build(LocalAdNetwork& network, Config config) {
  network_ = &network;
  config_ = std::move(config);
  eng::Scene& s = scene();
  auto& root = *eng::RectTransform::Of(gameObject());
  StandInUi::Panel(root, StandInUi::kShade);  // blocks every press under the ad

  auto& body = StandInUi::Rect(s, "Body", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {900, 1300});
  const glm::vec4 tint = config_.rewarded ? glm::vec4(0.98f, 0.55f, 0.2f, 1.f) : StandInUi::kAccent;
  StandInUi::Panel(body, tint, 60, 8);
  auto& clickable = body.gameObject().AddComponent<eng::Button>();
  clickable.pressedScale = 1.f;
  clickable.onClick.AddListener([this] { Click(); });
  auto& badge = StandInUi::Rect(s, "Badge", body.transform(), {0.f, 1.f}, {0.f, 1.f}, {40, -40}, {120, 70});
  // The badge, like the halo and icon below, takes no raycasts, so a press on it is left to the
  // body's button.
  StandInUi::Panel(badge, StandInUi::kGold, 20).raycastTarget = false;
  StandInUi::Label(s, badge.transform(), "AD", 44, StandInUi::kInk);
  StandInUi::Label(s, body.transform(), config_.rewarded ? "Rewarded video" : "Advertisement", 84, StandInUi::kWhite,
                   {0, 420}, {820, 120});
  auto& iconRect = StandInUi::Rect(s, "Icon", body.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 130}, {300, 300});
  auto& halo = StandInUi::Panel(iconRect, {1.f, 1.f, 1.f, 0.22f}, 150);
  halo.raycastTarget = false;
  auto& iconSprite = StandInUi::Rect(s, "Sprite", iconRect.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 180});
  auto& icon = iconSprite.gameObject().AddComponent<eng::Image>();
  icon.SetSprite(config_.rewarded ? "video" : "puzzle");
  icon.preserveAspect = true;
  icon.raycastTarget = false;
  StandInUi::Label(s, body.transform(), "Puzzle fun, every day", 60, StandInUi::kWhite, {0, -110}, {820, 100});
  StandInUi::Label(s, body.transform(), "Tap to learn more", 44, {1.f, 1.f, 1.f, 0.85f}, {0, -210}, {820, 80});
  StandInUi::Label(s, body.transform(), config_.placement, 34, {1.f, 1.f, 1.f, 0.55f}, {0, -590}, {820, 60});
  if (config_.rewarded) {
    auto& track = StandInUi::Rect(s, "Progress", body.transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 150}, {760, 36});
    StandInUi::Panel(track, {0.f, 0.f, 0.f, 0.25f}, 18).raycastTarget = false;
    auto& fillRect = StandInUi::Rect(s, "Fill", track.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fillRect.Stretch();
    auto& fill = StandInUi::Panel(fillRect, StandInUi::kWhite, 18);
    fill.type = eng::Image::Type::Filled;
    fill.fillMethod = eng::FillMethod::Horizontal;
    fill.fillAmount = 0.f;
    fill.raycastTarget = false;
    progress_ = &fill;
  }

  auto& countdown = StandInUi::Rect(s, "Countdown", root.transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 120}, {900, 110});
  StandInUi::Panel(countdown, {0.f, 0.f, 0.f, 0.55f}, 55).raycastTarget = false;
  countdown_ = &StandInUi::Label(s, countdown.transform(), "", 52, StandInUi::kWhite);

  auto& close = StandInUi::Button(s, "Close", root.transform(), {1.f, 1.f}, {-100, -130}, {130, 130},
                                  {0.2f, 0.2f, 0.25f, 0.95f}, "");
  auto& cross = StandInUi::Rect(s, "Icon", close.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 70});
  auto& crossImage = cross.gameObject().AddComponent<eng::Image>();
  crossImage.SetSprite("close");
  crossImage.preserveAspect = true;
  crossImage.raycastTarget = false;
  close.onClick.AddListener([this] { Close(); });
  close_ = &close.gameObject();
  // closeShown_ is also the gate in Close(), so code cannot close an interstitial either until
  // closeDelay has passed.
  closeShown_ = config_.rewarded;
  close.gameObject().SetActive(closeShown_);
  // Fills the empty countdown label before the first Update. closeShown_ must be set by now, since
  // the interstitial text depends on it.
  Refresh();
}

void LocalAdOverlay::Update() {
  if (closed_) return;
  elapsed_ += eng::Time::unscaledDeltaTime();
  // The flag is set before the call so the reward is reported once. A closed overlay returns
  // above, so no reward can follow a close.
  if (config_.rewarded && !rewardEarned_ && elapsed_ >= config_.duration) {
    rewardEarned_ = true;
    if (auto* n = network_.get()) n->OnOverlayRewardEarned();  // the overlay stays until closed
  }
  if (!config_.rewarded && !closeShown_ && elapsed_ >= config_.closeDelay) {
    closeShown_ = true;
    if (auto* c = close_.get()) c->SetActive(true);
  }
  Refresh();
  // Comes last, so with duration and closeAfter both 15 the reward is reported before the close.
  // An interstitial also waits for its button: closeAfter 0 with closeDelay 3 closes at about 3 s.
  if (config_.closeAfter >= 0.f && elapsed_ >= config_.closeAfter && closeShown_) Close();
}

void LocalAdOverlay::Refresh() {
  auto* t = countdown_.get();
  if (!t) return;
  // A zero duration shows a full bar instead of dividing by zero; interstitials have no bar.
  if (auto* p = progress_.get()) p->fillAmount = config_.duration > 0.f ? std::min(1.f, elapsed_ / config_.duration) : 1.f;
  if (config_.rewarded) {
    // Rounds up, so 14.2 s into a 15 s video still reads 1 s rather than 0.
    const int left = static_cast<int>(std::ceil(config_.duration - elapsed_));
    t->SetText(rewardEarned_ ? "Reward earned! Close the video" : eng::Concat("Reward in ", left > 0 ? left : 0, " s"));
  } else {
    const int left = static_cast<int>(std::ceil(config_.closeDelay - elapsed_));
    t->SetText(closeShown_ ? "Thanks for watching" : eng::Concat("You can close this ad in ", left, " s"));
  }
}

// Setting closed_ before the report makes a second call a no-op, and it also stops the clock in
// Update.
void LocalAdOverlay::Close() {
  if (closed_ || !closeShown_) return;
  closed_ = true;
  if (auto* n = network_.get()) n->OnOverlayClosed();
}

void LocalAdOverlay::Click() {
  if (!closed_)
    if (auto* n = network_.get()) n->OnOverlayClicked();
}

}  // namespace tt
