// UI canvas costs per frame: layout plus hit testing of a 500-element canvas (target
// <= 0.2 ms), laying out 1,000 glyphs of text (target <= 0.1 ms), building the draw list.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"

namespace {

eng::RectTransform& Element(eng::Scene& s, eng::RectTransform* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
  auto& go = s.CreateGameObject("E", parent ? &parent->transform() : nullptr);
  auto& rt = go.AddComponent<eng::RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.sizeDelta = size;
  rt.anchoredPosition = pos;
  return rt;
}

// 500 elements: 1 root, 24 rows of a panel with 19 children (images, buttons, labels)
// and a few more, about as deep and wide as the game's screens stacked together.
void BuildCanvas(eng::Scene& scene, int elements) {
  auto& root = Element(scene, nullptr, {0, 0}, {0, 0}, {0, 0});
  root.Stretch();
  int made = 1;
  for (int row = 0; made < elements; ++row) {
    auto& panel = Element(scene, &root, {0.5f, 1.f}, {1000, 70}, {0, -40.f - 78.f * static_cast<float>(row % 24)});
    panel.gameObject().AddComponent<eng::Image>().cornerRadius = 20;
    ++made;
    for (int i = 0; i < 19 && made < elements; ++i, ++made) {
      auto& c = Element(scene, &panel, {0.f, 0.5f}, {48, 48}, {30.f + 50.f * static_cast<float>(i), 0});
      if (i % 3 == 0) {
        c.gameObject().AddComponent<eng::Image>();
        c.gameObject().AddComponent<eng::Button>();
      } else if (i % 3 == 1) {
        c.gameObject().AddComponent<eng::Image>().raycastTarget = false;
      } else {
        c.gameObject().AddComponent<eng::Text>().SetText("12");
      }
    }
  }
}

void BM_LayoutAndHitTest500(benchmark::State& state) {
  eng::Input::SetScreenSize({1080, 1920});
  eng::Scene scene;
  BuildCanvas(scene, 500);
  auto& canvas = scene.Service<eng::Canvas>();
  canvas.ForceLayout();
  if (canvas.drawOrder().size() != 500) state.SkipWithError("canvas is not 500 elements");
  float y = 0;
  for (auto _ : state) {
    canvas.ForceLayout();
    y = y > 1900 ? 0 : y + 37.f;
    benchmark::DoNotOptimize(canvas.Raycast({540.f, y}));
  }
}
BENCHMARK(BM_LayoutAndHitTest500)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawList500(benchmark::State& state) {
  eng::Input::SetScreenSize({1080, 1920});
  eng::Scene scene;
  BuildCanvas(scene, 500);
  auto& canvas = scene.Service<eng::Canvas>();
  canvas.ForceLayout();
  eng::UiDrawList list;
  for (auto _ : state) {
    list.Clear();
    canvas.BuildDrawList(list);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  state.counters["quads"] = static_cast<double>(list.quadCount());
  // Draw calls the renderer issues for it: one per run of quads sharing a shader program.
  state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_BuildDrawList500)->Unit(benchmark::kMicrosecond);

void BM_TextLayout1000Glyphs(benchmark::State& state) {
  std::string text;
  const std::string words = "Collect three of a kind to clear the tray <sprite name=coin> 250 ";
  while (text.size() < 1000) text += words;
  text.resize(1000);
  eng::TextStyle style;
  style.fontSize = 40;
  eng::TextLayout layout;
  const eng::Rect box{{0, 0}, {1000, 2000}};
  layout.Build(text, style, box);  // rasterise the glyphs once, as a loading screen would
  for (auto _ : state) {
    layout.Build(text, style, box);
    benchmark::DoNotOptimize(layout.quads().data());
  }
  state.counters["quads"] = static_cast<double>(layout.quads().size());
}
BENCHMARK(BM_TextLayout1000Glyphs)->Unit(benchmark::kMicrosecond);

}  // namespace
