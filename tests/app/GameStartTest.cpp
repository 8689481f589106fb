// The game's start as `trinket-tray` runs it: remote values reach the levels, headless runs
// keep off the player's profile, and a start without a display or assets stops at once.
#include "app/Game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "app/Sandbox.h"
#include "engine/core/SaveDir.h"
#include "engine/core/StaticState.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "platform/RemoteConfigService.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's lifetime (unset when value is null).
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class GameStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::StaticState::ResetAll();
    std::random_device rd;
    dir = fs::temp_directory_path() / ("tt-start-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    eng::StaticState::ResetAll();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // A profile already at `levelIndex`.
  void ProfileAt(const fs::path& save, int levelIndex) {
    fs::create_directories(save);
    ASSERT_TRUE(eng::Prefs::Open(save));
    eng::Prefs::SetInt(GameData::KEY_LEVEL, levelIndex);
    eng::Prefs::Close();
  }
  // Level index 4 on the real board, headless, for a few frames on `save`; returns the
  // sandbox summary (the triples it spawned).
  std::string Play(const fs::path& save, const std::string& remoteValues = "") {
    Options o;
    o.headless = true;
    o.sandboxLevel = 4;
    o.frames = 240;  // past the spawn
    o.seed = 7;
    o.saveDir = save.string();
    o.remoteValuesFile = remoteValues;
    EXPECT_EQ(Game::Main(o), 0);
    const std::string summary = Sandbox::LastSummary();
    eng::StaticState::ResetAll();
    return summary;
  }
  fs::path dir;
};

TEST_F(GameStartTest, ARemoteValuesFileChangesWhatSpawnsAndIsCached) {
  const fs::path values = dir / "values.json";
  std::ofstream(values) << R"({"CustomLevel":{"level":{"count":[2],"time":[300]}}})";
  ProfileAt(dir / "a", 4);
  ProfileAt(dir / "b", 4);
  const std::string plain = Play(dir / "a");
  const std::string remote = Play(dir / "b", values.string());
  EXPECT_NE(plain.find("level 4 (Lv. 5)"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("triples spawned 2,"), std::string::npos) << plain;
  EXPECT_NE(remote.find("level 4 (Lv. 5), triples spawned 2,"), std::string::npos) << remote;
  EXPECT_TRUE(fs::is_regular_file(dir / "b" / RemoteConfigService::kCacheFileName));

  // A missing file is told about in one line, and the run goes on.
  testing::internal::CaptureStderr();
  Play(dir / "a", (dir / "absent.json").string());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("remote values file \"" + (dir / "absent.json").string() + "\" does not exist"), std::string::npos)
      << err;
}

TEST_F(GameStartTest, HeadlessWithoutSaveDirPlaysOnATemporaryProfile) {
  const fs::path home = dir / "home";
  EnvVar xdg("XDG_DATA_HOME", home.c_str());
  Options o;
  o.headless = true;
  o.frames = 5;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Game::Main(o), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  const fs::path used = eng::SaveDir::Current();
  EXPECT_NE(err.find("playing on a fresh temporary profile"), std::string::npos) << err;
  EXPECT_FALSE(used.empty());
  EXPECT_FALSE(fs::exists(used)) << "removed at exit";
  EXPECT_FALSE(fs::exists(home)) << "the player's own profile is never touched";
}

// Without --verbose a start that works says nothing: from the loader through the services'
// start-up (no remote values source is no fault) to the home screen.
TEST_F(GameStartTest, AStartThatWorksPrintsNothing) {
  Options o;
  o.headless = true;
  o.frames = 420;  // the loader's wait, then home
  o.saveDir = (dir / "quiet").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Game::Main(o), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(GameStartTest, NoDisplayOrNoAssetsStopsWithOneLine) {
  struct Case {
    bool headless;
    const char* display;
    const char* assets;  // null: the built assets
    const char* error;
  } cases[] = {
      {false, nullptr, nullptr, "no display"},
      {true, nullptr, "missing-assets", "game assets not found in"},
  };
  for (const Case& c : cases) {
    EnvVar display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
    const std::string missing = (dir / "missing-assets").string();
    EnvVar assets("TT_ASSETS", c.assets ? missing.c_str() : std::getenv("TT_ASSETS"));
    eng::StaticState::ResetAll();
    Options o;
    o.headless = c.headless;
    o.frames = 1;
    o.saveDir = (dir / "save").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Game::Main(o), 1) << c.error;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
}  // namespace tt
