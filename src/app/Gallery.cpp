#include "app/Gallery.h"

#include <cstdio>
#include <utility>
#include <system_error>

#include "app/AdsGallery.h"
#include "app/GameScreen.h"
#include "app/CommandLine.h"
#include "app/LevelStager.h"
#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameLogicController.h"
#include "board/GameManager.h"
#include "board/TutorialManager.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Window.h"
#include "persistence/GameData.h"
#include "progression/NewPackController.h"
#include "progression/PackProgress.h"
#include "screens/SceneLoader.h"
#include "common/ScreenNames.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"

namespace tt {
namespace {

namespace N = ScreenNames;

constexpr float kSettleLimit = 30.f;  // game seconds

// A profile that has played a while: a few levels in, coins, boosters, a part-filled chest.
void SeedProfile() {
  eng::Prefs::SetInt(GameData::KEY_LEVEL, 11);
  GameData::IncreaseGem(750, "gallery");
  GameData::IncreaseHint(2);
  GameData::IncreaseFreeze(1);
  GameData::IncreaseMagnet(1);
  GameData::IncreaseExtraTime(1);
  GameData::IncreaseStarChestProgress(340);
  eng::Prefs::SetInt(GameData::KEY_LEVEL_CHEST_REWARD, 4);
}

// The loader's screen, staged over the game scene for its pictures (drawn over everything but
// the input shield) and taken down before the next row, before its timers would activate.
eng::GameObject*& StagedLoader() {
  static eng::GameObject* loader = nullptr;
  return loader;
}

void TakeDownLoader(eng::Scene& scene) {
  if (eng::GameObject* go = std::exchange(StagedLoader(), nullptr)) scene.Destroy(*go);
}

void StageLoader(Gallery::Stage& s, bool notice) {
  SceneLoader& loader = SceneLoader::Build(s.scene());
  StagedLoader() = &loader.gameObject();
  if (auto* rt = eng::RectTransform::Of(loader.gameObject())) rt->sortingOrder = StateManager::kShieldOrder - 1;
  if (loader.firstSplashPanel) loader.firstSplashPanel->SetActive(notice);
  s.Step(1.25f);  // the bar part way, well before the loader would open the game
}

// A guided level started afresh, the spawn over, then the given seconds: the first level's
// hand and instruction (1 s), a booster's dimmer and hand (1.5 s).
// It is started from home, as live play reaches it: entering the in-level screen is what
// hides the first level's clock.
void StageGuidedLevel(Gallery::Stage& s, int levelIndex, float seconds) {
  StateManager* sm = StateManager::I();
  if (sm && sm->CurrentStateName() != N::Home) {
    if (sm->TopPopup()) {
      sm->ExitPopUpAll();
      s.Step(0.5f);
    }
    sm->LoadState(N::Home);
    if (GameManager* gm = GameManager::I()) gm->OnGameToHome();
    s.Settle();
  }
  LevelStager::StartLevel(levelIndex);
  s.Settle(true);
  s.Step(seconds);
}

// The first level's first match, tapping what the hand points at: the compliment.
void StageCompliment(Gallery::Stage& s) {
  TutorialManager* tut = TutorialManager::I();
  GameManager* gm = GameManager::I();
  if (!tut || !gm || !gm->CameraMain()) return;
  for (int i = 0; i < 40 && tut->TutorialIndex() == 1; ++i) {
    if (DragableObject* target = tut->HandTarget()) {
      const glm::vec3 at = gm->CameraMain()->WorldToScreenPoint(target->transform().position());
      s.Tap({at.x, at.y});
    }
    s.Step(0.5f);
  }
  s.Step(0.25f);  // the compliment has grown in
}

// An ad (or the consent dialog) brought up through its real path; the one before is cleared.
void StageAd(Gallery::Stage& s, bool (*stage)(const AdsGallery::Step&)) {
  const AdsGallery::Step step = [&s](float seconds) { s.Step(seconds); };
  AdsGallery::Clear(step);
  stage(step);
}

}  // namespace

void Gallery::Stage::Step(float seconds) {
  for (float t = 0.f; t < seconds; t += kStagingStep) _app.Frame(kStagingStep);
}

bool Gallery::Stage::Press(const std::string& path) { return _scene.Service<eng::Canvas>().Press(path); }

void Gallery::Stage::Settle(bool level) {
  StateManager* sm = StateManager::I();
  GameManager* gm = GameManager::I();
  for (float t = 0.f; t < kSettleLimit; t += kStagingStep) {
    const bool screensIdle = !sm || (!sm->IsBusy() && !sm->ShieldOn());
    const bool levelReady = !level || (gm && !gm->IsSpawning() && GameLogicController::I() &&
                                       !GameLogicController::I()->DragableObjects().empty());
    if (screensIdle && levelReady) return;
    _app.Frame(kStagingStep);
  }
}

void Gallery::Stage::Tap(glm::vec2 screenPoint) {
  eng::Input::FeedPointerDown(screenPoint);
  _app.Frame(eng::App::kFixedStep);
  eng::Input::FeedPointerUp(screenPoint);
  _app.Frame(eng::App::kFixedStep);
}

void Gallery::Stage::Popup(const char* name, float settle) {
  if (StateManager* sm = StateManager::I()) sm->LoadPopup(name);
  Step(settle);
}

// The gallery, in the order it is staged. One row per screen.
const std::vector<Gallery::Shot>& Gallery::Shots() {
  static const std::vector<Shot> shots = {
      {kLoaderShot, [](Stage& s) { StageLoader(s, false); }},
      {kLoaderNoticeShot, [](Stage& s) { StageLoader(s, true); }},
      {N::Home, [](Stage& s) { s.Settle(); }},
      {N::BoosterSelect, [](Stage& s) {
         s.Press(std::string(N::Home) + "/Panel/" + StateHome::kPlayButton);
         s.Settle();
       }},
      {N::Game, [](Stage& s) {
         // Play counts once the selection's entry animation has run.
         auto* selection = dynamic_cast<StateBoosterSelection*>(StateManager::I()->TopPopup());
         for (int i = 0; selection && selection->isAnimating && i < 40; ++i) s.Step(kStagingStep);
         s.Press(std::string(N::BoosterSelect) + "/Panel/" + StateBoosterSelection::kPlayButton);
         s.Settle(true);
         s.Step(1.5f);  // the clock has started, the toys have landed
       }},
      {N::Pause, [](Stage& s) { s.Popup(N::Pause); }},
      {N::TimeUp, [](Stage& s) {
         // The clock runs out, through its own path: the popup shows the time-up variant.
         if (ClockController* clock = ClockController::I()) {
           clock->_Reset();
           clock->OnTimeUp();
         }
         s.Step(0.6f);
       }},
      {N::Fail, [](Stage& s) { s.Popup(N::Fail); }},
      {N::StarMultiple, [](Stage& s) {
         if (StateGame* g = StateGame::I()) g->StarCount = 12;
         s.Popup(N::StarMultiple, 1.25f);  // the indicator mid-swing
       }},
      {N::Clear, [](Stage& s) {
         eng::Prefs::SetInt(NewPackController::levelProgressUnlockPackKey, 1);
         s.Popup(N::Clear, 1.75f);  // the pack bar has run up
       }},
      {N::NewPackProgress, [](Stage& s) { s.Popup(N::NewPackProgress); }},
      {N::NewPack, [](Stage& s) {
         // A pack just unlocked: its toys on the showcase.
         eng::Prefs::SetInt(NewPackController::levelProgressUnlockPackKey, NewPackController::LevelsToUnlockNewPack());
         PackProgress::UnlockIfDue(GameData::GetCurrentLevel());
         s.Popup(N::NewPack, 1.5f);
       }},
      {N::Rating, [](Stage& s) { s.Popup(N::Rating); }},
      {N::Adbreak, [](Stage& s) { s.Popup(N::Adbreak); }},
      {N::Shop, [](Stage& s) { s.Popup(N::Shop); }},
      {N::ShopBooster, [](Stage& s) { s.Popup(N::ShopBooster); }},
      {N::OpenChest, [](Stage& s) { s.Popup(N::OpenChest); }},
      {N::Setting, [](Stage& s) { s.Popup(N::Setting); }},
      {N::Leaderboard, [](Stage& s) { s.Popup(N::Leaderboard); }},
      // The full-screen ads and the consent dialog, each taken off again after its picture.
      {AdsGallery::kInterstitialShot, [](Stage& s) { StageAd(s, AdsGallery::StageInterstitial); }},
      {AdsGallery::kRewardedShot, [](Stage& s) { StageAd(s, AdsGallery::StageRewarded); }},
      {AdsGallery::kConsentShot, [](Stage& s) { StageAd(s, AdsGallery::StageConsentDialog); }},
      // The guided first level and the booster spotlights, each on a level of its own.
      {kTutorialShot, [](Stage& s) {
         AdsGallery::Clear([&s](float seconds) { s.Step(seconds); });  // the consent dialog goes
         StageGuidedLevel(s, 0, 1.f);
       }},
      {kComplimentShot, StageCompliment},
      {kHintSpotlightShot, [](Stage& s) { StageGuidedLevel(s, TutorialManager::kHintTutorialLevelIndex, 1.5f); }},
      {kFreezeSpotlightShot, [](Stage& s) {
         // The hint spotlight holds its level until the hint is used: the player did so first.
         s.Press(std::string(N::Game) + "/SafeArea/Boosters/Hint");
         s.Step(1.f);
         StageGuidedLevel(s, TutorialManager::kFreezeTutorialLevelIndex, 1.5f);
       }},
  };
  return shots;
}

glm::ivec2 Gallery::Size(const Options& options) {
  return options.windowGiven ? glm::ivec2{options.windowWidth, options.windowHeight} : glm::ivec2{kWidth, kHeight};
}

int Gallery::Run(eng::Scene& scene, eng::App& app, const std::filesystem::path& dir, glm::ivec2 size) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "trinket-tray: cannot make the gallery folder %s\n", dir.string().c_str());
    return 2;
  }
  eng::Window& window = scene.Service<eng::Window>();
  eng::Window::Config config;
  config.width = size.x;
  config.height = size.y;
  GameScreen::Configure(config);
  config.hidden = true;
  config.vsync = false;
  config.fixedTimeStep = true;
  std::string err;
  if (!window.Open(config, &err)) {
    std::fprintf(stderr, "trinket-tray: %s\n", err.c_str());
    return 1;
  }
  SeedProfile();
  Stage stage(scene, app);
  int failed = 0;
  for (const Shot& shot : Shots()) {
    TakeDownLoader(scene);
    // Each popup on its own over the screen under it.
    if (StateManager* sm = StateManager::I(); sm && sm->TopPopup() && shot.stage) {
      if (std::string_view(shot.name) != N::Game) {
        sm->ExitPopUpAll();
        stage.Step(0.5f);
      }
    }
    shot.stage(stage);
    const std::filesystem::path file = dir / (std::string(shot.name) + ".png");
    window.ScheduleScreenshot(file, 1);
    app.Frame(kStagingStep);
    window.Present();
    const bool ok = window.screenshotResult() == "ok";
    std::printf("gallery: %s %s\n", file.string().c_str(), ok ? "written" : window.screenshotResult().c_str());
    failed += ok ? 0 : 1;
  }
  TakeDownLoader(scene);
  std::fflush(stdout);
  return failed ? 1 : 0;
}

}  // namespace tt
