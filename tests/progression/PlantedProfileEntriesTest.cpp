// Profile entries are outside input like any file: a journal entry nested far past the JSON
// bound is dropped, never crashed on, so the next start finds a usable profile; and text
// that is not UTF-8 is journalled rather than thrown on.
#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "progression/ProfileJournal.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt {
namespace {

using eng::Prefs;

std::string Deep(int depth, char open = '[', char close = ']') {
  return std::string(static_cast<size_t>(depth), open) + std::string(static_cast<size_t>(depth), close);
}

TEST(PlantedProfileEntries, AJournalEntryTooDeepOrNotAWriteIsDroppedAtStart) {
  test::GameHarness h;
  ASSERT_TRUE(Prefs::Open(h.saveDir()));
  struct Case {
    std::string entry;
    const char* logged;  // a line the recovery logs
  } cases[] = {
      {Deep(100000), "unreadable entry dropped (nested deeper than 64 levels)"},
      // A write beside an entry nested past the bound: nothing of it is replayed.
      {R"([{"k":"coin","i":5},{"x":)" + Deep(100000) + "}]", "unreadable entry dropped"},
      // Shallow, but not a write: skipped with a short excerpt, the write beside it lands.
      {R"([{"k":"hint","i":9},{"x":")" + std::string(5000, 'y') + R"("}])", "skipped an entry that is not a write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.substr(0, 40));
    test::LogCapture log;
    ASSERT_TRUE(Prefs::SetString(ProfileJournal::kKey, c.entry));
    EXPECT_TRUE(ProfileJournal::Recover());
    EXPECT_FALSE(Prefs::HasKey(ProfileJournal::kKey));
    size_t found = 0;
    for (const auto& l : log.lines)
      if (l.text.find(c.logged) != std::string::npos) {
        ++found;
        EXPECT_LT(l.text.size(), 400u) << "a log line holds the whole entry";
      }
    EXPECT_EQ(found, 1u);
  }
  EXPECT_EQ(Prefs::GetInt("coin", 0), 0);
  EXPECT_EQ(Prefs::GetInt("hint", 0), 9);
  Prefs::Close();
}

TEST(PlantedProfileEntries, TextThatIsNotUtf8IsJournalledNotThrownOn) {
  test::GameHarness h;
  ASSERT_TRUE(Prefs::Open(h.saveDir()));
  ProfileJournal::Change c;
  c.SetString("name", "caf\xe9").SetInt("level", 3);
  ASSERT_TRUE(ProfileJournal::Commit(c));
  EXPECT_EQ(Prefs::GetString("name").substr(0, 3), "caf");
  EXPECT_EQ(Prefs::GetInt("level"), 3);
  Prefs::Close();
}

}  // namespace
}  // namespace tt
