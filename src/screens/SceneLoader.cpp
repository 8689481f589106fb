#include "screens/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "board/CataloguePreload.h"
#include "board/ComboBar.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/RemoteConfigMgr.h"
#include "platform/AppServices.h"
#include "platform/RemoteConfigService.h"
#include "screens/PopupButton.h"
#include "services/ATTController.h"
#include "services/AppServicesInstance.h"
#include "services/UmpManager.h"
#include "widgets/CustomBaseButton.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

constexpr glm::vec2 kBarSize{640, 54};
// The bar's look: it creeps towards full over the loader's usual three seconds.
constexpr float kBarSeconds = 3.2f, kBarHold = 0.96f;

// A toy of the heap: a rounded, rimmed block with an icon, tilted a little.
void Toy(eng::Scene& scene, eng::Transform& parent, std::string_view icon, glm::vec4 color, glm::vec2 at, float size,
         float degrees) {
  auto& rt = UiKit::Rect(scene, "Toy", &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {size, size});
  UiKit::Panel(rt, color, size * 0.3f, 7.f, UiKit::kWhite).raycastTarget = false;
  rt.transform().SetLocalEulerAngles({0.f, 0.f, degrees});
  UiKit::Icon(scene, rt.transform(), icon, UiKit::kWhite, {0, 0}, size * 0.56f).raycastTarget = false;
}

// The wordmark over a tray of seven slots, three of them already holding a matching trio.
void Logo(eng::Scene& scene, eng::Transform& root) {
  auto& logo = UiKit::Rect(scene, "Logo", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {1000, 900});
  eng::Transform& t = logo.transform();
  Toy(scene, t, "star", UiKit::kGold, {-330, 330}, 150, -14);
  Toy(scene, t, "heart", UiKit::kRibbon, {320, 350}, 140, 12);
  Toy(scene, t, "puzzle", UiKit::kSky, {-400, 80}, 120, 9);
  Toy(scene, t, "diamond", UiKit::kViolet, {410, 70}, 124, -10);
  Toy(scene, t, "gift", UiKit::kOrange, {0, 400}, 130, 4);
  auto& word1 = UiKit::Label(scene, t, "Trinket", "Trinket", 210, UiKit::kGold, {0, 190}, {900, 240});
  word1.shadowColor = UiKit::Hex(0x3A1F7A, 0.9f);
  auto& ribbon = UiKit::Rect(scene, "Ribbon", &t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {520, 160});
  UiKit::Panel(ribbon, UiKit::kRibbon, 80, 9, UiKit::kWhite).raycastTarget = false;
  ribbon.transform().SetLocalEulerAngles({0.f, 0.f, -3.f});
  UiKit::Label(scene, ribbon.transform(), "Tray", "Tray", 130, UiKit::kWhite);
  auto& tray = UiKit::Rect(scene, "Tray", &t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {860, 150});
  UiKit::Panel(tray, UiKit::Hex(0x2B1F5C, 0.55f), 40, 6, UiKit::kWhite).raycastTarget = false;
  // The offsets keep the row centred: slot 0 sits at -354, slot 3 at 0 and slot 6 at 354. A step
  // of 118 with slots 104 wide leaves gaps of 14.
  for (int i = 0; i < 7; ++i) {
    auto& slot = UiKit::Rect(scene, "Slot", &tray.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                             {-354.f + 118.f * static_cast<float>(i), 0}, {104, 104});
    UiKit::Panel(slot, UiKit::Hex(0xFFFFFF, 0.22f), 26).raycastTarget = false;
    if (i < 3) Toy(scene, slot.transform(), "star", UiKit::kGold, {0, 0}, 92, 0);
    if (i == 3) Toy(scene, slot.transform(), "heart", UiKit::kRibbon, {0, 0}, 92, 0);
  }
}

}  // namespace

