/*
 * Plays the part of an ad network inside the game: load and show requests draw a random outcome,
 * change the ready flags and queue timed jobs that call the subscribers' handlers. Once per frame
 * Update publishes the clock, hands the due jobs to the worker thread and waits until they are
 * done; without threads it runs them itself. A shown full-screen ad is an overlay component that
 * reports reward, click and close back here, and closing a rewarded one starts the next load. The
 * job queue and clock are guarded by the mutex, while the flags and the random source rely on the
 * main thread waiting during a batch.
 */
#include "platform/LocalAdNetwork.h"

#include <algorithm>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Input.h"
#include "engine/core/Strings.h"
#include "engine/core/Workers.h"
#include "engine/device/DeviceInfo.h"
#include "engine/ui/Canvas.h"
#include "platform/LocalAdOverlay.h"
#include "platform/NetworkReachability.h"
#include "platform/StandInUi.h"

namespace tt {

using eng::Settings;

namespace {
constexpr int kOverlaySortingOrder = 1000;  // above every screen and popup
constexpr int kBannerSortingOrder = 900;
// Banner heights by the screen's height in density-independent pixels, as ad networks'
// smart banners size themselves: 32 up to 400, 50 up to 720, 90 above.
float BannerHeightDp(float screenHeightDp) {
  if (screenHeightDp <= 400.f) return 32.f;
  return screenHeightDp <= 720.f ? 50.f : 90.f;
}
constexpr float kBannerMargin = 8.f;        // canvas units around the banner's body
constexpr float kEarlyCloseSeconds = 1.f;   // the close-early player's reaction time
// Added to the load latency when a rewarded load fails: with a latency of 2 s the next attempt
// starts 12 s after the failed one.
constexpr float kRewardedRetrySeconds = 10.f;
}  // namespace

// Can be called again on a network that exists: it reuses the object, and the guards in
// LoadRewarded keep a second call from queuing another load.
LocalAdNetwork& LocalAdNetwork::Init(eng::Scene& scene, const std::string& appKey) {
  LocalAdNetwork* net = scene.FindObjectOfType<LocalAdNetwork>(true);
  if (!net) {
    auto& go = scene.CreateGameObject(kObjectName);
    go.SetDontDestroyOnLoad(true);
    net = &go.AddComponent<LocalAdNetwork>();
  }
  // This only returns early, so a network initialised by an earlier call with a key stays
  // initialised.
  if (appKey.empty()) {
    eng::Log::Warning("local ad network: no app key, not initialised");
    return *net;
  }
  net->initialised_ = true;
  net->LoadRewarded();
  return *net;
}

LocalAdNetwork* LocalAdNetwork::Find() {
  eng::Scene* s = eng::Scene::Active();
  return s ? s->FindObjectOfType<LocalAdNetwork>(true) : nullptr;
}

// The random source and clock are set before the thread starts. Post counts from now_, not from
// the live clock, so a load asked for before the first Pump needs it here: at clock 50 with a 2 s
// delay the job is due at 52, whereas from 0 it would be overdue at once.
void LocalAdNetwork::Awake() {
  random_.seed(eng::Random::engine()());
  now_ = eng::Time::unscaledTime();
  // With no threads, Pump raises the events itself.
  if (eng::Workers::ThreadsAvailable()) worker_ = std::thread([this] { RunWorker(); });
}

LocalAdNetwork::~LocalAdNetwork() { StopWorker(); }
void LocalAdNetwork::OnDestroy() { StopWorker(); }

// Runs from both OnDestroy and the destructor; the second call finds no joinable thread. The lock
// must be released before the join, because the worker needs the mutex to leave its wait and see
// stop_.
void LocalAdNetwork::StopWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// ---- the worker: raises events when the main thread's Pump says their time has come

void LocalAdNetwork::Post(float delay, std::function<void()> raise) {
  // A negative delay counts as 0. The due time builds on the last published clock, so a job posted
  // with delay 0 during a batch is raised in that same batch, while one posted by the main thread
  // between frames waits for the next Pump.
  std::lock_guard lock(mutex_);
  jobs_.push_back({now_ + std::max(0.f, delay), nextOrder_++, std::move(raise)});
}

// The slot is a member pointer that is looked up when the job runs, so an event without a handler
// is skipped and the caller needs no check.
void LocalAdNetwork::Raise(float delay, std::function<void()> Events::*slot) {
  Post(delay, [this, slot] {
    if (auto& fn = events.*slot) fn();
  });
}

void LocalAdNetwork::Raise(float delay, std::function<void(int)> Events::*slot, int code) {
  Post(delay, [this, slot, code] {
    if (auto& fn = events.*slot) fn(code);
  });
}

void LocalAdNetwork::RunWorker() {
  std::unique_lock lock(mutex_);
  while (true) {
    // The predicate guards against spurious wake-ups, and also catches a batch or stop that was
    // flagged before the worker began to wait.
    wake_.wait(lock, [&] { return stop_ || running_; });
    if (stop_) return;
    RaiseDue(lock);
    running_ = false;
    idle_.notify_all();
  }
}

// Raises everything due, oldest first; events raised now may post further ones.
void LocalAdNetwork::RaiseDue(std::unique_lock<std::mutex>& lock) {
  while (true) {
    // The search starts afresh for each job, because a handler may have added jobs meanwhile.
    // Equal due times go by posting order: jobs (due 5, order 3), (due 5, order 2) and (due 4,
    // order 7) are raised as 7, 2, 3.
    auto due = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (due == jobs_.end() || due->due > now_ || stop_) break;
    // The job is taken out of the list before the lock is released, since a Post from the handler
    // can reallocate the vector and leave the iterator dangling.
    auto raise = std::move(due->raise);
    jobs_.erase(due);
    // Handlers may call methods that end in Post, which locks the same non-recursive mutex;
    // holding it here would deadlock.
    lock.unlock();
    raise();
    lock.lock();
  }
}

// The main thread waits here while the worker raises the events now due, so the network's
// own state (ready flags) is only ever changed while the main thread stands still.
void LocalAdNetwork::Pump() {
  std::unique_lock lock(mutex_);
  now_ = eng::Time::unscaledTime();
  const bool anyDue = std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.due <= now_; });
  if (!anyDue || stop_) return;
  // Without a worker the handlers run right here on the main thread, under the same ordering
  // rules.
  if (!worker_.joinable()) return RaiseDue(lock);
  running_ = true;
  wake_.notify_all();
  // The wait releases the mutex so that the worker can run. A handler must not block on work the
  // main thread has yet to do, because the main thread stays here until the whole batch is
  // finished.
  idle_.wait(lock, [&] { return !running_ || stop_; });
}

