/*
 * Builds a hidden panel once and then moves it between three states: hidden, shown and timed out.
 * Show and InstantHide both reset the count and the time-out, so each Show gets the full waiting
 * time. The component sits on the root and only the child panel is switched off, which lets Update
 * keep running.
 */
#include "ads/BusyOverlay.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "platform/StandInUi.h"

namespace tt {
namespace {
constexpr int kSortingOrder = 950;  // over the screens, under the ads themselves
const std::string kNoText;
}  // namespace

BusyOverlay& BusyOverlay::Create(eng::Scene& scene) {
  // An overlay already in the scene is returned without building a second panel.
  if (auto* existing = scene.FindObjectOfType<BusyOverlay>(true)) return *existing;
  auto& root = StandInUi::Root(scene, kObjectName, kSortingOrder);
  root.gameObject().SetDontDestroyOnLoad(true);
  auto& overlay = root.gameObject().AddComponent<BusyOverlay>();
  overlay.Build();
  return overlay;
}

void BusyOverlay::Build() {
  eng::Scene& s = scene();
  auto& root = *eng::RectTransform::Of(gameObject());
  auto& panel = StandInUi::Rect(s, "Panel", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel.Stretch();
  StandInUi::Panel(panel, {0.f, 0.f, 0.f, 0.6f});
  auto& box = StandInUi::Rect(s, "Box", panel.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 220});
  StandInUi::Panel(box, {0.12f, 0.1f, 0.22f, 0.95f}, 60, 6);
  label_ = &StandInUi::Label(s, box.transform(), "", 64, StandInUi::kWhite);
  panel_ = &panel.gameObject();
  panel.gameObject().SetActive(false);
}

void BusyOverlay::Show(const std::string& text) {
  if (auto* l = label_.get()) l->SetText(text);
  if (auto* p = panel_.get()) p->SetActive(true);
  started_ = true;
  // Showing again during the time-out message cancels the pending hide.
  timedOut_ = false;
  count_ = 0.f;
}

void BusyOverlay::InstantHide() {
  if (auto* p = panel_.get()) p->SetActive(false);
  started_ = false;
  timedOut_ = false;
  count_ = 0.f;
}

bool BusyOverlay::visible() const {
  auto* p = panel_.get();
  return p && p->activeSelf();
}

const std::string& BusyOverlay::text() const {
  auto* l = label_.get();
  return l ? l->text() : kNoText;
}

void BusyOverlay::Update() {
  if (!started_) return;
  if (timedOut_) {
    if (eng::Time::unscaledTime() >= hideAt_) InstantHide();
    return;
  }
  // Counts frames, not seconds: 35 / 0.02 is about 1750 frames, so at 30 fps the wait is roughly
  // 58 s.
  count_ += kCountPerFrame;
  if (count_ > kTimeOutCount) {
    timedOut_ = true;
    if (auto* l = label_.get()) l->SetText(kTimeOutText);
    // Unscaled time lets the overlay close even while the game's time scale is zero.
    hideAt_ = eng::Time::unscaledTime() + kTimeOutHideSeconds;
  }
}

}  // namespace tt