SceneLoader& SceneLoader::Build(eng::Scene& scene) {
  auto& root = UiKit::ScreenRoot(scene, kObjectName);
  UiKit::Panel(root, UiKit::Hex(0x7E57C2), 0.f);
  // A lighter glow behind the logo.
  auto& glow = UiKit::Rect(scene, "Glow", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {1300, 1300});
  UiKit::Panel(glow, UiKit::Hex(0x9575CD, 0.6f), 650).raycastTarget = false;
  Logo(scene, root.transform());

  auto& s = root.gameObject().AddComponent<SceneLoader>();
  auto& bar = UiKit::Rect(scene, "Progress", &root.transform(), {0.5f, 0.f}, {0.5f, 0.5f}, {0, 150}, kBarSize);
  UiKit::Panel(bar, UiKit::Hex(0x2B1F5C, 0.5f), kBarSize.y * 0.5f, 5, UiKit::kWhite).raycastTarget = false;
  auto& fill = UiKit::Rect(scene, "Fill", &bar.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kBarSize - 14.f);
  s._bar = &UiKit::Panel(fill, UiKit::kGold, (kBarSize.y - 14.f) * 0.5f);
  s._bar->raycastTarget = false;
  s._bar->type = eng::Image::Type::Filled;
  s._bar->fillMethod = eng::FillMethod::Horizontal;
  s._bar->fillAmount = 0.f;
  s._status = &UiKit::Label(scene, bar.transform(), "Status", "Loading...", 46, UiKit::kWhite, {0, 80}, {700, 70});

  // The one-time notice of a first launch.
  auto& notice = UiKit::Rect(scene, "FirstSplash", &root.transform(), {0.5f, 0.f}, {0.5f, 0.f}, {0, 290}, {900, 480});
  UiKit::Panel(notice, UiKit::kCream, 56, 9, UiKit::kViolet);
  auto& head = UiKit::Label(scene, notice.transform(), "Title", "Welcome!", 70, UiKit::kRibbon, {0, 170}, {800, 100});
  head.shadowColor.a = 0.f;
  auto& text = UiKit::Label(scene, notice.transform(), "Text",
                            "Your progress is kept on this device. Short ads keep the game free.", 42, UiKit::kInk,
                            {0, 30}, {780, 150});
  text.shadowColor.a = 0.f;
  text.wrap = true;
  PopupButton::Pill(scene, notice.transform(), kAcceptButton, "Accept", UiKit::kGreen, {0, -150}, {420, 130},
                     "splash_accept")
      .onClick.AddListener([ref = eng::WeakRef<SceneLoader>(&s)] {
        if (SceneLoader* l = ref.get()) l->AcceptClicked();
      });
  s.firstSplashPanel = &notice.gameObject();
  // The layout's rule: the notice shows until it has been accepted once, and first: a
  // consent form waits until it is gone, so one never sits under the other.
  notice.gameObject().SetActive(eng::Prefs::GetInt(kFirstSplashKey, 1) != 0);
  UmpManager::FormHold() = [ref = eng::WeakRef<SceneLoader>(&s)] {
    const SceneLoader* l = ref.get();
    return l && l->NoticeShowing();
  };
  return s;
}

void SceneLoader::Awake() { InitAFramework(); }

// Both hooks capture nothing, so they stay valid after the loader's own objects have been dropped.
void SceneLoader::InitAFramework() {
  // The ads facade pauses the game for a full-screen ad and resumes it after.
  AdsManager::EventPauseGameOnBackground() = [] { ComboBar::PauseComboBar(); };
  AdsManager::EventResumeGame() = [] { ComboBar::ResumeComboBarWithDelay(); };
}

void SceneLoader::Start() {
  ATTController::Init();
  CataloguePreload::Begin();
  // The held-back load of the game scene (see AsyncOperation): ready at once.
  asyncLoad.progress = kReadyProgress;
  // Started last, because the routine waits for asyncLoad to reach kReadyProgress and the line
  // above is what sets it.
  StartRoutine(C_Loading());
}

