// Window events as the app's life: only a minimised or hidden window is the background (a focus
// change is not), and closing the window goes to the background in one last frame, then ends
// the run. Needs a display (CI runs these under xvfb-run); without one they are skipped.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/window/Window.h"
#include "support/GameHarness.h"

namespace {

struct PauseProbe : eng::Component {
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class WindowLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)";
    eng::Window::Config c;
    c.width = 120;
    c.height = 200;
    c.vsync = false;
    window = &h.scene().Service<eng::Window>();
    std::string error;
    ASSERT_TRUE(window->Open(c, &error)) << error;
    probe = &h.scene().CreateGameObject("Probe").AddComponent<PauseProbe>();
    h.StepFrames(3);  // the window's own first events (shown, exposed, focus)
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_FALSE(h.app().inBackground());
    probe->pauses.clear();
  }
  static void Push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  tt::test::GameHarness h;
  eng::Window* window = nullptr;
  PauseProbe* probe = nullptr;
};

TEST_F(WindowLifecycle, OnlyAMinimisedOrHiddenWindowIsTheBackground) {
  struct Step {
    Uint8 event;
    const char* what;
    bool background;
  };
  const Step steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, "focus lost (alt-tab)", false},
      {SDL_WINDOWEVENT_FOCUS_GAINED, "focus back", false},
      {SDL_WINDOWEVENT_MINIMIZED, "minimised", true},
      {SDL_WINDOWEVENT_FOCUS_GAINED, "focus while minimised", true},
      {SDL_WINDOWEVENT_RESTORED, "restored", false},
      {SDL_WINDOWEVENT_HIDDEN, "hidden", true},
      {SDL_WINDOWEVENT_SHOWN, "shown", false},
  };
  for (const Step& s : steps) {
    Push(SDL_WINDOWEVENT, s.event);
    h.StepFrames(1);
    EXPECT_EQ(h.app().inBackground(), s.background) << s.what;
  }
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(WindowLifecycle, ClosingTheWindowGoesToTheBackgroundThenEndsTheRun) {
  Push(SDL_QUIT);
  EXPECT_LE(h.app().Run(*window, 600), 1u);
  EXPECT_TRUE(h.app().inBackground());
  EXPECT_EQ(probe->pauses, std::vector<bool>{true});
}

TEST_F(WindowLifecycle, ClosingAMinimisedWindowPausesOnlyOnce) {
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
  h.StepFrames(1);
  Push(SDL_QUIT);
  EXPECT_LE(h.app().Run(*window, 600), 1u);
  EXPECT_EQ(probe->pauses, std::vector<bool>{true});
}

}  // namespace
