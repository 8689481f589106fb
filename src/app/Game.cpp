#include "app/Game.h"

#include <chrono>
#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace tt {

int Game::Main(const Options& options) {
  eng::Random::Seed(options.seed ? *options.seed
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  eng::Scene scene;
  eng::App app(scene);
  app.RunHeadless(options.frames);
  return 0;
}

}  // namespace tt
