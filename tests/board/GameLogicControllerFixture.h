/*
 * Assembles the scene, then plays it through simulated pointer input and stepped frames. Build()
 * has to run first, because the pointers to the level, tray and board stay null until it fills
 * them. Spawn() then puts objects on the board, and the pointer helpers pass screen positions to
 * the controller. End-of-game events come back through the bus and collect in endGames.
 */
#pragma once
// A real board for the board controller's tests: the level camera looking down, a floor,
// the four walls, the catalogue (real packs), the pools, the seven-slot tray and the board
// controller, with a level controller whose answers the test sets. Build() takes the screen
// size first, since the walls and the tray read the screen's shape.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/BoxManager.h"
#include "board/CardListManager.h"
#include "board/DragableObject.h"
#include "board/GameLogicController.h"
#include "board/ObjectLoader.h"
#include "board/WallManager.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "levels/RemoteConfigMgr.h"

namespace tt::test {

class BoardSceneFixture : public ::testing::Test {
 protected:
  // Tests set the static configuration before they call Build(), so it is reset here afterwards
  // and not at the start of Build(), which would wipe their settings.
  ~BoardSceneFixture() override { RemoteConfigMgr::ResetStatics(); }

  // Meant to run once per test. It does not clear the scene, so a second call would add a second
  // set of everything; tests that loop over cases check board first.
  void Build(glm::ivec2 screen = {1080, 1920}, bool loadCatalogue = true) {
    eng::Input::SetScreenSize(screen);
    eng::Scene& s = h.scene();
    // With a bus already in the scene, instance() adopts it and logs no missing-bus warning that
    // would disturb tests counting log lines.
    s.CreateGameObject("EventManager").AddComponent<EventManager>();
    EventManager::instance();
    level = &s.CreateGameObject("Level").AddComponent<TestLevelController>();

    auto& camGo = s.CreateGameObject("Camera");
    camGo.SetTag(eng::Renderer::kMainCameraTag);
    camGo.transform().SetPosition({0.f, 15.f, 0.f});
    camGo.transform().SetEulerAngles({90.f, 0.f, 0.f});
    camera = &camGo.AddComponent<eng::Camera>();
    camera->SetFieldOfView(67.4f);
    camera->SetClipPlanes(0.3f, 40.f);

    auto& floor = s.CreateGameObject("Floor");
    // The box is 1 unit thick, so a centre at -0.5 puts its top face at y = 0, 15 units below the
    // camera.
    floor.transform().SetPosition({0.f, -0.5f, 0.f});
    floor.AddComponent<eng::BoxCollider>().SetSize({60.f, 1.f, 60.f});

    walls = &s.CreateGameObject("Walls").AddComponent<WallManager>();
    // Sets only tag and size; the position is left to the wall manager, which needs all four
    // boundaries assigned before it updates them.
    auto wall = [&](const char* name, glm::vec3 size) {
      auto& go = s.CreateGameObject(name);
      go.SetTag("Wall");
      go.AddComponent<eng::BoxCollider>().SetSize(size);
      return &go.transform();
    };
    walls->TopBoundary = wall("Top", {60.f, 12.f, 0.4f});
    walls->BotBoundary = wall("Bot", {60.f, 12.f, 0.4f});
    walls->LeftBoundary = wall("Left", {3.9f, 12.f, 60.f});
    walls->RightBoundary = wall("Right", {3.9f, 12.f, 60.f});
    walls->UpdateBoundsObject();

    pools = &s.CreateGameObject("Pools").AddComponent<GPoolManager>();
    loader = &s.CreateGameObject("Loader").AddComponent<ObjectLoader>();
    auto& trayGo = s.CreateGameObject("Tray");
    trayGo.transform().SetPosition({0.f, 0.f, -8.1f});
    tray = &trayGo.AddComponent<BoxManager>();
    for (int i = 0; i < BoxManager::kCapacity; ++i) {
      auto& slot = s.CreateGameObject("Slot", &trayGo.transform());
      // Spaces the slots 1.45 apart around the tray's centre: slot 0 lies at -4.35, slot 3 at 0
      // and slot 6 at 4.35.
      slot.transform().SetLocalPosition({(static_cast<float>(i) - 3.f) * 1.45f, 0.f, 0.f});
      tray->ListBoxes.push_back(&slot.transform());
    }
    auto& boardGo = s.CreateGameObject("Board");
    board = &boardGo.AddComponent<GameLogicController>();
    auto& head = s.CreateGameObject("PileHead", &boardGo.transform());
    board->PileHead = &head.AddComponent<eng::RigidBody>();
    cards = &s.CreateGameObject("Cards").AddComponent<CardListManager>();
    EventManager::StartListening(GameEvents::OnEndGame, EventListener::Of<&BoardSceneFixture::OnEndGame>(this));
    // Passing false leaves the loader without templates, for the test of an empty catalogue.
    if (loadCatalogue) loader->InitPrefab();
    h.StepFrames(1);
  }

