#pragma once
// SceneLoader: the loader scene's controller. It shows the logo, a progress bar and, on a
// first launch, a one-time notice, and opens the game scene once four things are settled:
// the game scene is ready, the notice has been accepted (it stays until then, and its answer
// is kept in the profile key "firstSplash"), the consent step no longer waits (UmpManager;
// its form shows only after the notice is gone), and the remote values have been read
// (RemoteConfigMgr::isFinish) or 4 s have passed — never before about 1 s + 2 s. Its timers
// run on the frame time, so a headless run passes in simulated time.
//
//   SceneLoader& loader = SceneLoader::Build(scene);   // with a UmpManager in the scene
//   loader.activateScene = [] { /* drop the loader's objects, build the game scene */ };
//
// The loading routine:
//   1. a timer falls from 1 s by the frame time; then it waits until asyncLoad reports 0.9;
//   2. a second timer grows by the frame time at each check; while the notice shows or
//      consent is pending the next check comes two frames later;
//   3. once both are settled: remote values read, or the second timer past 4 s; and the
//      second timer past 2 s: activate.
// The game scene is built when it is activated (see asyncLoad); while the timers run, the
// loader prepares its assets a few milliseconds a frame (the UI's glyphs, then the object
// catalogue: CataloguePreload), so that build and the home screen's first frame find them
// ready. A consent service that never
// answers is bounded by UmpManager's "consent_timeout"; the game then opens without ads. A
// form on screen, like the notice, waits for the player.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/GlyphWarmer.h"

namespace eng {
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class SceneLoader : public eng::Component {
 public:
  static constexpr const char* kObjectName = "SceneLoader";
  static constexpr const char* kFirstSplashKey = "firstSplash";
  static constexpr const char* kAcceptButton = "Accept";
  static constexpr float kFirstTimerSeconds = 1.f;
  static constexpr float kMinSeconds = 2.f;
  static constexpr float kRemoteValuesSeconds = 4.f;
  static constexpr float kReadyProgress = 0.9f;
  static constexpr const char* kProgressLog = "scene progress complete";
  static constexpr const char* kActiveLog = "Active scene";
  // Wall time per loader frame given to preparing assets (a 60 Hz frame is 16.7 ms).
  static constexpr double kPreloadSecondsPerFrame = 0.004;

  // The background load of the game scene. Our scene builds on the main thread in one go
  // and its components wake as they are made (the level controller would load the save data
  // and bring the ads up before consent has settled), so the load is held back whole: it
  // reports kReadyProgress from the loader's first frame and the build runs on activation.
  struct AsyncOperation {
    float progress = 0.f;
  };
  AsyncOperation asyncLoad;
  eng::GameObject* firstSplashPanel = nullptr;

  // Builds the loader's screen (logo, progress bar, notice) and the component.
  static SceneLoader& Build(eng::Scene& scene);

  // Run once, when the loading routine activates the game scene.
  std::function<void()> activateScene;
  // Headless runs: a remote-values fetch still on its worker when the 4 s pass is waited
  // for (bounded by the fetch's own time-out), so a run repeats whatever the machine's speed.
  bool awaitFetchAtDeadline = false;

  void AcceptClicked();
  // The one-time notice is up (not accepted yet): the loader waits for it.
  bool NoticeShowing() const;
  static constexpr const char* kAcceptPath = "SceneLoader/FirstSplash/Accept";

  // Headless runs: waits for the workers that carry the remote values' answer (the services'
  // dependency gate, which starts the fetch, and the fetch). True when one was running; its
  // answer then reaches the main thread in the next frame. Bounded by their own time-outs.
  static bool AwaitRemoteWorkers();
  static constexpr int kMaxWorkerRounds = 3;  // gate, fetch, and one to spare

  // Seconds since the loader started, on its frame clock; the moment it activated (or -1).
  float elapsed() const { return _elapsed; }
  float activatedAt() const { return _activatedAt; }
  bool activated() const { return _activatedAt >= 0.f; }
  // True when the game opened while consent was still pending (the time-out): no ads then.
  bool openedWithoutConsent() const { return _withoutConsent; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static void InitAFramework();
  static bool ConsentPending();
  eng::Routine C_Loading();
  void Activate();

  eng::Image* _bar = nullptr;
  eng::Text* _status = nullptr;
  eng::GlyphWarmer _glyphs;
  bool _catalogueBuilt = false;
  float _elapsed = 0.f;
  float _activatedAt = -1.f;
  bool _withoutConsent = false;
};

}  // namespace tt
