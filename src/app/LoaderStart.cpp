#include "app/LoaderStart.h"

#include "ads/AdsObjects.h"
#include "app/GameScene.h"
#include "app/PopupStager.h"
#include "app/ServiceObjects.h"
#include "app/GameScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/window/Window.h"
#include "screens/SceneLoader.h"
#include "services/UmpManager.h"

namespace tt {

SceneLoader& LoaderStart::Build(eng::Scene& scene, const Options& options) {
  // The remote values and the sign-in start now, so the loader's wait covers their answers.
  ServiceObjects::Build(scene);
  // The consent form's hooks are the ads layer's; they must be in place before it starts.
  AdsObjects::InstallHooks();
  eng::GameObject& consent = scene.CreateGameObject(kConsentObject);
  consent.AddComponent<UmpManager>();
  eng::Input::SetScreenSize(GameScreen::Size(options.windowWidth, options.windowHeight));
  SceneLoader& loader = SceneLoader::Build(scene);
  loader.awaitFetchAtDeadline = options.headless;
  // A run that stages a screen or measures the start takes the one-time notice as read.
  if (options.playLevel >= 0 || !options.popup.empty() || options.timeToHome) loader.AcceptClicked();
  loader.activateScene = [&scene, &loader, &consent, options] {
    scene.Destroy(loader.gameObject());
    scene.Destroy(consent);
    BuildGameScene(scene, options);
    // Its objects start now, so this frame draws home: left to the next frame, this one
    // would draw every screen before the state machine hides all but one.
    scene.RunPendingStarts();
  };
  return loader;
}

void LoaderStart::BuildGameScene(eng::Scene& scene, const Options& options) {
  // The screen the game scene is laid out for (its safe-area panels keep their fractions of
  // it): headless, the options' window; an open window has set its own view, which a page or
  // a window resized during the loader makes differ from the options' size.
  if (const eng::Window* w = scene.FindService<eng::Window>(); !w || !w->isOpen())
    eng::Input::SetScreenSize(GameScreen::Size(options.windowWidth, options.windowHeight));
  GameScene::Build(scene);
  if (!options.popup.empty()) scene.CreateGameObject("PopupStager").AddComponent<PopupStager>(options.popup);
}

}  // namespace tt
