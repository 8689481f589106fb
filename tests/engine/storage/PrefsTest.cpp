#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using eng::LogLevel;
using eng::Prefs;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Prefs::Open(dir())); }
  void TearDown() override { Prefs::Close(); }
  const fs::path& dir() const { return harness_.saveDir(); }
  fs::path dbFile() const { return dir() / Prefs::kFileName; }

  std::vector<fs::path> CorruptFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir())) {
      const std::string name = e.path().filename().string();
      if (name.rfind(std::string(Prefs::kFileName) + ".corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        out.push_back(e.path());
    }
    return out;
  }

 private:
  tt::test::GameHarness harness_;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST_F(PrefsTest, ValuesRoundTripExactlyPerType) {
  const int ints[] = {0, -7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  const float floats[] = {0.1f, -3.5e-41f /* denormal */, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity()};
  const std::string strings[] = {"", "plain", std::string("nul\0inside", 10), "\xc3\xbc\xe2\x82\xac", "{\"json\":[1,2]}"};
  for (int v : ints) {
    ASSERT_TRUE(Prefs::SetInt("i", v));
    EXPECT_EQ(Prefs::GetInt("i", 42), v);
  }
  for (float v : floats) {
    ASSERT_TRUE(Prefs::SetFloat("f", v));
    EXPECT_EQ(Prefs::GetFloat("f", 42.f), v);
  }
  ASSERT_TRUE(Prefs::SetFloat("nan", std::nanf("")));
  EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", 1.f)));
  for (const std::string& v : strings) {
    ASSERT_TRUE(Prefs::SetString("s", v));
    EXPECT_EQ(Prefs::GetString("s", "default"), v);
  }
  // Keys are exact, case-sensitive bytes.
  ASSERT_TRUE(Prefs::SetInt(std::string("k\0x", 3), 1));
  ASSERT_TRUE(Prefs::SetInt("Level", 2));
  EXPECT_EQ(Prefs::GetInt(std::string("k\0x", 3)), 1);
  EXPECT_EQ(Prefs::GetInt("k"), 0);
  EXPECT_EQ(Prefs::GetInt("level", -1), -1);
}

TEST_F(PrefsTest, MissingKeyAndOtherTypeReadAsTheDefault) {
  EXPECT_EQ(Prefs::GetInt("none", 5), 5);
  EXPECT_EQ(Prefs::GetFloat("none", 2.5f), 2.5f);
  EXPECT_EQ(Prefs::GetString("none", "d"), "d");
  EXPECT_FALSE(Prefs::HasKey("none"));

  Prefs::SetInt("n", 3);
  Prefs::SetFloat("x", 1.5f);
  Prefs::SetString("t", "12");
  EXPECT_EQ(Prefs::GetFloat("n", -1.f), -1.f);
  EXPECT_EQ(Prefs::GetString("n", "d"), "d");
  EXPECT_EQ(Prefs::GetInt("x", -1), -1);
  EXPECT_EQ(Prefs::GetInt("t", -1), -1);  // no parsing of text as a number

  // A write of another type replaces the value and its type.
  Prefs::SetString("n", "now text");
  EXPECT_EQ(Prefs::GetInt("n", -1), -1);
  EXPECT_EQ(Prefs::GetString("n"), "now text");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
  Prefs::SetInt("a", 1);
  Prefs::SetFloat("b", 2.f);
  Prefs::SetString("c", "3");
  Prefs::DeleteKey("b");
  Prefs::DeleteKey("never");
  EXPECT_TRUE(Prefs::HasKey("a"));
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_EQ(Prefs::GetFloat("b", 9.f), 9.f);
  Prefs::DeleteAll();
  for (const char* k : {"a", "b", "c"}) EXPECT_FALSE(Prefs::HasKey(k)) << k;
  EXPECT_TRUE(Prefs::SetInt("a", 4));  // the store stays usable
  EXPECT_EQ(Prefs::GetInt("a"), 4);
}

// Integer reads are answered from memory once read (a value the game reads every frame):
// every way of writing a key, and reopening, must show through at the next read.
TEST_F(PrefsTest, IntReadsFollowEveryWrite) {
  const std::pair<std::string, int> batch[] = {{"k", 21}, {"other", 1}};
  struct Case {
    const char* what;
    std::function<void()> write;
    int expected;  // with default -1
  };
  const Case cases[] = {
      {"set int", [] { Prefs::SetInt("k", 7); }, 7},
      {"set int again", [] { Prefs::SetInt("k", 8); }, 8},
      {"set float", [] { Prefs::SetFloat("k", 2.f); }, -1},
      {"set int after float", [] { Prefs::SetInt("k", 9); }, 9},
      {"set string", [] { Prefs::SetString("k", "9"); }, -1},
      {"set ints", [&] { Prefs::SetInts(batch); }, 21},
      {"delete key", [] { Prefs::DeleteKey("k"); }, -1},
      {"set int on a read miss", [] { Prefs::SetInt("k", 3); }, 3},
      {"delete all", [] { Prefs::DeleteAll(); }, -1},
  };
  EXPECT_EQ(Prefs::GetInt("k", -1), -1);
  for (const Case& c : cases) {
    c.write();
    EXPECT_EQ(Prefs::GetInt("k", -1), c.expected) << c.what;
    EXPECT_EQ(Prefs::GetInt("k", -1), c.expected) << c.what << ", read twice";
  }
  // Another store opened in its place answers for itself.
  Prefs::SetInt("k", 5);
  EXPECT_EQ(Prefs::GetInt("k"), 5);
  const fs::path other = dir() / "other";
  fs::create_directories(other);
  ASSERT_TRUE(Prefs::Open(other));
  EXPECT_EQ(Prefs::GetInt("k", -1), -1);
  Prefs::SetInt("k", 6);
  ASSERT_TRUE(Prefs::Open(dir()));
  EXPECT_EQ(Prefs::GetInt("k", -1), 5);
  Prefs::Close();
  EXPECT_EQ(Prefs::GetInt("k", -1), -1) << "closed: nothing to read";
}

TEST_F(PrefsTest, ValuesSurviveReopenAndClosedStoreDropsWritesWithOneWarning) {
  Prefs::SetInt("level", 12);
  Prefs::SetFloat("vol", 0.25f);
  Prefs::SetString("gameData", "{\"blocks\":[]}");
  Prefs::DeleteKey("level");
  Prefs::SetInt("level", 13);
  Prefs::Close();
  EXPECT_FALSE(Prefs::isOpen());
  {
    tt::test::LogCapture log;
    EXPECT_EQ(Prefs::GetInt("level", -1), -1);
    EXPECT_FALSE(Prefs::SetInt("level", 99));
    EXPECT_FALSE(Prefs::SetString("other", "x"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "not open"), 1u);
  }
  ASSERT_TRUE(Prefs::Open(dir()));
  EXPECT_EQ(Prefs::file(), dbFile());
  EXPECT_EQ(Prefs::GetInt("level"), 13);
  EXPECT_EQ(Prefs::GetFloat("vol"), 0.25f);
  EXPECT_EQ(Prefs::GetString("gameData"), "{\"blocks\":[]}");
  EXPECT_FALSE(Prefs::HasKey("other"));
}

TEST_F(PrefsTest, StaticStateResetClosesTheStore) {
  Prefs::SetInt("a", 1);
  eng::StaticState::ResetAll();
  EXPECT_FALSE(Prefs::isOpen());
  EXPECT_TRUE(Prefs::file().empty());
}

TEST_F(PrefsTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
  // A real store with enough rows to span many pages, so truncation cuts into the tree.
  for (int i = 0; i < 400; ++i) Prefs::SetString(eng::Concat("key", i), std::string(200, 'v'));
  Prefs::Close();
  const std::string realDb = ReadAll(dbFile());
  ASSERT_GT(realDb.size(), 40000u);

  std::string otherSchema;  // a valid SQLite file that is not a preferences store
  {
    const fs::path p = dir() / "other.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE prefs(a); INSERT INTO prefs VALUES(1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    otherSchema = ReadAll(p);
  }
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"garbage", std::string(5000, '\x5a')},
      {"garbage again (second file in the same second)", "not a database at all, just text\n"},
      {"truncated to half", realDb.substr(0, realDb.size() / 2)},
      {"truncated inside the header", realDb.substr(0, 60)},
      {"header kept, pages zeroed", realDb.substr(0, 4096) + std::string(realDb.size() - 4096, '\0')},
      {"other schema", otherSchema},
  };
  size_t moved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dbFile().string() + "-wal");
    fs::remove(dbFile().string() + "-shm");
    WriteAll(dbFile(), c.bytes);
    tt::test::LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir()));
    EXPECT_EQ(log.Count(LogLevel::Warning, Prefs::kCorruptWarning), 1u);
    EXPECT_FALSE(Prefs::HasKey("key1"));
    EXPECT_TRUE(Prefs::SetInt("fresh", 1));
    EXPECT_EQ(Prefs::GetInt("fresh"), 1);
    Prefs::Close();

    // The old bytes are kept aside, untouched, under a new name each time.
    const auto aside = CorruptFiles();
    ASSERT_EQ(aside.size(), ++moved);
    bool found = false;
    for (const auto& p : aside) found = found || ReadAll(p) == c.bytes;
    EXPECT_TRUE(found);
  }
}

