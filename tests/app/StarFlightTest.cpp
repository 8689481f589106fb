// The stars of the in-level screen, flown at the default window (540 x 960): each star from a
// match lands on the star counter and counts, and the stars of the clock's end-of-level
// drain each fly the same way, apart from one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "board/ComboBar.h"
#include "screens/StateGame.h"

namespace tt::test {
namespace {

// What a flight showed: the stars that landed, the longest run of frames in which two stars
// lay largely on each other (a burst flown as one column, a drain smeared into a blob;
// two paths crossing overlap for a few frames only), and where the last star was seen.
struct Flown {
  int landed = 0;
  int longestStack = 0;
  glm::vec2 lastSeen{0.f};
};

class StarFlight : public GameSceneFixture {
 protected:
  glm::vec2 Target() {
    h->scene().Service<eng::Canvas>().ForceLayout();
    return eng::RectTransform::Of(*h->scene().Find("Game/SafeArea/TopBar/StarPanel/Star"))->canvasCenter();
  }
  // Every flying star by its pool slot: its canvas centre and drawn side, or none.
  std::vector<std::optional<std::pair<glm::vec2, float>>> Drawn() {
    std::vector<std::optional<std::pair<glm::vec2, float>>> out;
    eng::GameObject* layer = h->scene().Find("Game/Stars");
    if (!layer) return out;
    for (eng::Transform* child : layer->transform().children()) {
      out.emplace_back();
      if (!child->gameObject().activeSelf()) continue;
      auto* rt = eng::RectTransform::Of(child->gameObject());
      out.back() = std::pair{rt->canvasCenter(), rt->size().x * child->localScale().x};
    }
    return out;
  }
  // Runs `launch` (which steps frames through the `frame` it is given) and then frames until
  // every star has landed, watching the stars on the way.
  Flown Fly(const std::function<void(const std::function<void()>& frame)>& launch) {
    Flown out;
    const int before = screen().StarCount;
    // Two stars whose centres are closer than this share of the larger one's side read as one
    // lump rather than two stars.
    constexpr float kApart = 0.8f;
    std::map<std::pair<size_t, size_t>, int> runs;  // pool slots -> frames stacked in a row
    auto watch = [&] {
      h->scene().Service<eng::Canvas>().ForceLayout();
      const auto drawn = Drawn();
      for (size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i]) out.lastSeen = drawn[i]->first;
        for (size_t j = i + 1; j < drawn.size(); ++j) {
          int& run = runs[{i, j}];
          const bool stacked = drawn[i] && drawn[j] &&
                               glm::distance(drawn[i]->first, drawn[j]->first) <
                                   kApart * std::max(drawn[i]->second, drawn[j]->second);
          run = stacked ? run + 1 : 0;
          out.longestStack = std::max(out.longestStack, run);
        }
      }
    };
    const std::function<void()> frame = [&] {
      watch();
      h->StepFrames(1);
    };
    launch(frame);
    for (int i = 0; i < 300 && screen().starsInFlight() > 0; ++i) frame();
    out.landed = screen().StarCount - before;
    return out;
  }
};

TEST_F(StarFlight, AComboBurstOfStarsFansOutAndEveryStarLandsOnTheCounter) {
  eng::Input::SetScreenSize({540, 960});
  PlayLevel(3);
  for (int i = 0; i < 6; ++i) ComboBar::I()->IncreaseCombo();
  const int combo = ComboBar::I()->ComboIndex();
  const int stars = std::max(combo, 2) - 1;
  ASSERT_GE(stars, 4);
  const Flown f = Fly([&](const auto&) { screen().OnMatch({1.5f, 0.f, -8.1f}, 0); });  // a merge in the tray
  EXPECT_EQ(f.landed, stars);
  EXPECT_LE(f.longestStack, 6) << "frames with two stars lying on each other";
  EXPECT_LT(glm::distance(f.lastSeen, Target()), 60.f) << "the stars end on the counter";
}

TEST_F(StarFlight, TheClocksDrainFliesSeparateStarsToTheCounter) {
  eng::Input::SetScreenSize({540, 960});
  PlayLevel(3);
  const Flown f = Fly([&](const auto& frame) {
    for (int i = 0; i < 10; ++i) {
      screen().AddStarOnClear();
      for (int k = 0; k < 3; ++k) frame();  // the clock's drain: a star every few frames
    }
  });
  EXPECT_EQ(f.landed, 10);
  EXPECT_LE(f.longestStack, 6) << "frames with two stars lying on each other";
  EXPECT_LT(glm::distance(f.lastSeen, Target()), 60.f);
}

}  // namespace
}  // namespace tt::test
