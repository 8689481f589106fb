// UI tween shortcuts run on the real tween manager and stop with their element.
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/UiFixture.h"

namespace tt::test {
namespace {

class UiTweensTest : public UiFixture {};

TEST_F(UiTweensTest, ShortcutsReachTheirValuesAndDieWithTheElement) {
  auto& panel = Element("Panel", nullptr, {0.5f, 0.5f}, {100, 100});
  auto& img = WithImage(panel);
  auto& group = panel.gameObject().AddComponent<eng::CanvasGroup>();
  img.type = eng::Image::Type::Filled;
  eng::UiTweens::Anchors(panel, {1.5f, 0.f}, {2.5f, 1.f}, 0.5f);
  eng::UiTweens::SizeDelta(panel, {300, 50}, 0.5f);
  eng::UiTweens::FillAmount(img, 0.25f, 0.5f);
  eng::UiTweens::Color(img, {1, 0, 0, 1}, 0.5f);
  eng::UiTweens::Fade(group, 0.f, 0.5f);
  h.Step(0.25f);
  EXPECT_GT(panel.anchorMin.x, 0.5f);
  EXPECT_LT(panel.anchorMin.x, 1.5f);
  h.Step(0.5f);
  EXPECT_EQ(panel.anchorMin, glm::vec2(1.5f, 0.f));
  EXPECT_EQ(panel.anchorMax, glm::vec2(2.5f, 1.f));
  EXPECT_EQ(panel.sizeDelta, glm::vec2(300, 50));
  EXPECT_EQ(img.fillAmount, 0.25f);
  EXPECT_EQ(img.color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(group.alpha, 0.f);

  // Killing by the element's transform reaches the UI tweens too.
  eng::UiTweens::AnchorPos(panel, {500, 0}, 1.f);
  eng::UiTweens::Fade(img, 0.f, 1.f);
  h.Step(0.1f);
  EXPECT_EQ(eng::Tweens::Kill(panel.transform()), 2);
  const glm::vec2 at = panel.anchoredPosition;
  h.Step(0.2f);
  EXPECT_EQ(panel.anchoredPosition, at);

  eng::UiTweens::AnchorPos(panel, {500, 0}, 1.f);
  h.scene().Destroy(panel.gameObject());
  h.Step(0.2f);  // ends quietly with its target
}

}  // namespace
}  // namespace tt::test