  // Runs a level spawn to its end (isSpawning cleared).
  void Spawn(int triples, int startIndex = 0) {
    board->StartRoutine(board->SpawnDraggableObject(triples, startIndex));
    // Waits for the flag to clear and for the full count, so Spawn(4) needs 12 objects. Objects
    // already on the board count too, so empty it before spawning again. The limit of 1800 frames
    // keeps a stuck spawn from hanging the run.
    for (int i = 0; i < 60 * 30 && (level->spawning || board->DragableObjects().size() < 3u * triples); ++i)
      h.StepFrames(1);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_FALSE(level->spawning);
  }

  glm::vec2 ScreenOf(const DragableObject* obj) const {
    // Gives the place at this moment only, so ask again after stepping if the object may have
    // moved.
    const glm::vec3 p = camera->WorldToScreenPoint(obj->transform().position());
    return {p.x, p.y};
  }

  // The board controller driven as the level controller drives it: input latched by a
  // frame, then press, tracking, release.
  void Press(glm::vec2 at) {
    eng::Input::FeedPointerDown(at);
    h.StepFrames(1);
    board->OnPointerDown();
    board->OnUpdate();
  }
  void Move(glm::vec2 to) {
    eng::Input::FeedPointerMove(to);
    h.StepFrames(1);
    board->OnUpdate();
  }
  void Release(glm::vec2 at) {
    eng::Input::FeedPointerUp(at);
    h.StepFrames(1);
    // The update comes before the release so that the controller has tracked the final position
    // when it settles the pick.
    board->OnUpdate();
    board->OnPointerUp();
  }
  void Tap(const DragableObject* obj) {
    // Read once and used for both press and release, so the pointer stays put even if the object
    // moves in between.
    const glm::vec2 at = ScreenOf(obj);
    Press(at);
    Release(at);
  }

  bool InTray(const DragableObject* obj) const {
    // An object picked but still on its way is not in Blocks() yet, so step a little after a pick
    // before asking.
    return std::find(tray->Blocks().begin(), tray->Blocks().end(), obj) != tray->Blocks().end();
  }

  void OnEndGame(const EventMessage* m) {
    // Records true for a win and false for a loss, in the order raised; a message without the flag
    // adds nothing.
    if (auto* c = GetEventValue<bool>(m, GameEvents::Complete)) endGames.push_back(*c);
  }

  // Declared first, so it is destroyed after the other members. The raw pointers below refer to
  // objects in its scene, and the fixture does not delete them.
  GameHarness h;
  TestLevelController* level = nullptr;
  eng::Camera* camera = nullptr;
  WallManager* walls = nullptr;
  GPoolManager* pools = nullptr;
  ObjectLoader* loader = nullptr;
  BoxManager* tray = nullptr;
  GameLogicController* board = nullptr;
  CardListManager* cards = nullptr;
  std::vector<bool> endGames;
};

}  // namespace tt::test
