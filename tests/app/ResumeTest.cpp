// A level survives the game being killed: a child process plays into a level, goes to the
// background (which saves the snapshot) and is killed with SIGKILL; a new scene on the same
// profile resumes the very same level from home's play. Quitting mid-level (the window's close
// button, SIGTERM, SIGINT) goes through the background the same way.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/GameSceneFixture.h"
#include "engine/render/Camera.h"
#include "levels/LevelHelper.h"

namespace tt::test {
namespace {

struct LevelState {
  int level = -1;
  float remain = 0.f, max = 0.f;
  int stars = 0;
  std::vector<int> boardKinds, trayKinds;
};

LevelState Read(GameScene::Parts& p) {
  LevelState s;
  s.level = p.game->CurrentLevelIndex();
  s.remain = p.clock->RemainTime();
  s.max = p.clock->MAXTime();
  s.stars = p.inLevel->StarCount;
  for (auto* o : p.board.board->DragableObjects()) s.boardKinds.push_back(o->Index());
  for (auto* o : p.board.box->Blocks()) s.trayKinds.push_back(o->Index());
  return s;
}

void Write(const LevelState& s, const std::filesystem::path& file) {
  std::ofstream out(file.string() + ".tmp");
  out << s.level << ' ' << s.remain << ' ' << s.max << ' ' << s.stars << ' ' << s.boardKinds.size();
  for (int k : s.boardKinds) out << ' ' << k;
  out << ' ' << s.trayKinds.size();
  for (int k : s.trayKinds) out << ' ' << k;
  out.close();
  std::filesystem::rename(file.string() + ".tmp", file);
}

LevelState Load(const std::filesystem::path& file) {
  LevelState s;
  std::ifstream in(file);
  size_t n = 0;
  in >> s.level >> s.remain >> s.max >> s.stars >> n;
  s.boardKinds.resize(n);
  for (int& k : s.boardKinds) in >> k;
  in >> n;
  s.trayKinds.resize(n);
  for (int& k : s.trayKinds) in >> k;
  return s;
}

class Resume : public GameSceneFixture {
 protected:
  void SetUp() override {}  // each process opens the shared profile itself
  void TearDown() override {
    GameSceneFixture::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Taps board objects through the real pointer path until two kinds wait in the tray.
  void TapSome() {
    eng::Camera* cam = gm().CameraMain();
    for (int taps = 0; taps < 12 && tray().Blocks().size() < 2; ++taps) {
      DragableObject* target = nullptr;
      for (DragableObject* o : board().DragableObjects())
        if (std::none_of(tray().Blocks().begin(), tray().Blocks().end(), [&](auto* t) { return t->Index() == o->Index(); })) {
          target = o;
          break;
        }
      if (!target) break;
      const glm::vec3 s = cam->WorldToScreenPoint(target->transform().position());
      eng::Input::FeedPointerDown({s.x, s.y});
      h->StepFrames(2);
      eng::Input::FeedPointerUp({s.x, s.y});
      h->Step(0.5f);
    }
  }
  // Opens the profile again, as the next start would, and plays on from home.
  LevelState ResumeFromHome() {
    Open(dir);
    EXPECT_TRUE(GameData::HasSaveGame());
    SettleScreens();
    EXPECT_TRUE(Press(std::string(ScreenNames::Home) + "/Panel/Play"));
    SettleScreens();
    EXPECT_EQ(sm().CurrentStateName(), ScreenNames::Game);
    EXPECT_TRUE(Top().empty());  // no booster selection for a resumed level
    return Read(parts);
  }
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tt-resume-" + std::to_string(getpid()));
};

// The frame host of a window in real time; its close button is a file the test creates.
struct ClosableHost : eng::FrameHost {
  std::filesystem::path closeFile;
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  void Present() override {}
  bool QuitRequested() override { return std::filesystem::exists(closeFile); }
};

TEST_F(Resume, AKilledLevelResumesWithItsClockStarsBoardAndTray) {
  std::filesystem::create_directories(dir);
  const auto stateFile = dir / "child-state";
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child: into level index 7, a few taps, a few seconds, then to the background.
    Open(dir);
    PlayLevel(7);
    TapSome();
    h->Step(3.f);
    h->app().SetBackground(true);
    h->StepFrames(1);
    Write(Read(parts), stateFile);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));  // until killed
  }
  for (int i = 0; i < 1200 && !std::filesystem::exists(stateFile); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const bool ready = std::filesystem::exists(stateFile);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(ready);
  EXPECT_TRUE(WIFSIGNALED(status));
  const LevelState before = Load(stateFile);
  ASSERT_EQ(before.level, 7);
  ASSERT_FALSE(before.trayKinds.empty());

  // A new process's worth of state: a fresh scene on the same profile.
  Open(dir);
  ASSERT_TRUE(GameData::HasSaveGame());
  SettleScreens();
  ASSERT_TRUE(Press(std::string(ScreenNames::Home) + "/Panel/Play"));
  SettleScreens();
  EXPECT_EQ(sm().CurrentStateName(), ScreenNames::Game);
  EXPECT_TRUE(Top().empty());  // no booster selection for a resumed level
  const LevelState after = Read(parts);
  EXPECT_EQ(after.level, 7);
  EXPECT_NEAR(after.remain, before.remain, 0.02f);
  EXPECT_FLOAT_EQ(after.max, before.max);
  EXPECT_EQ(after.stars, before.stars);
  EXPECT_EQ(after.boardKinds, before.boardKinds);
  EXPECT_EQ(after.trayKinds, before.trayKinds);
  EXPECT_FALSE(gm().DisableTouch());
  h->Step(2.f);
  EXPECT_LT(clock().RemainTime(), after.remain);  // and the clock runs on
}

TEST_F(Resume, QuittingMidLevelSavesItAndTheNextStartResumesIt) {
  for (const int how : {0, SIGTERM, SIGINT}) {  // 0: the window's close button
    std::filesystem::create_directories(dir);
    const auto stateFile = dir / "child-state";
    ClosableHost host;
    host.closeFile = dir / "close";
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child plays into level index 7 and runs as the game does until told to quit; the
      // process ends with Run (code 4 if it returned with the level unsaved).
      Open(dir);
      PlayLevel(7);
      TapSome();
      h->Step(1.f);
      eng::App::InstallQuitSignals();
      Write(Read(parts), stateFile);
      h->app().Run(host);
      std::fflush(nullptr);
      _exit(h->app().inBackground() && GameData::HasSaveGame() ? 0 : 4);
    }
    for (int i = 0; i < 1200 && !std::filesystem::exists(stateFile); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool ready = std::filesystem::exists(stateFile);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (how == 0)
      std::ofstream(host.closeFile).put('x');
    else
      kill(child, how);
    int status = 0;
    for (int i = 0; i < 600 && waitpid(child, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (waitpid(child, &status, WNOHANG) == 0) {  // still running: fail, do not hang
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ready) << how;
    ASSERT_TRUE(WIFEXITED(status)) << how << ": the quit did not end the run";
    EXPECT_EQ(WEXITSTATUS(status), 0) << how;
    const LevelState before = Load(stateFile);
    ASSERT_EQ(before.level, 7);
    std::filesystem::remove(host.closeFile);

    const LevelState after = ResumeFromHome();
    EXPECT_EQ(after.level, 7) << how;
    EXPECT_EQ(after.trayKinds, before.trayKinds) << how;
    EXPECT_EQ(after.boardKinds, before.boardKinds) << how;
    EXPECT_LE(after.remain, before.remain) << how;          // the clock ran on until the quit,
    EXPECT_GT(after.remain, before.remain - 20.f) << how;  // and no further
    EXPECT_EQ(after.stars, before.stars) << how;
    TearDown();  // the next case starts on a fresh profile
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    h = std::make_unique<GameHarness>();
  }
}

}  // namespace
}  // namespace tt::test