TEST_F(PrefsTest, DirectoryThatCannotHoldAStoreFailsToOpen) {
  Prefs::Close();
  const fs::path notADir = dir() / "plain-file";
  WriteAll(notADir, "x");
  tt::test::LogCapture log;
  EXPECT_FALSE(Prefs::Open(notADir));
  EXPECT_FALSE(Prefs::isOpen());
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot be opened"), 1u);
  EXPECT_EQ(Prefs::GetInt("a", 3), 3);
}

// A sound store that cannot be opened for writing keeps the player's progress: played on a
// copy in memory, with one warning, and never replaced by a fresh profile. SQLite opens some
// of these read-only without a word (a folder at "-shm"; a read-only file, or side files of
// another user, for a player who is not their owner), so every write would fail unseen; a
// FIFO at a side file's name would block the plain open for ever.
TEST_F(PrefsTest, StoreThatCannotBeOpenedForWritingIsPlayedReadOnly) {
  ASSERT_TRUE(Prefs::SetInt("level", 7));
  ASSERT_TRUE(Prefs::SetString("gameData", "{}"));
  Prefs::Close();
  const std::string db = dbFile().string();
  struct Case {
    const char* name;
    std::function<void()> plant, lift;
    bool asAnotherUser = false;
  };
  const Case cases[] = {
      {"a folder at -wal", [&] { fs::create_directory(db + "-wal"); }, [&] { fs::remove(db + "-wal"); }},
      {"a folder at -shm", [&] { fs::create_directory(db + "-shm"); }, [&] { fs::remove(db + "-shm"); }},
      {"a FIFO at -wal", [&] { ASSERT_EQ(::mkfifo((db + "-wal").c_str(), 0666), 0); }, [&] { fs::remove(db + "-wal"); }},
      {"a FIFO at -shm", [&] { ASSERT_EQ(::mkfifo((db + "-shm").c_str(), 0666), 0); }, [&] { fs::remove(db + "-shm"); }},
      {"a read-only store", [&] { fs::permissions(dbFile(), fs::perms(0444)); },
       [&] { fs::permissions(dbFile(), fs::perms(0644)); }, true},
      {"side files of another user",
       [&] {
         fs::permissions(dbFile(), fs::perms(0666));
         WriteAll(db + "-wal", "");
         WriteAll(db + "-shm", "");
       },
       [&] { fs::permissions(dbFile(), fs::perms(0644)); }, true},
  };
  fs::permissions(dir(), fs::perms(0777));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant();
    // The check, in this process or in a child that gave up root (the folder and files stay
    // root's, as another user's would).
    auto check = [&]() -> int {
      tt::test::LogCapture log;
      if (!Prefs::Open(dir())) return 10;
      int bad = 0;
      if (!Prefs::isReadOnlyCopy()) bad |= 1;
      if (Prefs::GetInt("level", 0) != 7 || Prefs::GetString("gameData") != "{}") bad |= 2;
      if (log.Count(LogLevel::Warning, Prefs::kReadOnlyWarning) != 1 || log.Count(LogLevel::Warning) != 1 ||
          log.Count(LogLevel::Error) != 0)
        bad |= 4;
      // Play goes on in memory.
      if (!Prefs::SetInt("level", 8) || Prefs::GetInt("level", 0) != 8) bad |= 8;
      Prefs::Close();
      return bad;
    };
    if (c.asAnotherUser) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) _exit(::setgid(65534) == 0 && ::setuid(65534) == 0 ? check() : 20);
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
    } else {
      EXPECT_EQ(check(), 0);
    }
    c.lift();
    EXPECT_TRUE(CorruptFiles().empty()) << "a store that only failed to open is never moved aside";
    ASSERT_TRUE(Prefs::Open(dir()));
    EXPECT_FALSE(Prefs::isReadOnlyCopy());
    EXPECT_EQ(Prefs::GetInt("level", 0), 7);
    Prefs::Close();
  }
}

