#include "app/GameScene.h"

#include "ads/AdsObjects.h"
#include "app/ScreenAds.h"
#include "app/ServiceObjects.h"
#include "board/ClockController.h"
#include "board/ComboBar.h"
#include "board/GameManager.h"
#include "board/MagnetManager.h"
#include "board/TutorialManager.h"
#include "board/WallManager.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "persistence/SaveLoadManager.h"
#include "screens/LevelScreensLink.h"
#include "screens/NoInternetController.h"
#include "screens/ProgressionPopups.h"
#include "screens/StateClear.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "common/ScreenNames.h"
#include "screens/SmallPopups.h"
#include "services/UmpManager.h"
#include "screens/StateStarMultiple.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateFail.h"
#include "screens/StateTimeUp.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

eng::MeshRenderer& Look(eng::GameObject& go, const eng::MeshPtr& mesh, glm::vec4 color) {
  auto& r = go.AddComponent<eng::MeshRenderer>();
  r.SetMesh(mesh);
  r.SetColor(color);
  r.SetSpecular(0.5f);
  return r;
}

// A horseshoe magnet floating over the board, poles down the screen, hidden until used.
void BuildMagnet(eng::Scene& scene, MagnetManager& magnet) {
  auto& root = scene.CreateGameObject("Magnet");
  root.transform().SetPosition({MagnetManager::kStartX, 4.f, 1.f});
  const glm::vec4 red = UiKit::Hex(0xE53935), steel = UiKit::Hex(0xCFD8DC);
  auto& bow = scene.CreateGameObject("Bow", &root.transform());
  bow.transform().SetLocalPosition({0.f, 0.f, 0.9f});
  Look(bow, eng::Primitives::RoundedBox({2.4f, 0.5f, 0.6f}, 0.2f), red);
  for (int side = -1; side <= 1; side += 2) {
    auto& arm = scene.CreateGameObject("Arm", &root.transform());
    arm.transform().SetLocalPosition({side * 0.95f, 0.f, 0.f});
    Look(arm, eng::Primitives::RoundedBox({0.5f, 0.5f, 1.6f}, 0.2f), red);
    auto& tip = scene.CreateGameObject("Tip", &root.transform());
    tip.transform().SetLocalPosition({side * 0.95f, 0.f, -0.95f});
    Look(tip, eng::Primitives::RoundedBox({0.52f, 0.52f, 0.4f}, 0.1f), steel);
    auto& pole = scene.CreateGameObject(side < 0 ? "LeftMagnet" : "RightMagnet", &root.transform());
    pole.transform().SetLocalPosition({side * 0.95f, -0.4f, -1.5f});
    (side < 0 ? magnet.LeftMagnet : magnet.RightMagnet) = &pole.transform();
  }
  magnet.Magnet = &root;
  root.SetActive(false);
}

}  // namespace

GameScene::Parts GameScene::Build(eng::Scene& scene) {
  Parts p;
  // Every scene service up front: one made during a frame's input stage (a sound played by a
  // button's click) must not appear while the services are being walked.
  scene.Service<eng::Canvas>();
  scene.Service<eng::TweenManager>();
  scene.Service<eng::AudioService>();
  scene.Service<eng::PhysicsWorld>();
  // The board and home keep the banner's strip free at the bottom.
  const float bannerReserve = NoInternetController::ReservedHeight();
  p.board = BoardScene::Build(scene, bannerReserve);
  ServiceObjects::Build(scene);
  // Ads and analytics come before the level controller, which registers the ads record and
  // hooks the facade when it wakes. Until the loader scene asks for consent, this scene runs
  // the consent step itself; the ads' request loops wait for it to settle.
  if (!UmpManager::I()) scene.CreateGameObject("UmpManager").AddComponent<UmpManager>();
  AdsObjects::Build(scene);
  ScreenAds::Connect();
  LevelScreensLink::Connect();

  // The stores and the level's helpers come before the level controller, which finds them
  // when it wakes.
  p.saves = &scene.CreateGameObject("SaveLoadManager").AddComponent<SaveLoadManager>();
  p.clock = &scene.CreateGameObject("ClockController").AddComponent<ClockController>();
  p.magnet = &scene.CreateGameObject("MagnetManager").AddComponent<MagnetManager>();
  BuildMagnet(scene, *p.magnet);

  // Screens: the in-level screen carries the combo bar.
  p.home = &StateHome::Build(scene, bannerReserve);
  auto& comboGo = scene.CreateGameObject("ComboBarController");
  p.combo = &comboGo.AddComponent<ComboBar>();
  p.inLevel = &StateGame::Build(scene, *p.clock, *p.combo);
  p.inLevel->CameraMain = p.board.camera;
  p.tutorial = &TutorialManager::Build(scene, *p.inLevel);
  if (p.board.walls) {
    // The walls measured the screen when the board was built; with the panel they measure the
    // safe area (a notch) too.
    p.board.walls->_safeAreaPanel = p.inLevel->safeArea;
    p.board.walls->Recompute();
    p.board.walls->UpdateBoundsObject();
  }

  // The banner's strip: over the screens, under every popup.
  NoInternetController::Build(scene);

  auto& smGo = scene.CreateGameObject("StateManager");
  p.states = &smGo.AddComponent<StateManager>();
  p.states->states = {p.home, p.inLevel};
  p.states->StateHome = p.home;
  p.states->StateGame = p.inLevel;
  // The booster selection and the popups of a lost level.
  p.states->popups.push_back(&StateBoosterSelection::Build(scene));
  p.states->popups.push_back(&StateTimeUp::Build(scene));
  p.states->popups.push_back(&StateFail::Build(scene));
  p.states->StateTimeUp = p.states->FindPopupByName(ScreenNames::TimeUp);
  for (GameState* popup : ProgressionPopups::Build(scene)) p.states->popups.push_back(popup);
  for (GameState* popup : SmallPopups::Build(scene)) p.states->popups.push_back(popup);
  // The after-win popups.
  p.states->popups.push_back(&StateStarMultiple::Build(scene));
  p.states->popups.push_back(&StateClear::Build(scene));
  // The input shield: over everything, catching presses only while a transition runs.
  auto& shield = UiKit::ScreenRoot(scene, "Shield");
  auto& shieldImg = shield.gameObject().AddComponent<eng::Image>();
  shieldImg.color = glm::vec4(0.f);
  shieldImg.raycastTarget = false;
  p.states->Shield = &shieldImg;

  auto& gmGo = scene.CreateGameObject("GameManager");
  p.game = &gmGo.AddComponent<GameManager>();
  p.game->cameraMain = p.board.camera;
  p.game->clockController = p.clock;
  return p;
}

}  // namespace tt
