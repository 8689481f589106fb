/*
 * Builds a playable tray in code, without assets, and records what the board reports. Objects come
 * from Make, which draws them from the pool, and tests hand them to the tray. Results come back
 * over the event bus into endGames and matches, while the harness clock drives the tweens and
 * delays between. The event manager is created before the listeners are attached.
 */
#pragma once
// A small board for tray and object tests: a level controller with settable answers, the
// bus, the pool, a seven-slot tray, and objects of any kind made from one plain box prefab.
#include <gtest/gtest.h>

#include "board/BoxManager.h"
#include "board/DragableObject.h"
#include "board/EventManager.h"
#include "board/GameEvents.h"
#include "board/GPoolManager.h"
#include "board/LevelController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt::test {

// The answers are plain public fields, so a test can set them directly. The setters write the same
// fields, which lets a test also read back what the board code asked for.
class TestLevelController : public LevelController {
 public:
  // High enough for hints: the tray refuses them at level 3 and allows them at 4.
  int level = 5;
  bool touchDisabled = false, spawning = false;
  int clears = 0;
  int CurrentLevelIndex() const override { return level; }
  bool disableTouch() const override { return touchDisabled; }
  void SetDisableTouch(bool v) override { touchDisabled = v; }
  bool isSpawning() const override { return spawning; }
  void SetIsSpawning(bool v) override { spawning = v; }
  float ratioScale() const override { return 1.f; }
  glm::vec4 Blue() const override { return {0.1f, 0.5f, 1.f, 1.f}; }
  // There is no main camera here; a test that depends on one creates its own.
  eng::Camera* CameraMain() const override { return nullptr; }
  void OnClear() override { ++clears; }
};

class BoxPrefab : public eng::Prefab {
 public:
  BoxPrefab() : Prefab("TestBox") {}
  eng::GameObject& Instantiate(eng::Scene& scene, eng::Transform* parent) const override {
    auto& go = scene.CreateGameObject(name(), parent);
    go.AddComponent<eng::MeshRenderer>().SetMesh(eng::Primitives::Box(glm::vec3(1.f / 28.f)));
    go.AddComponent<eng::BoxCollider>();
    return go;
  }
};

class BoardFixture : public ::testing::Test {
 protected:
  BoardFixture() {
    auto& managers = scene().CreateGameObject("Managers");
    managers.AddComponent<EventManager>();
    level = &managers.AddComponent<TestLevelController>();
    pool = &scene().CreateGameObject("Pool").AddComponent<GPoolManager>();
    auto& trayGo = scene().CreateGameObject("Tray");
    tray = &trayGo.AddComponent<BoxManager>();
    for (int i = 0; i < BoxManager::kCapacity; ++i) {
      auto& slot = scene().CreateGameObject("Slot" + std::to_string(i));
      // Slots run along x one unit apart, starting at -3, so slot 2 lies at x = -1. The order of
      // insertion is the slot index.
      slot.transform().SetPosition({-3.f + i, 0.f, -8.f});
      tray->ListBoxes.push_back(&slot.transform());
    }
    EventManager::StartListening(GameEvents::OnEndGame, EventListener::Of<&BoardFixture::OnEndGame>(this));
    EventManager::StartListening(GameEvents::OnMatch, EventListener::Of<&BoardFixture::OnMatch>(this));
    // One frame passes before any test body, so the new components have been through it when
    // objects arrive.
    h.StepFrames(1);
  }

  eng::Scene& scene() { return h.scene(); }

  // The pool may return a used object that already has its component, so adding it and calling
  // OnFirstSpawn happen once per object. InitStep1 runs every time, before activation, to give the
  // object its new kind.
  DragableObject* Make(int kind) {
    eng::GameObject* go = pool->Spawn(&prefab);
    auto* obj = go->GetComponent<DragableObject>();
    if (!obj) {
      obj = &go->AddComponent<DragableObject>();
      obj->OnFirstSpawn();
    }
    obj->InitStep1(kind);
    go->SetActive(true);
    return obj;
  }

  // Kinds in tray order, including matched objects that are still listed until their removal step.
  std::vector<int> TrayKinds() const {
    std::vector<int> kinds;
    for (auto* o : tray->Blocks()) kinds.push_back(o->Index());
    return kinds;
  }

  // A message without the value is ignored. A lost level is recorded as false.
  void OnEndGame(const EventMessage* m) {
    if (auto* c = GetEventValue<bool>(m, GameEvents::Complete)) endGames.push_back(*c);
  }
  void OnMatch(const EventMessage* m) {
    if (auto* p = GetEventValue<glm::vec3>(m, GameEvents::MatchPosition)) matches.push_back(*p);
  }

  // Declared first, so it is destroyed after the other members.
  GameHarness h;
  TestLevelController* level = nullptr;
  GPoolManager* pool = nullptr;
  BoxManager* tray = nullptr;
  // Shared by all kinds, so every object made here lands in the same pool, pools()[0].
  BoxPrefab prefab;
  std::vector<bool> endGames;
  std::vector<glm::vec3> matches;
};

}  // namespace tt::test