// A FIFO, folder or link to a device at the store's name is never opened (a FIFO blocked
// start-up for ever): it is moved aside and a fresh store starts.
TEST_F(PrefsTest, SomethingOtherThanAFileAtTheStoresNameIsMovedAside) {
  Prefs::Close();
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(dbFile().c_str(), 0600), 0); }},
      {"a folder", [&] { fs::create_directory(dbFile()); }},
      {"a link to a device", [&] { fs::create_symlink("/dev/zero", dbFile()); }},
  };
  size_t moved = 0;
  for (const auto& [name, plant] : cases) {
    SCOPED_TRACE(name);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(dbFile().string() + suffix);
    plant();
    tt::test::LogCapture log;
    ASSERT_TRUE(Prefs::Open(dir()));
    EXPECT_EQ(log.Count(LogLevel::Warning, Prefs::kCorruptWarning), 1u);
    EXPECT_FALSE(Prefs::isReadOnlyCopy());
    EXPECT_TRUE(Prefs::SetInt("fresh", 1));
    Prefs::Close();
    EXPECT_EQ(CorruptFiles().size(), ++moved);
  }
  // A link to a real store elsewhere is the player's own arrangement: played and written.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(dbFile().string() + suffix);
  const fs::path elsewhere = dir() / "elsewhere";
  fs::create_directory(elsewhere);
  ASSERT_TRUE(Prefs::Open(elsewhere));
  ASSERT_TRUE(Prefs::SetInt("level", 4));
  Prefs::Close();
  fs::create_symlink(elsewhere / Prefs::kFileName, dbFile());
  ASSERT_TRUE(Prefs::Open(dir()));
  EXPECT_FALSE(Prefs::isReadOnlyCopy());
  EXPECT_EQ(Prefs::GetInt("level"), 4);
  EXPECT_TRUE(Prefs::SetInt("level", 5));
  Prefs::Close();
  EXPECT_EQ(CorruptFiles().size(), moved);
}