void LocalAdNetwork::Update() { Pump(); }

size_t LocalAdNetwork::pendingEvents() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

// ---- chance

bool LocalAdNetwork::Draw(double chance) {
  // The distribution covers 0 up to but not including 1, so a chance of 0 never succeeds and a
  // chance of 1 always does.
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < chance;
}

// Decided when the load is asked for, not when its latency is over, so losing the network in
// between does not change the result. The first two failures use up no random number.
int LocalAdNetwork::DrawLoadOutcome() {
  if (!initialised_) return kErrorNotInitialised;
  if (!NetworkReachability::IsReachable()) return kErrorNoNetwork;
  return Draw(Settings::GetNumber(Settings::kAdFillRate)) ? 0 : kErrorNoFill;
}

ImpressionData LocalAdNetwork::MakeImpression(const char* adUnit, const std::string& placement) {
  static constexpr const char* kNetworks[] = {"house_ads", "sample_network", "demo_exchange"};
  ImpressionData d;
  d.adUnit = adUnit;
  d.adNetwork = kNetworks[random_() % 3];
  d.instanceName = std::string(*d.adNetwork) + "_" + adUnit;
  d.instanceId = std::to_string(1000 + random_() % 9000);
  d.placement = placement;
  d.precision = "ESTIMATED";
  // Price per thousand impressions, so one impression earns a thousandth of it, varied by half
  // either way: a rewarded video gives 12 / 1000 times 0.5 to 1.5, which is 0.006 to 0.018.
  const double cpm = std::string(adUnit) == "rewarded_video" ? 12.0 : std::string(adUnit) == "interstitial" ? 6.0 : 0.4;
  d.revenue = cpm / 1000.0 * std::uniform_real_distribution<double>(0.5, 1.5)(random_);
  d.lifetimeRevenue = *d.revenue;
  d.conversionValue = 0;
  return d;
}

// ---- interstitials

void LocalAdNetwork::LoadInterstitial() {
  // A repeated request while an ad is loading or ready is dropped without an event.
  if (interstitialReady_ || interstitialLoading_) return;
  interstitialLoading_ = true;
  const int outcome = DrawLoadOutcome();
  Post(static_cast<float>(Settings::GetNumber(Settings::kAdLoadLatency)), [this, outcome] {
    // Cleared before the handlers run, so a failure handler can ask for a new load at once without
    // the guard above dropping it.
    interstitialLoading_ = false;
    interstitialReady_ = outcome == 0;
    if (outcome == 0) {
      if (events.onInterstitialReady) events.onInterstitialReady();
    } else if (events.onInterstitialLoadFailed) {
      events.onInterstitialLoadFailed(outcome);
    }
  });
}

