// Recording and replaying whole runs as `trinket-tray` does them: a replay reaches for no
// remote values, names what differs (the screen, the profile's keys), and a failing monkey
// run's replay fails as the monkey did.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Replay.h"
#include "engine/core/StaticState.h"
#include "support/LoopbackServer.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

class ReplayRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::StaticState::ResetAll();
    std::random_device rd;
    dir = fs::temp_directory_path() / ("tt-replay-run-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    eng::StaticState::ResetAll();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Runs the game with `o`; its exit code, with what it printed on stdout and stderr.
  int Run(const Options& o, std::string* out = nullptr, std::string* err = nullptr) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = Game::Main(o);
    const std::string o1 = testing::internal::GetCapturedStdout(), e1 = testing::internal::GetCapturedStderr();
    if (out) *out = o1;
    if (err) *err = e1;
    eng::StaticState::ResetAll();
    return code;
  }
  int Replay(const fs::path& file, std::string* out, std::string* err = nullptr) {
    Options o;
    o.headless = true;
    o.replayFile = file.string();
    o.replayCheck = true;
    return Run(o, out, err);
  }
  static std::string Text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
  fs::path dir;
};

// A plain run on values from a server: the replay plays on the recorded answer, reaching for
// nothing, and when the replay differs it names the screen or the profile's keys.
TEST_F(ReplayRunTest, ReplaysOnTheRecordedRemoteValuesAndNamesWhatDiffers) {
  LoopbackServer server(LoopbackServer::Reply("200 OK", R"({"CoinToContinue":7})"));
  const fs::path file = dir / "run.replay";
  Options o;
  o.headless = true;
  o.frames = 600;  // past the loader, home and into the level
  o.playLevel = 1;
  o.seed = 7;
  o.remoteValuesFile = server.Url();
  o.recordFile = file.string();
  ASSERT_EQ(Run(o), 0);
  ASSERT_EQ(server.requests, 1);
  const std::string text = Text(file);
  EXPECT_NE(text.find(" remote ok \"{\\\"CoinToContinue\\\":7}\"\n"), std::string::npos);

  std::string out;
  EXPECT_EQ(Replay(file, &out), 0) << out;
  EXPECT_NE(out.find(", as recorded"), std::string::npos) << out;
  EXPECT_EQ(server.requests, 1) << "the replay fetched the remote values again";

  // The answer before the game asked for its fetch.
  const size_t remote = text.find(" remote ok ");
  std::string edited = text;
  const std::string answer = text.substr(remote, text.find('\n', remote) + 1 - remote);
  edited.erase(text.rfind('\n', remote) + 1, text.find('\n', remote) - text.rfind('\n', remote));
  edited.insert(edited.find("\nevents\n") + 8, "0" + answer);
  Write(dir / "early.replay", edited);
  EXPECT_EQ(Replay(dir / "early.replay", &out), 1);
  EXPECT_NE(out.find("; diverges at frame 0: the recording has a remote-values answer here, but the game asked for no fetch\n"),
            std::string::npos) << out;

  // A screen the replay does not show there, and a profile key it did not have at the start.
  const size_t home = text.find(" screen Home\n");
  ASSERT_NE(home, std::string::npos);
  const size_t frameAt = text.rfind('\n', home) + 1;
  const std::string frame = text.substr(frameAt, home - frameAt);
  edited = text;
  edited.replace(home, 13, " screen Shop\n");
  Write(dir / "screen.replay", edited);
  EXPECT_EQ(Replay(dir / "screen.replay", &out), 1);
  EXPECT_EQ(out, "replay: recorded with " + text.substr(text.find("version ") + 8, text.find('\n', text.find("version ")) - text.find("version ") - 8) +
                     "; diverges at frame " + frame + ": screen is Home, recorded Shop\n");

  // The recording's profile at its first check with a key the replay does not write (as a
  // changed rule would have it): the check's profile hash and its keys line say so.
  edited = text;
  const size_t keys = edited.find(" keys {");
  ASSERT_NE(keys, std::string::npos);
  edited.replace(keys + 7, 0, "\"Planted\":[0,\"5\"],");
  const size_t check = edited.find(" check ", keys), checkEnd = edited.find('\n', check);
  StateDigest recorded;
  std::istringstream words(edited.substr(check + 7 + 17, checkEnd - check - 7 - 17));
  for (std::string w; words >> w;) recorded.fields.emplace_back(w.substr(0, w.find('=')), w.substr(w.find('=') + 1));
  for (auto& [k, v] : recorded.fields)
    if (k == "profile") v = "0123456789abcdef";
  recorded.Seal();
  edited.replace(check + 7, checkEnd - check - 7, recorded.Format());
  Write(dir / "profile.replay", edited);
  EXPECT_EQ(Replay(dir / "profile.replay", &out), 1);
  EXPECT_NE(out.find(": profile key \"Planted\" is (none), recorded 5\n"), std::string::npos) << out;
}

// A monkey run that breaks a rule (the loader held by a consent form slower than the time
// the monkey allows) writes its replay; the replay breaks the same rule at the same event
// and frame, and says so in the same words.
TEST_F(ReplayRunTest, AFailingMonkeyRunsReplayFailsTheSameWay) {
  Write(dir / "settings.json", R"({"consent_required": true, "consent_form_delay": 30, "consent_timeout": 60})");

  Options o;
  o.headless = true;
  o.monkeyEvents = 300;
  o.seed = 3;
  o.settingsFile = (dir / "settings.json").string();
  o.recordFile = (dir / "monkey.replay").string();
  std::string err;
  ASSERT_EQ(Run(o, nullptr, &err), 1) << err;
  const size_t at = err.find("monkey: broken rule at event ");
  ASSERT_NE(at, std::string::npos) << err;
  const std::string rule = err.substr(at, err.find('\n', at) - at);

  std::string out;
  EXPECT_EQ(Replay(dir / "monkey.replay", &out, &err), 1);
  EXPECT_NE(out.find("; " + rule + "\n"), std::string::npos) << out << "\nthe monkey said: " << rule;
  EXPECT_NE(err.find("  state:\n"), std::string::npos) << err;
}

}  // namespace
}  // namespace tt