// The child writes in a loop and reports each write after it returned; it is killed at an
// arbitrary point. Every reported write must be in the store afterwards. Three rounds on
// the same store also reopen it after a kill with its write-ahead log still hot.
TEST_F(PrefsTest, AcknowledgedWritesSurviveSigkill) {
  Prefs::Close();  // a connection must not cross fork()
  int next = 0;
  for (int killAfter : {1, 37, 400}) {
    SCOPED_TRACE(killAfter);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      if (!Prefs::Open(dir())) _exit(3);
      for (int i = next;; ++i) {
        const bool ok = Prefs::SetInt(eng::Concat("n", i), i) && Prefs::SetString(eng::Concat("s", i), eng::Concat("v", i)) &&
                        Prefs::SetInt("last", i);
        if (!ok) _exit(4);
        if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
      }
    }
    close(fds[1]);
    std::vector<int> acked;
    int v = 0;
    while (static_cast<int>(acked.size()) < killAfter && read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v))
      acked.push_back(v);
    kill(pid, SIGKILL);
    while (read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) acked.push_back(v);  // in the pipe already
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own, status " << status;
    ASSERT_GE(static_cast<int>(acked.size()), killAfter);

    ASSERT_TRUE(Prefs::Open(dir()));
    for (int i : acked) {
      ASSERT_EQ(Prefs::GetInt(eng::Concat("n", i), -1), i);
      ASSERT_EQ(Prefs::GetString(eng::Concat("s", i)), eng::Concat("v", i));
    }
    EXPECT_GE(Prefs::GetInt("last", -1), acked.back());
    next = Prefs::GetInt("last") + 1;
    Prefs::Close();
  }
}