void LocalAdNetwork::ShowInterstitial(const std::string& placement) {
  if (!interstitialReady_ || overlay_) {
    Raise(0, &Events::onInterstitialShowFailed, kErrorNotReady);
    return;
  }
  // The loaded ad is used up even if the show then fails, so the caller has to load again before
  // the next attempt.
  interstitialReady_ = false;
  if (Draw(Settings::GetNumber(Settings::kAdShowFailRate))) {
    Raise(0, &Events::onInterstitialShowFailed, kErrorShowFailed);
    return;
  }
  auto& root = StandInUi::Root(scene(), kOverlayName, kOverlaySortingOrder);
  root.gameObject().SetDontDestroyOnLoad(true);
  auto& overlay = root.gameObject().AddComponent<LocalAdOverlay>();
  LocalAdOverlay::Config c;
  c.placement = placement;
  c.closeDelay = static_cast<float>(Settings::GetNumber(Settings::kAdInterstitialSeconds));
  if (Settings::GetBool(Settings::kAdCloseEarly)) c.closeAfter = 0.f;
  overlay.Build(*this, c);
  overlay_ = &overlay;
  // These events share one due time, so their order here is the order in which subscribers get
  // them: opened, show succeeded, impression data.
  Raise(0, &Events::onInterstitialOpened);
  Raise(0, &Events::onInterstitialShowSucceeded);
  // The impression is made in the capture, at the time of the call, so its random draws do not
  // wait for the job to run.
  Post(0, [this, d = MakeImpression("interstitial", placement)] {
    if (events.onImpressionDataReady) events.onImpressionDataReady(d);
  });
}

// ---- rewarded videos

void LocalAdNetwork::LoadRewarded() {
  // Unlike an interstitial load, a call before initialisation ends silently, with no failure
  // event.
  if (rewardedReady_ || rewardedLoading_ || !initialised_) return;
  rewardedLoading_ = true;
  const int outcome = DrawLoadOutcome();
  // A video that did not fill is asked for again after a while, as the SDK does.
  const float latency = static_cast<float>(Settings::GetNumber(Settings::kAdLoadLatency));
  Post(outcome == 0 ? latency : latency + kRewardedRetrySeconds, [this, outcome] {
    // Must be cleared before the retry below, or LoadRewarded would return at its guard and the
    // chain of retries would end. A failed load raises no event.
    rewardedLoading_ = false;
    if (outcome != 0) {
      LoadRewarded();
      return;
    }
    rewardedReady_ = true;
    if (events.onRewardedAvailabilityChanged) events.onRewardedAvailabilityChanged(true);
  });
}

void LocalAdNetwork::ShowRewardedVideo(const std::string& placement) {
  if (!rewardedReady_ || overlay_) {
    Raise(0, &Events::onRewardedShowFailed, kErrorNotReady);
    return;
  }
  rewardedReady_ = false;
  Post(0, [this] {
    if (events.onRewardedAvailabilityChanged) events.onRewardedAvailabilityChanged(false);
  });
  if (Draw(Settings::GetNumber(Settings::kAdShowFailRate))) {
    Raise(0, &Events::onRewardedShowFailed, kErrorShowFailed);
    // The failed show has used up the video and no overlay will close later to trigger a reload,
    // so it starts here.
    LoadRewarded();
    return;
  }
  auto& root = StandInUi::Root(scene(), kOverlayName, kOverlaySortingOrder);
  root.gameObject().SetDontDestroyOnLoad(true);
  auto& overlay = root.gameObject().AddComponent<LocalAdOverlay>();
  LocalAdOverlay::Config c;
  c.rewarded = true;
  c.placement = placement;
  c.duration = static_cast<float>(Settings::GetNumber(Settings::kAdRewardedSeconds));
  if (Settings::GetBool(Settings::kAdCloseEarly)) c.closeAfter = kEarlyCloseSeconds;
  // The hook overrides the early-close setting and applies once: with 3 set, this video closes
  // after 3 s and the field returns to -1. A show that failed above leaves it for the next one.
  if (closeNextRewardedAfter_ >= 0.f) c.closeAfter = std::exchange(closeNextRewardedAfter_, -1.f);
  overlay.Build(*this, c);
  overlay_ = &overlay;
  Raise(0, &Events::onRewardedOpened);
  Post(0, [this, d = MakeImpression("rewarded_video", placement)] {
    if (events.onImpressionDataReady) events.onImpressionDataReady(d);
  });
}

// ---- overlay reports (main thread)

void LocalAdNetwork::OnOverlayRewardEarned() { Raise(0, &Events::onRewardedRewarded); }

void LocalAdNetwork::OnOverlayClicked() {
  if (auto* o = overlay_.get()) Raise(0, o->rewarded() ? &Events::onRewardedClicked : &Events::onInterstitialClicked);
}

