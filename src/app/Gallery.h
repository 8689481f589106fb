#pragma once
// Gallery: `trinket-tray --gallery DIR` writes one PNG per screen and popup of the game scene,
// each staged as a player would see it (a level in play under the popups, stars earned, pack
// progress under way), at 1080 x 1920 or the size `--window` names, into DIR/<screen name>.png. It needs a window (a hidden
// one; under xvfb-run on a machine without a display) and runs on a fresh temporary profile.
//
//   tt::GameScene::Build(scene);
//   int code = tt::Gallery::Run(scene, app, "out/gallery");   // 0, or 1 when a picture failed
//
// Adding a screen: one row {name, staging function} in the table in Gallery.cpp. Rows run in
// order on one scene (the loader's screen first, over the game scene and taken down after its
// picture; the booster selection opens from home, its Play starts the level the later popups
// sit on; the tutorial rows start their own levels); before each row every popup is closed.
// Time is stepped in large frames so the whole gallery takes seconds.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class App;
class Scene;
class Window;
}  // namespace eng

namespace tt {

struct Options;

class Gallery {
 public:
  static constexpr int kWidth = 1080, kHeight = 1920;
  static constexpr float kStagingStep = 0.25f;  // seconds of game time per staging frame
  // Pictures that are not screens of the state machine.
  static constexpr const char* kLoaderShot = "SceneLoader";
  static constexpr const char* kLoaderNoticeShot = "SceneLoaderNotice";
  static constexpr const char* kTutorialShot = "Tutorial";
  static constexpr const char* kComplimentShot = "TutorialCompliment";
  static constexpr const char* kHintSpotlightShot = "HintSpotlight";
  static constexpr const char* kFreezeSpotlightShot = "FreezeSpotlight";

  // What a staging function may do.
  class Stage {
   public:
    Stage(eng::Scene& scene, eng::App& app) : _scene(scene), _app(app) {}
    // Game seconds in staging frames.
    void Step(float seconds);
    // A button by path, through the real hit test.
    bool Press(const std::string& path);
    // Opens a popup over what is showing and lets its entry animation end.
    void Popup(const char* name, float settle = 0.5f);
    // Until the screens are idle and, when asked, the level's spawn has ended.
    void Settle(bool level = false);
    // A finger down and up on a point of the window, through the real input.
    void Tap(glm::vec2 screenPoint);
    eng::Scene& scene() { return _scene; }

   private:
    eng::Scene& _scene;
    eng::App& _app;
  };

  struct Shot {
    const char* name;
    std::function<void(Stage&)> stage;
  };
  static const std::vector<Shot>& Shots();

  // 1080 x 1920 unless the command line named a window size.
  static glm::ivec2 Size(const Options& options);
  static int Run(eng::Scene& scene, eng::App& app, const std::filesystem::path& dir,
                 glm::ivec2 size = {kWidth, kHeight});
};

}  // namespace tt