// A batch is one commit: a child killed at random while it rewrites three keys together
// never leaves them apart.
TEST_F(PrefsTest, BatchOfIntsLandsWholeOrNotAtAllUnderSigkill) {
  Prefs::Close();  // a connection must not cross fork()
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    // The child says when its first batch is in, so the kill always lands among batches
    // (a loaded machine can take longer than any fixed delay to start it).
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      if (!Prefs::Open(dir())) _exit(3);
      for (int i = Prefs::GetInt("a") + 1;; ++i) {
        const std::pair<std::string, int> batch[] = {{"a", i}, {"b", i}, {"c", i}};
        if (!Prefs::SetInts(batch)) _exit(4);
        if (ready[1] >= 0 && write(ready[1], "+", 1) == 1) {
          close(ready[1]);
          ready[1] = -1;
        }
      }
    }
    close(ready[1]);
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the child never wrote a batch";
    close(ready[0]);
    usleep(static_cast<useconds_t>(2000 + 7919 * round));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own, status " << status;
    ASSERT_TRUE(Prefs::Open(dir()));
    EXPECT_GT(Prefs::GetInt("a"), 0);
    EXPECT_EQ(Prefs::GetInt("b"), Prefs::GetInt("a"));
    EXPECT_EQ(Prefs::GetInt("c"), Prefs::GetInt("a"));
    Prefs::Close();
  }
}

// A copy reads what the store holds, takes writes for itself, and leaves the files as they
// were; a file that is not a store (or none) opens nothing and is left where it is.
TEST_F(PrefsTest, CopyReadsTheStoreAndNeverChangesTheFiles) {
  Prefs::SetInt("level", 7);
  Prefs::SetString("gameData", "{}");
  Prefs::Close();
  auto files = [&] {
    std::vector<std::string> bytes;
    for (const char* suffix : {"", "-wal"}) bytes.push_back(ReadAll(dbFile().string() + suffix));
    return bytes;
  };
  const auto before = files();
  ASSERT_TRUE(Prefs::OpenCopy(dir()));
  EXPECT_TRUE(Prefs::isReadOnlyCopy());
  EXPECT_EQ(Prefs::GetInt("level"), 7);
  EXPECT_TRUE(Prefs::SetInt("level", 8));
  EXPECT_EQ(Prefs::GetInt("level"), 8);
  Prefs::Close();
  EXPECT_EQ(files(), before);

  for (const char* suffix : {"-wal", "-shm"}) fs::remove(dbFile().string() + suffix);
  WriteAll(dbFile(), "not a database at all, just text\n");
  EXPECT_FALSE(Prefs::OpenCopy(dir()));
  EXPECT_FALSE(Prefs::isOpen());
  EXPECT_EQ(ReadAll(dbFile()), "not a database at all, just text\n");
  EXPECT_TRUE(CorruptFiles().empty());
  EXPECT_FALSE(Prefs::OpenCopy(dir() / "nowhere"));
}

}  // namespace
