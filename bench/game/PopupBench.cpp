// Opening and closing a popup on the real game scene, headless (fixed 1/60 s frames, the
// screen's panel scaling in and out, its canvas laid out and drawn into the draw list):
//   BM_PopupOpenClose/<popup>: one opening until the screen manager is idle again, then one
//     closing until the popup has left the stack. Counters: frames spent opening and
//     closing, and the CPU time of one frame during the animation (the iteration time over
//     its frames). Target: the animation lasts its configured durations (0.4 s each, 24
//     frames or 25 with the step that ends it) and a frame costs under 2 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/GameScene.h"
#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "common/ScreenNames.h"
#include "screens/StateManager.h"

namespace {

const char* const kPopups[] = {tt::ScreenNames::BoosterSelect, tt::ScreenNames::TimeUp, tt::ScreenNames::Fail};

void BM_PopupOpenClose(benchmark::State& state) {
  const char* popup = kPopups[state.range(0)];
  state.SetLabel(popup);
  eng::StaticState::ResetAll();
  eng::Log::SetEnabled(false);
  const auto dir = std::filesystem::temp_directory_path() / "tt-popup-bench";
  std::filesystem::create_directories(dir);
  eng::Prefs::Open(dir);
  eng::Input::SetScreenSize({1080, 1920});
  auto scene = std::make_unique<eng::Scene>();
  auto app = std::make_unique<eng::App>(*scene);
  tt::GameScene::Parts parts = tt::GameScene::Build(*scene);
  tt::StateManager& sm = *parts.states;
  eng::Canvas& canvas = scene->Service<eng::Canvas>();
  eng::UiDrawList draw;
  auto frame = [&] {
    app->Frame(eng::App::kFixedStep);
    draw.Clear();
    canvas.BuildDrawList(draw);  // what a window would draw this frame
  };
  for (int i = 0; i < 30; ++i) frame();
  long frames = 0, openFrames = 0, closeFrames = 0;
  for (auto _ : state) {
    sm.LoadPopup(popup);
    int n = 0;
    do {
      frame();
      ++n;
    } while (sm.IsBusy() && n < 600);
    openFrames += n;
    sm.ExitPopUp();
    int m = 0;
    do {
      frame();
      ++m;
    } while (sm.IsPopupShowing(popup) && m < 600);
    closeFrames += m;
    frames += n + m;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["open_frames"] = static_cast<double>(openFrames) / iterations;
  state.counters["close_frames"] = static_cast<double>(closeFrames) / iterations;
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
  app.reset();
  scene.reset();
  eng::Prefs::Close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PopupOpenClose)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
