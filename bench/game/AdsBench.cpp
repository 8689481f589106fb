// Advertising and analytics on the main thread.
//   BM_TrackEvent: one ordinary event with two parameters through TrackingManager, all three
//     channels on (the analytics log line is built here; the file write happens on the
//     log's writer thread). Target: at most 20 us per event.
//   BM_FrameWithAdLoops: one headless frame of a scene holding only the ads objects, with the
//     request loops running (interstitial and banner loaded), against BM_EmptyFrame.
//   BM_GameSceneFrameWithAdLoops: one headless frame of the whole game scene at home, its
//     request loops running and its ads loaded, against BM_GameSceneFrameAdsOff (no app key).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "ads/AdsManager.h"
#include "ads/AdsObjects.h"
#include "app/GameScene.h"
#include "analytics/TrackingManager.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/StaticState.h"
#include "engine/storage/Prefs.h"
#include "persistence/SaveGameManager.h"
#include "platform/AppServices.h"

namespace {

struct World {
  World() {
    eng::StaticState::ResetAll();
    eng::Log::SetEnabled(false);
    dir = std::filesystem::temp_directory_path() / "tt-ads-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::SaveDir::Set(dir);
    eng::Prefs::Open(dir);
    for (const char* key : {eng::Settings::kAnalyticsKey, eng::Settings::kSocialAppId, eng::Settings::kAttributionKey,
                            eng::Settings::kAttributionAppId, eng::Settings::kAdAppKey})
      eng::Settings::SetString(key, "bench");
    eng::Settings::SetNumber(eng::Settings::kAdLoadLatency, 0.5);
    scene = std::make_unique<eng::Scene>();
    app = std::make_unique<eng::App>(*scene);
  }
  ~World() {
    app.reset();
    scene.reset();
    eng::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->Frame(eng::App::kFixedStep);
  }
  std::filesystem::path dir;
  std::unique_ptr<eng::Scene> scene;
  std::unique_ptr<eng::App> app;
};

void BM_TrackEvent(benchmark::State& state) {
  World w;
  auto& tm = w.scene->CreateGameObject("TrackingManager").AddComponent<tt::TrackingManager>();
  tt::AppServices::JoinWorkers();
  w.Frames(2);
  for (auto _ : state) tm.TrackEvent("START", {{"level", std::string("12")}, {"speed", 1.5f}});
  tm.Flush();
}
BENCHMARK(BM_TrackEvent)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  World w;
  w.Frames(2);
  for (auto _ : state) w.app->Frame(eng::App::kFixedStep);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWithAdLoops(benchmark::State& state) {
  World w;
  tt::AdsObjects::Build(*w.scene);
  tt::AdsManager::I()->RegisterSaveData();
  tt::SaveGameManager::I().Load(true, false);
  tt::AppServices::JoinWorkers();
  w.Frames(60 * 15);  // past the loops' first requests: an interstitial and a banner loaded
  for (auto _ : state) w.app->Frame(eng::App::kFixedStep);
}
BENCHMARK(BM_FrameWithAdLoops)->Unit(benchmark::kMicrosecond);

void GameSceneFrames(benchmark::State& state, bool adsOn) {
  World w;
  if (!adsOn) eng::Settings::SetString(eng::Settings::kAdAppKey, "");
  eng::Input::SetScreenSize({1080, 1920});
  tt::GameScene::Build(*w.scene);
  tt::AppServices::JoinWorkers();
  w.Frames(60 * 20);  // consent settled, the loops' first requests answered
  for (auto _ : state) w.app->Frame(eng::App::kFixedStep);
}
void BM_GameSceneFrameWithAdLoops(benchmark::State& state) { GameSceneFrames(state, true); }
void BM_GameSceneFrameAdsOff(benchmark::State& state) { GameSceneFrames(state, false); }
BENCHMARK(BM_GameSceneFrameWithAdLoops)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameSceneFrameAdsOff)->Unit(benchmark::kMicrosecond);

}  // namespace
