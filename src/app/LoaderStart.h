#pragma once
// LoaderStart: how a run of the game begins — the loader's screen (SceneLoader) with the
// consent step (UmpManager) and the remote services already coming up, then, when the loader
// activates, its objects go and the game scene is built in the same eng::Scene.
//
//   tt::LoaderStart::Build(scene, options);    // then run frames; "Home" follows
//
// One eng::Scene holds both: the loader's objects are few and are destroyed on activation,
// and the services built here (remote values, sign-in) are the game scene's own, so they
// live on. The game scene's screen shape is read when it is built, so set it before.
#include "app/CommandLine.h"

namespace eng {
class Scene;
}

namespace tt {

class SceneLoader;

class LoaderStart {
 public:
  static constexpr const char* kConsentObject = "UmpManager";

  static SceneLoader& Build(eng::Scene& scene, const Options& options);
  // The game scene, as the loader activates it (also the path of tests that skip the loader).
  static void BuildGameScene(eng::Scene& scene, const Options& options);
};

}  // namespace tt
