#include "engine/window/Window.h"

#include <SDL.h>
#include "engine/render/GlApi.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TT_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TT_LEAK_CHECKED)
#define TT_LEAK_CHECKED 1
#endif
#ifdef TT_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Strings.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

// The UI canvas is drawn on top once its GL drawing exists (the build defines this when
// src/engine/window/UiRenderer.cpp is present).
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/UiRenderer.h"

namespace eng {

// Holds the finger that currently acts as the pointer, and a pixel buffer that is kept between
// screenshots. The finger id means something only while fingerDown is set.
struct Window::Impl {
  UiRenderer ui;
  bool uiReady = false;
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  std::vector<uint8_t> pixels;
};

namespace {
SDL_Window* Sdl(void* w) { return static_cast<SDL_Window*>(w); }

// Core 3.3 first; a GLES 3.0 context where desktop GL is missing (the shaders fit both).
SDL_GLContext CreateContext(SDL_Window* window) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  if (SDL_GLContext c = SDL_GL_CreateContext(window)) return c;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  return SDL_GL_CreateContext(window);
}

#ifdef TT_LEAK_CHECKED
// Sanitizer builds only. The GL driver is unloaded when the display closes, and the few blocks
// it keeps for the process's life then look leaked, from a module without a name that no
// suppression could match. Kept loaded to exit, the driver still holds them: nothing to report.
void KeepGlDriverLoaded() {
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (name.find("_dri.so") != std::string::npos || name.find("libgallium") != std::string::npos)
          static_cast<std::vector<std::string>*>(out)->push_back(name);
        return 0;
      },
      &drivers);
  for (const std::string& d : drivers) dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif
}  // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() { Close(); }

bool Window::Open(const Config& config, std::string* error) {
  Close();
  config_ = config;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Close();
    return false;
  };
  if (config.width <= 0 || config.height <= 0) return fail(Concat("bad window size ", config.width, "x", config.height));
  // Touch is read as touch; SDL's synthetic mouse events would double every tap.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // A hidden window needs no display: try the offscreen driver before giving up.
    if (!config.hidden) return fail(Concat("cannot start video: ", SDL_GetError()));
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(Concat("cannot start video: ", SDL_GetError()));
  }
  sdlVideo_ = true;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                             config.height, flags);
  if (!window_) return fail(Concat("cannot open a window: ", SDL_GetError()));
  context_ = CreateContext(Sdl(window_));
  if (!context_) return fail(Concat("cannot create an OpenGL 3.3 or GLES 3 context: ", SDL_GetError()));
  SDL_GL_MakeCurrent(Sdl(window_), static_cast<SDL_GLContext>(context_));
#ifdef TT_LEAK_CHECKED
  KeepGlDriverLoaded();
