// The save folder's copy to lasting storage (the web's IndexedDB): copies never overlap and a
// change during one asks for exactly one more; every write to the profile store and every
// whole file written in the save folder asks for one.
#include "engine/core/SaveSync.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/SaveDir.h"
#include "engine/storage/Prefs.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using eng::Prefs;
using eng::SaveSync;

namespace {

// A copier that only counts: each test finishes copies by hand, as the page's storage does
// when its transaction ends.
class SaveSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SaveDir::Set(harness_.saveDir());
    SaveSync::SetCopier([this] {
      ++starts;
      if (onStart) onStart();
    });
  }
  const fs::path& dir() const { return harness_.saveDir(); }

  int starts = 0;
  std::function<void()> onStart;

 private:
  tt::test::GameHarness harness_;
};

TEST_F(SaveSyncTest, ChangesDuringACopyAskForExactlyOneMore) {
  SaveSync::Changed();
  EXPECT_EQ(starts, 1);
  for (int i = 0; i < 5; ++i) SaveSync::Changed();
  EXPECT_EQ(starts, 1) << "never two copies at once";
  EXPECT_TRUE(SaveSync::pending());
  SaveSync::Finished(true);
  EXPECT_EQ(starts, 2) << "the changes made during the copy get one more";
  EXPECT_FALSE(SaveSync::pending());
  SaveSync::Finished(true);
  EXPECT_EQ(starts, 2) << "nothing changed during the second copy";
  EXPECT_EQ(SaveSync::copying(), 0);
  SaveSync::Changed();
  EXPECT_EQ(starts, 3) << "idle again: a change starts a copy at once";
  SaveSync::Finished(true);
  SaveSync::Finished(true);  // a stray end (a page that reports twice) owes nothing
  SaveSync::Changed();
  SaveSync::Changed();
  EXPECT_EQ(starts, 4) << "still one copy at a time";
}

TEST_F(SaveSyncTest, ACopyThatEndsInsideItsStartLeavesNothingOwed) {
  // Nothing to copy: the page reports the end from inside the start.
  onStart = [] { SaveSync::Finished(true); };
  SaveSync::Changed();
  SaveSync::Changed();
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(SaveSync::copying(), 0);
  EXPECT_FALSE(SaveSync::pending());
  // A change arriving inside the start (a write the copy's own code made) is owed one more.
  int nested = 0;
  onStart = [&] {
    if (nested++ == 0) SaveSync::Changed();
    SaveSync::Finished(true);
  };
  SaveSync::Changed();
  EXPECT_EQ(starts, 4);
  EXPECT_FALSE(SaveSync::pending());
}

TEST_F(SaveSyncTest, CopyNowStartsAlongsideARunningCopyAndTakesItsOwedChange) {
  SaveSync::Changed();
  SaveSync::Changed();  // owed
  SaveSync::CopyNow();  // the page is hidden: at once, holding every change so far
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(SaveSync::copying(), 2);
  EXPECT_FALSE(SaveSync::pending());
  SaveSync::Changed();  // after the hidden page's copy began
  SaveSync::Finished(true);
  EXPECT_EQ(starts, 2) << "still one running";
  SaveSync::Finished(true);
  EXPECT_EQ(starts, 3) << "the change made meanwhile, once both ended";
}

TEST_F(SaveSyncTest, AFailedCopyWarnsOnceAndTheNextChangeTriesAgain) {
  tt::test::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    SaveSync::Changed();
    SaveSync::Finished(false);
  }
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "save folder"), 1u);
  SaveSync::Changed();
  SaveSync::Finished(true);
  SaveSync::Changed();
  SaveSync::Finished(false);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "save folder"), 2u) << "a new failing spell warns again";
}

TEST_F(SaveSyncTest, NoCopierNoCopies) {
  SaveSync::SetCopier(nullptr);
  SaveSync::Changed();
  SaveSync::CopyNow();
  EXPECT_EQ(SaveSync::copying(), 0);
  EXPECT_EQ(SaveSync::started(), 0);
}

// Every kind of write to the profile store asks for a copy once it is in the store; a write
// that did not land asks for none.
TEST_F(SaveSyncTest, EveryStoreWriteAsksForACopy) {
  onStart = [] { SaveSync::Finished(true); };
  ASSERT_TRUE(Prefs::Open(dir()));
  EXPECT_EQ(starts, 1) << "opening creates the store";
  const std::vector<std::pair<std::string, int>> batch{{"a", 1}, {"b", 2}};
  const std::vector<std::pair<const char*, std::function<void()>>> writes{
      {"SetInt", [] { Prefs::SetInt("coins", 5); }},
      {"SetFloat", [] { Prefs::SetFloat("volume", 0.5f); }},
      {"SetString", [] { Prefs::SetString("gameData", "{}"); }},
      {"SetInts", [&] { Prefs::SetInts(batch); }},
      {"DeleteKey", [] { Prefs::DeleteKey("coins"); }},
      {"DeleteAll", [] { Prefs::DeleteAll(); }},
  };
  for (const auto& [name, write] : writes) {
    const int before = starts;
    write();
    EXPECT_EQ(starts, before + 1) << name;
  }
  Prefs::Close();
  const int before = starts;
  Prefs::SetInt("coins", 6);  // dropped: no store
  EXPECT_EQ(starts, before);
}

TEST_F(SaveSyncTest, WholeFilesAskForACopyOnlyInTheSaveFolder) {
  onStart = [] { SaveSync::Finished(true); };
  ASSERT_TRUE(eng::AtomicFile::Write(dir() / "record", "bytes"));
  EXPECT_EQ(starts, 1);
  ASSERT_FALSE(eng::AtomicFile::MoveAside(dir() / "record").empty());
  EXPECT_EQ(starts, 2);
  const fs::path outside = dir().parent_path() / (dir().filename().string() + "-outside");
  fs::create_directories(outside);
  ASSERT_TRUE(eng::AtomicFile::Write(outside / "shot.png", "png"));
  EXPECT_EQ(starts, 2) << "a file beside the save folder (same name start) is not in it";
  fs::remove_all(outside);
  EXPECT_FALSE(eng::AtomicFile::Write(dir() / "missing-folder" / "x", "bytes"));
  EXPECT_EQ(starts, 2) << "a write that failed";
}

}  // namespace
