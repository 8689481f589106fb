// The layout file tells a player outside the process where to press: a press at a listed
// button's centre or at a listed toy's point does what pressing that button or toy does, a
// button under a popup is not listed, and the file is replaced only when the layout changed.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/GameSceneFixture.h"
#include "app/LayoutFile.h"

namespace tt::test {
namespace {

class LayoutFileTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    file = h->saveDir() / "layout.json";
    h->scene().CreateGameObject("LayoutFile").AddComponent<LayoutFile>(file);
  }
  nlohmann::json Read() {
    h->StepFrames(LayoutFile::kEveryFrames);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
  }
  static const nlohmann::json* Button(const nlohmann::json& layout, const std::string& name) {
    for (const auto& b : layout["buttons"])
      if (b["name"] == name) return &b;
    return nullptr;
  }
  void Tap(glm::vec2 at) {
    eng::Input::FeedPointerDown(at);
    h->StepFrames(2);
    eng::Input::FeedPointerUp(at);
    h->StepFrames(2);
  }
  std::filesystem::path file;
};

TEST_F(LayoutFileTest, ButtonsAreWherePressesReachThemAndCoveredOnesAreLeftOut) {
  SettleScreens();
  nlohmann::json layout = Read();
  EXPECT_EQ(layout["screen"], ScreenNames::Home);
  EXPECT_EQ(layout["window"], nlohmann::json({1080, 1920}));
  const nlohmann::json* play = Button(layout, "Home/Panel/Play");
  ASSERT_NE(play, nullptr);
  const auto& r = (*play)["rect"];
  EXPECT_GT(r[2].get<int>(), 100);
  Tap({r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2});
  SettleScreens();
  ASSERT_EQ(Top(), ScreenNames::BoosterSelect);
  h->Step(1.f);
  layout = Read();
  EXPECT_EQ(layout["popups"], nlohmann::json::array({ScreenNames::BoosterSelect}));
  EXPECT_EQ(Button(layout, "Home/Panel/Play"), nullptr);  // under the popup
  EXPECT_NE(Button(layout, std::string(ScreenNames::BoosterSelect) + "/Panel/Play"), nullptr);
}

TEST_F(LayoutFileTest, AToyTappedAtItsPointGoesToTheTray) {
  PlayLevel(2);
  const nlohmann::json layout = Read();
  ASSERT_FALSE(layout["toys"].empty());
  EXPECT_TRUE(layout["tray"].empty());
  const nlohmann::json* top = nullptr;
  for (const auto& t : layout["toys"])
    if (t["exposed"] == true && !top) top = &t;
  ASSERT_NE(top, nullptr);
  Tap({(*top)["at"][0].get<float>(), (*top)["at"][1].get<float>()});
  h->Step(0.5f);
  const nlohmann::json after = Read();
  EXPECT_EQ(after["tray"], nlohmann::json::array({(*top)["kind"]}));
  EXPECT_EQ(after["toys"].size() + 1, layout["toys"].size());
}

TEST_F(LayoutFileTest, TheFileIsReplacedOnlyWhenTheLayoutChanged) {
  SettleScreens();
  Read();
  std::filesystem::remove(file);
  h->StepFrames(3 * LayoutFile::kEveryFrames);
  EXPECT_FALSE(std::filesystem::exists(file));  // nothing changed: nothing written
  ASSERT_TRUE(Press("Home/Panel/Play"));
  SettleScreens();
  h->StepFrames(LayoutFile::kEveryFrames);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

}  // namespace
}  // namespace tt::test
