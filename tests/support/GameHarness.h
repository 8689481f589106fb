#pragma once
// GameHarness: a fresh headless world for a test. It resets all class-wide state, seeds
// the random source, makes a temporary save directory (removed afterwards), builds a new
// active scene and an App to step it.
//
//   tt::test::GameHarness h;
//   auto& go = h.scene().CreateGameObject("X");
//   h.Step(0.5f);          // half a second of 1/60 s frames
//   h.StepFrames(3);
#include <filesystem>
#include <memory>

#include "engine/core/App.h"
#include "engine/core/Scene.h"

namespace tt::test {

class GameHarness {
 public:
  static constexpr uint64_t kSeed = 1234;

  GameHarness();
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  eng::Scene& scene() { return *scene_; }
  eng::App& app() { return *app_; }
  const std::filesystem::path& saveDir() const { return saveDir_; }

  // Steps whole frames of `frameDelta` until `seconds` of unscaled time have passed.
  void Step(float seconds, float frameDelta = eng::App::kFixedStep);
  void StepFrames(int frames, float frameDelta = eng::App::kFixedStep);

 private:
  std::filesystem::path saveDir_;
  std::unique_ptr<eng::Scene> scene_;
  std::unique_ptr<eng::App> app_;
};

}  // namespace tt::test