#endif
  if (epoxy_gl_version() < 30) return fail(Concat("OpenGL ", epoxy_gl_version() / 10, ".", epoxy_gl_version() % 10,
                                                  " is too old (3.3 or GLES 3 needed)"));
  vsyncOn_ = config.vsync && !config.hidden && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsyncOn_) SDL_GL_SetSwapInterval(0);

  aspect_ = config.minAspect > 0.f || config.maxAspect > 0.f
                ? ViewFit::Aspect({config.width, config.height}, config.minAspect, config.maxAspect)
                : 0.f;
  UpdateFrameSize();
  gl_ = std::make_unique<GlRenderer>();
  std::string why;
  gl_->SetFrameSize(fbWidth_, fbHeight_);
  if (!gl_->Init(&why, config.samples, config.shadowMapSize)) {
    gl_.reset();
    return fail(Concat("GPU setup failed: ", why));
  }
  gl_->SetDynamicResolution(config.dynamicResolution);
  impl_->uiReady = impl_->ui.Init();
  if (!impl_->uiReady) Log::Warning("UI drawing unavailable: the canvas will not be shown");
  if (!config.frameLog.empty() && !frameStats_.OpenLog(config.frameLog, &why)) return fail(why);
  if (config.showFps) BuildFpsOverlay();
  scene_->Service<Renderer>().Attach(gl_.get());
  Log::Info(Concat("window ", fbWidth_, "x", fbHeight_, " on ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                   ", MSAA x", gl_->samples()));
  return true;
}

// Works from any stage of Open and can be repeated. The scene lets go of the backend first, and
// only if it is this window's own. GL objects go next, while their context is current, followed by
// the context, the window and the video subsystem.
void Window::Close() {
  if (scene_)
    if (auto* r = scene_->FindService<Renderer>(); r && r->backend() == gl_.get()) r->Attach(nullptr);
  if (context_ && window_) SDL_GL_MakeCurrent(Sdl(window_), static_cast<SDL_GLContext>(context_));
  if (impl_->uiReady) impl_->ui.Shutdown();
  impl_->uiReady = false;
  if (gl_) gl_->Shutdown();
  gl_.reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(Sdl(window_));
  window_ = nullptr;
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  sdlVideo_ = false;
  frameStats_.CloseLog();
}

// A dark rounded tag in the top-left corner above every screen, drawn by the canvas like
// any other element; it takes no touches.
void Window::BuildFpsOverlay() {
  // Reopening the window must not add a second tag while the first one's text still exists.
  if (!scene_ || fpsText_) return;
  scene_->Service<Canvas>();
  auto& go = scene_->CreateGameObject("FpsOverlay");
  go.SetDontDestroyOnLoad(true);
  auto& rt = go.AddComponent<RectTransform>();
  rt.sortingOrder = 1 << 20;
  // Anchors and pivot share the top-left corner and y points up, so the negative y offset moves
  // the tag down. It covers 16 to 316 units from the left and 16 to 80 from the top.
  rt.anchorMin = rt.anchorMax = rt.pivot = {0.f, 1.f};
  rt.anchoredPosition = {16.f, -16.f};
  rt.sizeDelta = {300.f, 64.f};
  auto& panel = go.AddComponent<Image>();
  panel.color = {0.f, 0.f, 0.f, 0.55f};
  panel.cornerRadius = 16.f;
  panel.raycastTarget = false;
  auto& label = scene_->CreateGameObject("FpsText", &go.transform());
  label.AddComponent<RectTransform>().Stretch();
  auto& text = label.AddComponent<Text>();
  text.fontSize = 36.f;
  text.wrap = false;
  text.raycastTarget = false;
  text.color = {1.f, 1.f, 1.f, 1.f};
  // Stands in until the first overlay period has finished.
  text.SetText("-- ms");
  fpsText_ = &text;
}

// The text is set only when the figures changed, and the handle is checked because the label may
// be gone by then.
void Window::UpdateFpsOverlay() {
  if (!frameStats_.TakeOverlayChanged()) return;
  if (Text* text = fpsText_.get()) text->SetText(frameStats_.overlayText());
}

void Window::Shutdown() { Close(); }

void Window::Resize(int width, int height) {
  if (window_ && width > 0 && height > 0) SDL_SetWindowSize(Sdl(window_), width, height);
}

// The whole window as presented (bars and view), top row first, into the scheduled PNG.
void Window::ReadWindowPixels() {
  const int w = windowPixels_.x, h = windowPixels_.y;
  std::vector<uint8_t>& px = impl_->pixels;
  px.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h / 2; ++y)
    std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)),
                     px.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y + 1)),
                     px.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(h - 1 - y)));
  std::string why;
  screenshotResult_ = Screenshot::WritePng(screenshotFile_, w, h, px, &why) ? "ok" : why;
}

// The target is a number of presented frames, and 0 counts as 1. After 10 frames, a request for 3
// is taken while frame 13 is presented. An empty result means that the capture is still pending.
void Window::ScheduleScreenshot(std::filesystem::path file, uint64_t frames) {
  screenshotFile_ = std::move(file);
  screenshotFrame_ = presented_ + (frames < 1 ? 1 : frames);
  screenshotResult_.clear();
}

