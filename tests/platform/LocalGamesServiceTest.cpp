// The local games service: sign-in by setting, best scores kept in the save folder, and a
// score file that is never read or written through a link or past its size cap, and moved
// aside when it is unusable.
#include "platform/LocalGamesService.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Settings.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

class LocalGamesServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::SaveDir::Set(h.saveDir()); }
  // Signs in and waits for the answer. The callback writes to locals of this function, so the
  // queue has to be drained before it returns.
  static bool SignIn() {
    bool result = false, answered = false;
    LocalGamesService::Authenticate([&](bool ok) { answered = true, result = ok; });
    EXPECT_FALSE(answered);  // answers later, on the main thread
    eng::MainThread::Drain();
    EXPECT_TRUE(answered);
    return result;
  }
  fs::path file() const { return h.saveDir() / LocalGamesService::kFileName; }
  static void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  static std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test::GameHarness h;
};

TEST_F(LocalGamesServiceTest, SignInFollowsTheSettingAndNeedsActivation) {
  // Activate has not run in this test, so the throw also needs the service's static state to start
  // afresh after tests that did activate it.
  EXPECT_THROW(LocalGamesService::Authenticate({}), std::logic_error);
  LocalGamesService::Activate();
  EXPECT_TRUE(SignIn());
  EXPECT_TRUE(LocalGamesService::IsAuthenticated());
  // The earlier sign-in does not outlast a refused one.
  eng::Settings::SetString(eng::Settings::kGamesServiceSignIn, eng::Settings::kSignInFail);
  EXPECT_FALSE(SignIn());
  EXPECT_FALSE(LocalGamesService::IsAuthenticated());
}

TEST_F(LocalGamesServiceTest, KeepsTheBestScoreOfASignedInPlayerOnDisk) {
  LocalGamesService::Activate();
  LocalGamesService::ReportScore("level_complete", 5);  // not signed in: dropped
  EXPECT_FALSE(fs::exists(file()));
  ASSERT_TRUE(SignIn());
  bool taken = false;
  LocalGamesService::ReportScore("level_complete", 7, [&](bool ok) { taken = ok; });
  eng::MainThread::Drain();
  EXPECT_TRUE(taken);
  // 4 is below the stored 7, so LoadScores still gives one entry of 7.
  LocalGamesService::ReportScore("level_complete", 4);  // lower: best stays
  LocalGamesService::ReportScore("other_board", 2);
  auto scores = LocalGamesService::LoadScores("level_complete");
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].value, 7);
  EXPECT_EQ(scores[0].playerName, LocalGamesService::kLocalPlayerName);
  EXPECT_EQ(LocalGamesService::LoadScores("other_board")[0].value, 2);
  EXPECT_TRUE(LocalGamesService::LoadScores("none").empty());

  // Neither id is a valid board name, so the report must leave no trace of it in the file.
  LocalGamesService::ReportScore("../../etc/passwd", 9);
  LocalGamesService::ReportScore("", 9);
  EXPECT_EQ(ReadAll(file()).find("passwd"), std::string::npos);
}

// Reads without activation or sign-in. The file lists 3 before 30, so the order checked comes from
// sorting, and the entry without a player or score is skipped without losing the others.
TEST_F(LocalGamesServiceTest, OtherPlayersInTheFileAreListedBestFirst) {
  WriteAll(file(), R"({"boards":{"lb":[{"player":"a","name":"Ann","score":3,"time":1},
                      {"player":"b","name":"Bo","score":30,"time":2},{"bad":true}]}})");
  const auto scores = LocalGamesService::LoadScores("lb");
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_EQ(scores[0].playerName, "Bo");
  EXPECT_EQ(scores[1].playerName, "Ann");
}

