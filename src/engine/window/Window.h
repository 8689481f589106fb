#pragma once
// Window: the desktop window and GL context (SDL2 + libepoxy), as a scene service and the
// App's frame host. Each frame it turns SDL events into eng::Input feeds (mouse or first
// finger as the pointer, Escape / AC Back as the back key, the drawable size as the screen
// size) and minimising / hiding (not a focus change) into App::SetBackground; after the scene is drawn it puts
// the UI canvas on top, presents, and writes a scheduled screenshot.
//
//   eng::Window& w = scene.Service<eng::Window>();
//   eng::Window::Config cfg;  cfg.width = 540;  cfg.height = 960;
//   if (!w.Open(cfg, &error)) { print error; exit 1; }
//   w.ScheduleScreenshot("shot.png", 30);      // written after 30 more presented frames
//   cfg.showFps = true;  cfg.frameLog = "frames.txt";   // frame times on screen / to a file
//   app.Run(w, frames);
//
// Coordinates: pointer positions and the screen size are drawable pixels (high-DPI aware),
// top-left origin, y down, of the game's view. With an aspect range (Config::minAspect,
// maxAspect) the game keeps one shape for the whole run, the window's at Open held within
// the range: a window resized or of another shape shows the view centred (ViewFit), with
// bars of Config::barColor beside or above and below it, and presses on the bars are
// ignored. Screenshots hold the whole window, bars too. A hidden window (Config::hidden) renders the same frames
// offscreen; when no display is reachable at all, a hidden window falls back to SDL's
// offscreen video driver. Without Open() (headless) the service does nothing.
// In the browser the window is the page's canvas (WindowFrame.web.cpp): its size comes from
// the page, its drawing buffer follows the page each frame at the capped pixel ratio
// (PageFit), and the page's safe-area insets and back gesture come in with the events.
// Not here: sound, haptics, message boxes (device services).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/SceneService.h"
#include "engine/window/FrameStats.h"
#include "engine/window/ViewFit.h"

namespace eng {

class GlRenderer;
class Text;

class Window : public SceneService, public FrameHost {
 public:
  struct Config {
    int width = 540, height = 960;  // window size in screen points
    std::string title = "Trinket Tray";
    bool hidden = false;     // no visible window (screenshots, benchmarks)
    bool vsync = true;
    bool fixedTimeStep = false;  // Now() advances 1/60 s per presented frame (repeatable shots)
    // MSAA of the scene target; 1 = off, edges are then smoothed by a post pass instead
    // (under a software rasteriser 4x takes about 40% longer per frame and twice the CPU).
    int samples = 1;
    int shadowMapSize = 1024;  // most texels, fitted to the shadow casters (fewer in a small window)
    bool showFps = false;      // a small frame-time overlay in the top-left corner
    std::string frameLog;      // non-empty: one line per frame (number, work ms) to this file
    // While frames run over 1/60 s the 3D pass draws fewer pixels (GlRenderer); a still
    // picture and a scheduled screenshot are drawn at full size.
    bool dynamicResolution = true;
    // The game's shape (width / height) is the window's at Open held within this range
    // (0: no bound); any other window shape gets bars of barColor (linear 0..1 RGB as drawn).
    float minAspect = 0.f, maxAspect = 0.f;
    glm::vec3 barColor{0.f};
  };

  Window();
  ~Window() override;

  // Runs last in the render stage: the scene is already drawn (Renderer, order 900).
  int order() const override { return 1000; }

  // False with a one-line reason; the caller exits with code 1.
  bool Open(const Config& config, std::string* error);
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  // Resizes the window as a player's drag would (tools, tests); the next frame fits the view.
  void Resize(int width, int height);
  GlRenderer* renderer() const { return gl_.get(); }
  // The game's view (the screen the game sees), in drawable pixels.
  int drawableWidth() const { return fbWidth_; }
  int drawableHeight() const { return fbHeight_; }
  // Where that view sits in the window's drawable area, and the whole area.
  const ViewFit::Rect& view() const { return view_; }
  glm::ivec2 windowPixels() const { return windowPixels_; }

  // Writes the frame presented `frames` frames from now (1 = the next one) to a PNG.
  void ScheduleScreenshot(std::filesystem::path file, uint64_t frames);
  // Empty until the screenshot was attempted; then "ok" or the reason it failed.
  const std::string& screenshotResult() const { return screenshotResult_; }
  const FrameStats& frameStats() const { return frameStats_; }

  // ---- FrameHost
  double Now() override;
  void Present() override;
  bool QuitRequested() override { return quit_; }
  bool Vsync() const override { return vsyncOn_; }
  // A visible window in wall time is paced to App::kFrameRate; a hidden or fixed-step one
  // (screenshots, the gallery, benchmarks) runs as fast as it can.
  double FramePeriod() const override;
  // The desktop sleeps; the web never blocks (the browser paces frames).
  void Sleep(double seconds) override;

  // After each present: nothing on the desktop; on the web the frame goes back to the
  // browser, which shows it, and the loop resumes at its next animation frame
  // (WindowFrame.web.cpp).
  void HandFrameToBrowser();
  // Whether a visible window can be shown: on the desktop a display is set (without one SDL
  // would pick an off-screen driver and the game would run unseen for ever; a video driver
  // chosen by hand is the user's call); the web always has its page.
  static bool DisplayAvailable();
  // The window in points (SDL's units for mouse positions) and its drawing buffer in pixels.
  struct Surface {
    glm::ivec2 points{0}, pixels{0};
  };

  // ---- SceneService
  void PumpEvents() override;
  void Render() override;
  void Shutdown() override;

 private:
  struct Impl;
  // The platform's side (WindowFrame.desktop.cpp, WindowFrame.web.cpp). Before the SDL window
  // is made: its size and flags, and the shape the game's aspect comes from. Each frame: the
  // surface (the web first fits the canvas's buffer to the page), then, with the view fitted,
  // the page's own events (the web's back gesture and safe-area insets).
  static glm::ivec2 PlatformOpen(Config& config, uint32_t* sdlFlags);
  Surface PlatformSurface();
  void PlatformPageEvents();
  void UpdateFrameSize();
  void ReadWindowPixels();
  void BuildFpsOverlay();
  void UpdateFpsOverlay();

  std::unique_ptr<Impl> impl_;
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<GlRenderer> gl_;
  Config config_;
  int fbWidth_ = 0, fbHeight_ = 0;
  float aspect_ = 0.f;          // the game's shape for this run (0: the window's, whatever it is)
  ViewFit::Rect view_;
  glm::ivec2 windowPixels_{0};
  glm::ivec2 windowPoints_{0};
  bool quit_ = false;
  bool vsyncOn_ = false;
  bool sdlVideo_ = false;
  uint64_t presented_ = 0;
  std::filesystem::path screenshotFile_;
  uint64_t screenshotFrame_ = 0;
  std::string screenshotResult_;
  FrameStats frameStats_;
  WeakRef<Text> fpsText_;
};

}  // namespace eng