void LocalAdNetwork::OnOverlayClosed() {
  LocalAdOverlay* o = overlay_.get();
  if (!o) return;
  // Read before the overlay is destroyed. Resetting the reference makes a second close report
  // return early, so one ad raises a single closed event.
  const bool rewarded = o->rewarded();
  scene().Destroy(o->gameObject());
  overlay_.reset();
  if (rewarded) {
    Raise(0, &Events::onRewardedClosed);
    LoadRewarded();
  } else {
    Raise(0, &Events::onInterstitialClosed);
  }
}

bool LocalAdNetwork::CloseShowingAd() {
  LocalAdOverlay* o = overlay_.get();
  if (!o) return false;
  OnOverlayClosed();
  return true;
}

// ---- banner

void LocalAdNetwork::LoadBanner(bool top) {
  if (bannerLoading_) return;
  bannerTop_ = top;
  bannerLoading_ = true;
  const int outcome = DrawLoadOutcome();
  // Lets the job recognise a load cancelled by DestroyBanner: captured as 0, it no longer matches
  // once the counter is 1, and the job leaves the flags of a newer load alone.
  const uint64_t generation = loadGeneration_;
  Post(static_cast<float>(Settings::GetNumber(Settings::kAdLoadLatency)), [this, outcome, generation] {
    if (generation != loadGeneration_) return;  // destroyed meanwhile
    bannerLoading_ = false;
    bannerLoaded_ = outcome == 0;
    if (outcome == 0) {
      if (events.onBannerLoaded) events.onBannerLoaded();
    } else if (events.onBannerLoadFailed) {
      events.onBannerLoadFailed(outcome);
    }
  });
}

void LocalAdNetwork::BuildBanner() {
  auto& root = StandInUi::Root(scene(), kBannerName, kBannerSortingOrder);
  root.gameObject().SetDontDestroyOnLoad(true);
  root.ignoreSafeArea = false;
  // Equal minimum and maximum anchors in y, with the pivot on the same edge, pin the strip to the
  // top or bottom while it spans the full width.
  root.anchorMin = {0.f, bannerTop_ ? 1.f : 0.f};
  root.anchorMax = {1.f, bannerTop_ ? 1.f : 0.f};
  root.pivot = {0.5f, bannerTop_ ? 1.f : 0.f};
  root.anchoredPosition = {0, 0};
  // Its height in canvas units: the game keeps a strip at least that high for it.
  const float screenHeight = std::max(1.f, static_cast<float>(eng::Input::ScreenSize().y));
  const float density = eng::DeviceInfo::dpi() / eng::DeviceInfo::kDefaultDpi;  // pixels per dp
  // Goes from dp to pixels to canvas units. A 1920 px screen at density 3 is 640 dp high, giving a
  // 50 dp banner of 150 px, or 150/1920 of the reference height.
  const float height = BannerHeightDp(screenHeight / density) * density * (eng::Canvas::kReferenceSize.y / screenHeight);
  root.sizeDelta = {0, height};
  StandInUi::Panel(root, {0.95f, 0.95f, 0.97f, 1.f});
  const float bodyHeight = std::max(1.f, height - 2.f * kBannerMargin);
  auto& body = StandInUi::Rect(scene(), "Body", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, bodyHeight});
  StandInUi::Panel(body, StandInUi::kAccent, std::min(24.f, bodyHeight * 0.5f));
  auto& b = body.gameObject().AddComponent<eng::Button>();
  b.pressedScale = 1.f;
  b.onClick.AddListener([this] {
    Raise(0, &Events::onBannerClicked);
    Raise(0, &Events::onBannerLeftApplication);
  });
  StandInUi::Label(scene(), body.transform(), "Ad  |  Try our other puzzle games!", std::min(46.f, bodyHeight * 0.6f),
                   StandInUi::kWhite);
  banner_ = &root.gameObject();
}

void LocalAdNetwork::DisplayBanner() {
  if (!bannerLoaded_) return;
  // The object is built once per loaded banner, and only that counts as an impression; showing it
  // again after HideBanner just reactivates it.
  if (!banner_) {
    BuildBanner();
    Post(0, [this, d = MakeImpression("banner", "")] {
      if (events.onImpressionDataReady) events.onImpressionDataReady(d);
    });
  }
  banner_->SetActive(true);
}

void LocalAdNetwork::HideBanner() {
  if (auto* b = banner_.get()) b->SetActive(false);
}

void LocalAdNetwork::DestroyBanner() {
  if (auto* b = banner_.get()) scene().Destroy(*b);
  banner_.reset();
  // Clearing the loading flag as well lets a new LoadBanner start at once, while the cancelled job
  // is still queued.
  bannerLoaded_ = bannerLoading_ = false;
  ++loadGeneration_;
}

bool LocalAdNetwork::bannerVisible() const {
  auto* b = banner_.get();
  return b && b->activeSelf();
}

void LocalAdNetwork::OnApplicationPause(bool paused) {
  eng::Log::Info(paused ? "local ad network: app paused" : "local ad network: app resumed");
}

}  // namespace tt