// With a fixed step, time depends only on the frames presented, so it stands still within a frame
// and doesn't follow the machine's speed.
double Window::Now() {
  if (config_.fixedTimeStep) return static_cast<double>(presented_) * App::kFixedStep;
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

double Window::FramePeriod() const {
  return config_.hidden || config_.fixedTimeStep ? 0.0 : 1.0 / App::kFrameRate;
}

void Window::UpdateFrameSize() {
  if (!window_) return;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(Sdl(window_), &w, &h);
  SDL_GL_GetDrawableSize(Sdl(window_), &pw, &ph);
  windowPixels_ = {pw > 0 ? pw : (w > 0 ? w : config_.width), ph > 0 ? ph : (h > 0 ? h : config_.height)};
  view_ = ViewFit::Fit(windowPixels_, aspect_);
  fbWidth_ = view_.width;
  fbHeight_ = view_.height;
  Input::SetScreenSize({fbWidth_, fbHeight_});
  if (gl_) gl_->SetFrameSize(fbWidth_, fbHeight_);
}

void Window::PumpEvents() {
  if (!window_) return;
  // Frame times are wall time, also when the game's clock steps a fixed 1/60 s.
  frameStats_.BeginFrame(static_cast<double>(SDL_GetPerformanceCounter()) /
                         static_cast<double>(SDL_GetPerformanceFrequency()));
  int w = 1, h = 1;
  SDL_GetWindowSize(Sdl(window_), &w, &h);
  UpdateFrameSize();
  if (gl_ && screenshotFrame_ && presented_ + 1 == screenshotFrame_) gl_->DrawFullSizeNextFrame();
  // Mouse positions come in window points; the game works in drawable pixels of its view.
  const glm::vec2 toPixels(static_cast<float>(windowPixels_.x) / static_cast<float>(w > 0 ? w : 1),
                           static_cast<float>(windowPixels_.y) / static_cast<float>(h > 0 ? h : 1));
  const glm::vec2 screen(windowPixels_);
  const ViewFit::Rect view = view_;
  auto at = [&view](glm::vec2 windowPixel) { return ViewFit::ToView(windowPixel, view); };
  // A press on a bar is nobody's: it starts no gesture (moves and releases still count).
  auto onView = [&view](glm::vec2 windowPixel) { return ViewFit::Contains(view, windowPixel); };
  App* app = App::Current();
  auto background = [&](bool on) {
    if (app && !config_.hidden) app->SetBackground(on);
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          const glm::vec2 p = glm::vec2(e.button.x, e.button.y) * toPixels;
          if (onView(p)) Input::FeedPointerDown(at(p));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          Input::FeedPointerUp(at(glm::vec2(e.button.x, e.button.y) * toPixels));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) Input::FeedPointerMove(at(glm::vec2(e.motion.x, e.motion.y) * toPixels));
        break;
      // The first finger down is the pointer until it lifts; other fingers are ignored.
      case SDL_FINGERDOWN:
        if (!impl_->fingerDown && onView(glm::vec2(e.tfinger.x, e.tfinger.y) * screen)) {
          impl_->fingerDown = true;
          impl_->finger = e.tfinger.fingerId;
          Input::FeedPointerDown(at(glm::vec2(e.tfinger.x, e.tfinger.y) * screen));
        }
        break;
      case SDL_FINGERMOTION:
        if (impl_->fingerDown && e.tfinger.fingerId == impl_->finger)
          Input::FeedPointerMove(at(glm::vec2(e.tfinger.x, e.tfinger.y) * screen));
        break;
      case SDL_FINGERUP:
        if (impl_->fingerDown && e.tfinger.fingerId == impl_->finger) {
          impl_->fingerDown = false;
          Input::FeedPointerUp(at(glm::vec2(e.tfinger.x, e.tfinger.y) * screen));
        }
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) Input::FeedBack();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        background(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        background(false);
        break;
      // Only a window the player cannot see is the background: a focus change (alt-tab to
      // another window, a dialog on top) leaves the game on screen and running.
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            background(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            background(false);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
}

void Window::Render() {
  if (!gl_) return;
  // Must come before the canvas, which UiRenderer draws into whichever framebuffer is bound.
  gl_->BeginOverlay();
  if (impl_->uiReady)
    if (const Canvas* canvas = scene_->FindService<Canvas>()) impl_->ui.Draw(*canvas, fbWidth_, fbHeight_);
}

void Window::Present() {
  if (!window_ || !gl_) return;
  ++presented_;
  const bool shot = screenshotFrame_ && presented_ == screenshotFrame_;
  const bool bars = view_.width != windowPixels_.x || view_.height != windowPixels_.y;
  if (shot && !bars) {
    gl_->ReadPixels(impl_->pixels);
    std::string why;
    screenshotResult_ = Screenshot::WritePng(screenshotFile_, gl_->width(), gl_->height(), impl_->pixels, &why) ? "ok" : why;
  }
  if (bars) {
    // The bars, then the view in its place (GL counts rows from the bottom).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, windowPixels_.x, windowPixels_.y);
    glClearColor(config_.barColor.r, config_.barColor.g, config_.barColor.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    gl_->Present(0, view_.x, windowPixels_.y - view_.y - view_.height);
    if (shot) ReadWindowPixels();
  } else {
    gl_->Present(0);
  }
  SDL_GL_SwapWindow(Sdl(window_));
  frameStats_.EndFrame(static_cast<double>(SDL_GetPerformanceCounter()) /
                       static_cast<double>(SDL_GetPerformanceFrequency()));
  gl_->AddFrameTime(frameStats_.lastMs() / 1e3);
  UpdateFpsOverlay();
  // Last: the frame's time (the log, the overlay, the slow-frame rule) is its work, not the
  // browser's wait for its next animation frame.
  HandFrameToBrowser();
}

}  // namespace eng