// Whatever unusable lies at the score file's name shows no scores, and the next score moves
// it aside untouched (a link's target is never read or written) before a fresh file starts.
TEST_F(LocalGamesServiceTest, UnusableFilesAreMovedAsideAndLinksAreNeverFollowed) {
  LocalGamesService::Activate();
  ASSERT_TRUE(SignIn());
  const fs::path outside = h.saveDir() / "outside.json";
  const std::string outsideText = R"({"boards":{"lb":[{"player":"x","name":"X","score":99,"time":1}]}})";
  // Its 65,491 characters have to stay under the size cap, or the file would be refused as too
  // large before its nesting was looked at.
  WriteAll(outside, outsideText);
  // 64 KB of nesting, 32,740 deep: printing it back would overflow the stack.
  const std::string deep = "{\"boards\":" + std::string(32740, '[') + std::string(32740, ']') + "}";
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* why;
  };
  const Case cases[] = {
      {"too big", [&] { WriteAll(file(), std::string(LocalGamesService::kMaxFileBytes + 1, ' ')); }, "file too large"},
      {"not json", [&] { WriteAll(file(), "{not json"); }, "parse error"},
      {"deep", [&] { WriteAll(file(), deep); }, "nested deeper"},
      {"an array", [&] { WriteAll(file(), "[1]"); }, "not a JSON object"},
      {"a link", [&] { fs::create_symlink(outside, file()); }, "not a regular file"},
      {"a folder", [&] { fs::create_directory(file()); }, "not a regular file"},
      {"a fifo", [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); }, "not a regular file"},
  };
  // Each case loads first, which shows nothing, and then reports a 5, which moves the planted
  // entry aside and starts a new file. The loads before and after must not add a second
  // moved-aside warning.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file and the moved-aside entries of the case before, so the count of one holds.
    // remove_all takes away a link itself, not its target.
    fs::remove_all(file());
    for (const auto& e : fs::directory_iterator(h.saveDir()))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos) fs::remove_all(e.path());
    c.plant();
    // Noted before the service acts and without following links, then compared with the type of
    // the moved entry: a link must still be a link, a fifo still a fifo.
    const auto planted = fs::symlink_status(file()).type();
    test::LogCapture log;
    EXPECT_TRUE(LocalGamesService::LoadScores("lb").empty());
    LocalGamesService::ReportScore("lb", 5);
    ASSERT_EQ(LocalGamesService::LoadScores("lb").size(), 1u);
    EXPECT_EQ(LocalGamesService::LoadScores("lb")[0].value, 5);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "moved aside"), 1u);
    EXPECT_GE(log.Count(eng::LogLevel::Warning, c.why), 1u);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(h.saveDir()))
      if (e.path().filename().string().rfind(std::string(LocalGamesService::kFileName) + ".corrupt-", 0) == 0) {
        ++aside;
        EXPECT_EQ(fs::symlink_status(e.path()).type(), planted);
      }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(ReadAll(outside), outsideText);
  }

  // A link planted at the temporary name is removed, not written through.
  fs::remove(file());
  const fs::path victim = h.saveDir() / "victim";
  WriteAll(victim, "keep");
  // The score is written under this name first, so a write that followed the link would overwrite
  // the victim.
  fs::create_symlink(victim, fs::path(file().string() + ".tmp"));
  LocalGamesService::ReportScore("lb", 6);
  EXPECT_EQ(ReadAll(victim), "keep");
  EXPECT_EQ(LocalGamesService::LoadScores("lb").at(0).value, 6);
}

// No fixture is needed, as the check looks at the text alone. 64 characters is the longest id
// taken; 65 is refused.
TEST(LocalGamesServiceIds, BoardIdsArePlainShortNames) {
  for (const std::string& id : std::vector<std::string>{"a", "z", "A", "Z", "0", "9", "level_complete", "lb-2.x", std::string(64, 'q')})
    EXPECT_TRUE(LocalGamesService::IsValidBoardId(id)) << id;
  // The single marks are the ASCII neighbours of the allowed ranges: the backquote and { around a
  // to z, @ and [ around A to Z, / just before 0; the colon in lb:1 comes right after 9. They
  // catch a range check that is off by one.
  for (const std::string& id : std::vector<std::string>{"", std::string(65, 'q'), "a b", "a/b", "a\\b", "lb:1", "\xc3\xa9", "a\"b", "`", "{", "@", "[", "/"})
    EXPECT_FALSE(LocalGamesService::IsValidBoardId(id)) << id;
}

TEST_F(LocalGamesServiceTest, ShowingTheBoardUsesTheInstalledScreen) {
  int shown = 0;
  LocalGamesService::ShowLeaderboardUI();  // nothing installed: counted, nothing opens
  LocalGamesService::SetLeaderboardPresenter([&] { ++shown; });
  LocalGamesService::ShowLeaderboardUI();
  EXPECT_EQ(shown, 1);
  // The count takes in the call made before a presenter was installed, so it is 2 while the
  // presenter ran once.
  EXPECT_EQ(LocalGamesService::leaderboardShows(), 2);
}

}  // namespace
}  // namespace tt
