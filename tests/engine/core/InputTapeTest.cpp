#include "engine/core/InputTape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"

namespace eng {
namespace {

using Kind = InputEvent::Kind;

// Writes down what reaches it; optionally drops it or feeds inputs of its own.
struct Tape : InputTape {
  std::vector<std::string> seen;
  bool admit = true;
  std::vector<std::pair<uint64_t, InputEvent>> toFeed;
  float delta = 0;
  bool OnInput(uint64_t frame, const InputEvent& e) override {
    seen.push_back(std::to_string(frame) + ":" + std::to_string(static_cast<int>(e.kind)));
    return admit;
  }
  void BeginFrame(uint64_t frame, float* d) override {
    if (delta > 0) *d = delta;
    for (const auto& [f, e] : toFeed)
      if (f == frame) Feed(e);
  }
  void EndFrame(uint64_t) override {}
};

TEST(InputTape, SeesEveryInputWithTheFrameThatLatchesIt) {
  Scene scene;
  App app(scene);
  Tape tape;
  InputTape::Set(&tape);
  Input::FeedPointerDown({1, 2});  // before frame 0
  app.Frame(App::kFixedStep);
  EXPECT_TRUE(Input::PointerDown());
  Input::FeedPointerMove({3, 4});
  Input::FeedPointerUp({3, 4});
  Input::FeedBack();
  app.SetBackground(true);
  app.SetBackground(true);          // no change: no input
  Input::SetScreenSize(Input::ScreenSize());  // the window does this every frame: no input
  Input::SetScreenSize({800, 600});
  app.Frame(App::kFixedStep);
  app.SetBackground(false);
  InputTape::Set(nullptr);
  EXPECT_EQ(tape.seen, (std::vector<std::string>{"0:0", "1:1", "1:2", "1:3", "1:4", "1:6", "2:5"}));
  EXPECT_EQ(app.frame(), 2u);
}

TEST(InputTape, APlayerDropsLiveInputAndFeedsItsOwnAtItsFrame) {
  Scene scene;
  App app(scene);
  Tape tape;
  tape.admit = false;
  tape.delta = 0.25f;
  tape.toFeed = {{1, {Kind::PointerDown, {7, 8}}}};
  InputTape::Set(&tape);
  Input::FeedPointerDown({1, 2});  // live: dropped
  app.Frame(1.f / 30);
  EXPECT_FALSE(Input::PointerDown());
  app.Frame(1.f / 30);
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(7, 8));
  EXPECT_EQ(tape.seen.size(), 1u);  // its own input is not shown to it again
  EXPECT_FLOAT_EQ(Time::Main().unscaledDeltaTime(), 0.25f);
  InputTape::Set(nullptr);
}

}  // namespace
}  // namespace eng
