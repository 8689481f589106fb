#include "platform/LocalAdOverlay.h"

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
  StandInUi::Panel(body, config_.rewarded ? glm::vec4(0.98f, 0.55f, 0.2f, 1.f) : StandInUi::kAccent, 60, 8);
  auto& clickable = body.gameObject().AddComponent<eng::Button>();
  clickable.pressedScale = 1.f;
  clickable.onClick.AddListener([this] { Click(); });
  StandInUi::Label(s, body.transform(), config_.rewarded ? "Rewarded video" : "Advertisement", 84, StandInUi::kWhite,
                   {0, 380}, {820, 120});
  StandInUi::Label(s, body.transform(), "Your ad here", 64, StandInUi::kWhite, {0, 60}, {820, 120});
  StandInUi::Label(s, body.transform(), "Tap to learn more", 44, {1.f, 1.f, 1.f, 0.8f}, {0, -80}, {820, 80});
  StandInUi::Label(s, body.transform(), config_.placement, 36, {1.f, 1.f, 1.f, 0.6f}, {0, -560}, {820, 60});

  auto& countdown = StandInUi::Rect(s, "Countdown", root.transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 120}, {900, 110});
  StandInUi::Panel(countdown, {0.f, 0.f, 0.f, 0.55f}, 55).raycastTarget = false;
  countdown_ = &StandInUi::Label(s, countdown.transform(), "", 52, StandInUi::kWhite);

  auto& close = StandInUi::Button(s, "Close", root.transform(), {1.f, 1.f}, {-100, -130}, {130, 130},
                                  {0.2f, 0.2f, 0.25f, 0.95f}, "X");
  close.onClick.AddListener([this] { Close(); });
  close_ = &close.gameObject();
  closeShown_ = config_.rewarded;
  close.gameObject().SetActive(closeShown_);
  Refresh();
}

void LocalAdOverlay::Update() {
  if (closed_) return;
  elapsed_ += eng::Time::unscaledDeltaTime();
  if (config_.rewarded && !rewardEarned_ && elapsed_ >= config_.duration) {
    rewardEarned_ = true;
    if (auto* n = network_.get()) n->OnOverlayRewardEarned();  // the overlay stays until closed
  }
  if (!config_.rewarded && !closeShown_ && elapsed_ >= config_.closeDelay) {
    closeShown_ = true;
    if (auto* c = close_.get()) c->SetActive(true);
  }
  Refresh();
  if (config_.closeAfter >= 0.f && elapsed_ >= config_.closeAfter && closeShown_) Close();
}

void LocalAdOverlay::Refresh() {
  auto* t = countdown_.get();
  if (!t) return;
  if (config_.rewarded) {
    const int left = static_cast<int>(std::ceil(config_.duration - elapsed_));
    t->SetText(rewardEarned_ ? "Reward earned! Close the video" : eng::Concat("Reward in ", left > 0 ? left : 0, " s"));
  } else {
    const int left = static_cast<int>(std::ceil(config_.closeDelay - elapsed_));
    t->SetText(closeShown_ ? "Thanks for watching" : eng::Concat("You can close this ad in ", left, " s"));
  }
}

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
