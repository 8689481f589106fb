// A journal change that moves coins and boosters, killed just before each of its writes:
// after the next start's recovery the change is there whole or not at all, and the ledger
// still accounts for every balance.
#include "progression/ProfileJournal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "persistence/ProfileLedger.h"
#include "support/GameHarness.h"

namespace tt {
namespace {

using eng::Prefs;

TEST(ProfileJournalTest, KilledAtAnyWriteTheChangeLandsWholeOrNotAtAllWithItsLedger) {
  test::GameHarness h;
  for (int killAt = 1; killAt <= 12; ++killAt) {
    SCOPED_TRACE(killAt);
    ASSERT_TRUE(Prefs::Open(h.saveDir()));
    Prefs::DeleteAll();
    GameData::IncreaseGem(100, "");
    Prefs::Close();  // a connection must not cross fork()
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (!Prefs::Open(h.saveDir())) _exit(3);
      Prefs::SetBeforeWrite([killAt, n = 0]() mutable {
        if (++n == killAt) raise(SIGKILL);
      });
      ProfileJournal::Change c;
      c.SetInt(GameData::KEY_DIAMOND, GameData::GetGem() - 40).SetInt(GameData::KEY_HINT, GameData::GetHint() + 2);
      _exit(ProfileJournal::Commit(c) ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const bool killed = WIFSIGNALED(status);
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;
    ASSERT_TRUE(Prefs::Open(h.saveDir()));
    ProfileJournal::Recover();
    const bool applied = GameData::GetGem() == 60;
    EXPECT_TRUE(applied || GameData::GetGem() == 100) << GameData::GetGem();
    EXPECT_EQ(GameData::GetHint(), applied ? 7 : 5);
    EXPECT_EQ(ProfileLedger::Opening(GameData::KEY_DIAMOND), 0);
    EXPECT_EQ(ProfileLedger::Opening(GameData::KEY_HINT), 5);
    EXPECT_EQ(ProfileLedger::Lost(GameData::KEY_DIAMOND), applied ? 40 : 0);
    EXPECT_FALSE(Prefs::HasKey(ProfileJournal::kKey));
    Prefs::Close();
    if (!killed) break;  // the change ran out of writes before the kill
  }
}

}  // namespace
}  // namespace tt
