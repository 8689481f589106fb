#include "support/GameHarness.h"

#include <cmath>
#include <random>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/core/Workers.h"

namespace tt::test {

GameHarness::GameHarness() {
  eng::StaticState::ResetAll();
  eng::Random::Seed(kSeed);
  std::random_device rd;
  saveDir_ = std::filesystem::temp_directory_path() / ("tt-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(saveDir_);
  scene_ = std::make_unique<eng::Scene>();
  app_ = std::make_unique<eng::App>(*scene_);
}

GameHarness::~GameHarness() {
  // Workers a test started write into its save folder and post to the main-thread queue:
  // they end before the world they touch does.
  eng::Workers::StopAll();
  app_.reset();
  scene_.reset();
  std::error_code ec;
  std::filesystem::remove_all(saveDir_, ec);
}

void GameHarness::Step(float seconds, float frameDelta) {
  // The 1e-4 absorbs float error, so a quotient a hair above 9 gives 9 frames, not 10.
  StepFrames(static_cast<int>(std::ceil(seconds / frameDelta - 1e-4f)), frameDelta);
}

void GameHarness::StepFrames(int frames, float frameDelta) {
  for (int i = 0; i < frames; ++i) app_->Frame(frameDelta);
}

}  // namespace tt::test
