#include "app/TrayDemo.h"

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "board/BoxManager.h"
#include "board/DragableObject.h"
#include "engine/storage/Prefs.h"
#include "support/GameHarness.h"

namespace tt {
namespace {

// The scripted walk-through on the real board and catalogue: one merge, then a full tray.
TEST(TrayDemo, ScriptGroupsMergesAndFillsTheTray) {
  test::GameHarness h;
  eng::Prefs::Open(h.saveDir());
  Options options;
  options.headless = true;
  options.frames = 0;  // keep running after the script
  TrayDemo::Build(h.scene(), options);
  h.Step(TrayDemo::kSettleSeconds + 5 * TrayDemo::kTapGap + 0.5f);
  auto* demo = h.scene().FindObjectOfType<TrayDemo>();
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(demo->matches(), 1);
  EXPECT_FALSE(demo->trayFull());
  h.Step(6 * TrayDemo::kTapGap);
  EXPECT_TRUE(demo->trayFull());
  std::vector<int> kinds;
  for (auto* o : BoxManager::I()->Blocks()) kinds.push_back(o->Index());
  EXPECT_EQ(kinds, (std::vector<int>{1, 1, 2, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace tt
