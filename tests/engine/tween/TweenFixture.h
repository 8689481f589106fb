#pragma once
// A fresh headless scene with its tween manager, and small helpers to read poses.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "support/GameHarness.h"

namespace tt::test {

class TweenTest : public ::testing::Test {
 protected:
  GameHarness h;
  eng::TweenManager& tw = h.scene().Service<eng::TweenManager>();

  eng::GameObject& Make(const char* name) { return h.scene().CreateGameObject(name); }
  static float X(eng::GameObject& go) { return go.transform().localPosition().x; }
};

}  // namespace tt::test