void SceneLoader::Update() {
  if (activated()) return;
  _elapsed += eng::Time::unscaledDeltaTime();
  if (_bar) _bar->fillAmount = std::min(kBarHold, _elapsed / kBarSeconds);
  // The game scene's assets, while the timers run: the glyphs, then the catalogue. Without a
  // window nothing is drawn: the few glyphs the texts measure are rasterised when first laid
  // out, and warming every glyph would only slow a headless run's start.
  const eng::Window* window = scene().FindService<eng::Window>();
  if (!_glyphs.done() && window && window->isOpen())
    _glyphs.Step(kPreloadSecondsPerFrame);
  else if (!_catalogueBuilt)
    _catalogueBuilt = CataloguePreload::Step(kPreloadSecondsPerFrame);
}

// A scene without a UmpManager counts as settled, so the loader does not wait for consent there.
bool SceneLoader::ConsentPending() {
  UmpManager* ump = UmpManager::I();
  return ump && ump->KeepLoaderWaiting();
}

eng::Routine SceneLoader::C_Loading() {
  // 1. A second of logo, then the game scene's load.
  float timer = kFirstTimerSeconds;
  while (true) {
    co_await eng::NextFrame();
    timer -= eng::Time::unscaledDeltaTime();
    if (timer <= 0.f) break;
  }
  while (asyncLoad.progress < kReadyProgress) co_await eng::NextFrame();
  eng::Log::Info(kProgressLog);
  // 2 and 3. Consent, then the remote values (or 4 s), never before 2 s.
  float waited = 0.f;
  int workerRounds = 0;
  while (true) {
    waited += eng::Time::unscaledDeltaTime();
    if (ConsentPending() || NoticeShowing()) {
      co_await eng::NextFrame();
      co_await eng::NextFrame();
      continue;
    }
    if (!RemoteConfigMgr::isFinish && waited > kRemoteValuesSeconds && awaitFetchAtDeadline &&
        workerRounds < kMaxWorkerRounds && AwaitRemoteWorkers()) {
      ++workerRounds;
      co_await eng::NextFrame();
      continue;
    }
    if ((RemoteConfigMgr::isFinish || waited > kRemoteValuesSeconds) && waited > kMinSeconds) break;
    co_await eng::NextFrame();
  }
  eng::Log::Info(kActiveLog);
  Activate();
}

// The order matters: the ad key is emptied before the hook runs, because building the game scene
// brings the ads up. Setting _activatedAt to a value of 0 or more is what makes activated() true.
void SceneLoader::Activate() {
  UmpManager* ump = UmpManager::I();
  _withoutConsent = ump && ump->WaitForConsent();
  if (_withoutConsent) {
    // Consent never settled within its time-out: no ad is requested this run.
    eng::Log::Warning("loader: consent still pending after its time-out; the game opens without ads");
    eng::Settings::SetString(eng::Settings::kAdAppKey, "");
  }
  _activatedAt = _elapsed;
  if (_bar) _bar->fillAmount = 1.f;
  asyncLoad.progress = 1.f;
  // The hook is moved into a local and cleared before the call, so it cannot run twice and stays
  // alive while it executes. It may drop the loader's objects, so no member is touched after it.
  if (auto run = std::exchange(activateScene, nullptr)) run();
}

bool SceneLoader::AwaitRemoteWorkers() {
  // Sampled before the joins, since afterwards neither worker would count as running. The gate is
  // joined first because it is the one that starts the fetch.
  const bool running = AppServicesInstance::isInitializing() || RemoteConfigService::fetchInFlight();
  if (!running) return false;
  AppServices::JoinWorkers();
  RemoteConfigService::JoinWorker();
  return true;
}

bool SceneLoader::NoticeShowing() const { return firstSplashPanel && firstSplashPanel->activeSelf(); }

void SceneLoader::AcceptClicked() {
  if (eng::Prefs::GetInt(kFirstSplashKey, 1) != 0) eng::Prefs::SetInt(kFirstSplashKey, 0);
  if (firstSplashPanel) firstSplashPanel->SetActive(false);
}

}  // namespace tt
