#pragma once
// Shared set-up for the UI tests: a headless world at a chosen window size, and a helper
// that builds an element with a RectTransform (and optionally an Image).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/GameHarness.h"

namespace tt::test {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() { eng::Input::SetScreenSize({1080, 1920}); }

  eng::Canvas& canvas() { return h.scene().Service<eng::Canvas>(); }

  // An element at anchor point `anchor` (both anchors), pivot centre, given size and offset.
  eng::RectTransform& Element(const std::string& name, eng::RectTransform* parent, glm::vec2 anchor,
                              glm::vec2 size, glm::vec2 pos = {0, 0}) {
    auto& go = h.scene().CreateGameObject(name, parent ? &parent->transform() : nullptr);
    auto& rt = go.AddComponent<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.sizeDelta = size;
    rt.anchoredPosition = pos;
    return rt;
  }
  eng::RectTransform& Panel(const std::string& name, eng::RectTransform* parent = nullptr) {
    auto& rt = Element(name, parent, {0, 0}, {0, 0});
    rt.Stretch();
    return rt;
  }
  eng::Image& WithImage(eng::RectTransform& rt) { return rt.gameObject().AddComponent<eng::Image>(); }

  GameHarness h;
};

}  // namespace tt::test
