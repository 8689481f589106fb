// Outside files and texts: special files are refused without blocking, temporaries are never
// written through a planted link, and JSON too deep or out of range is refused, not crashed on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Resources.h"
#include "engine/core/Strings.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;
using eng::AtomicFile;
using eng::BoundedJson;

namespace {

std::string Nested(int depth, const std::string& tail = "") {
  return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']') + tail;
}

class FileBoundsTest : public ::testing::Test {
 protected:
  fs::path Dir() const { return harness_.saveDir(); }
  tt::test::GameHarness harness_;
};

TEST_F(FileBoundsTest, ReadRefusesEverythingButBoundedRegularFiles) {
  const fs::path fifo = Dir() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = Dir() / "big";
  std::ofstream(big) << std::string(2000, 'x');
  std::ofstream(Dir() / "ok") << "fine";
  fs::create_symlink("/dev/zero", Dir() / "zero-link");
  struct Case {
    fs::path file;
    const char* error;  // substring of the reason; null: read
  };
  const Case cases[] = {
      {fifo, "not a regular file"},  // would block for ever in a blocking open
      {"/dev/zero", "not a regular file"},
      {Dir() / "zero-link", "not a regular file"},
      {Dir(), "not a regular file"},
      {big, "file too large"},
      {Dir() / "absent", "cannot open"},
      {Dir() / "ok", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::string error;
    const auto text = AtomicFile::Read(c.file, 1000, &error);
    if (!c.error) {
      EXPECT_EQ(text.value_or("?"), "fine");
      continue;
    }
    EXPECT_FALSE(text);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(FileBoundsTest, WriteNeverFollowsAPlantedTemporary) {
  const fs::path target = Dir() / "device_id";
  const fs::path victim = Dir() / "victim";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, AtomicFile::TempPathFor(target));
  std::string error;
  ASSERT_TRUE(AtomicFile::Write(target, "new", &error)) << error;
  EXPECT_EQ(AtomicFile::Read(victim, 100).value_or(""), "precious");
  EXPECT_EQ(AtomicFile::Read(target, 100).value_or(""), "new");
  EXPECT_FALSE(fs::is_symlink(target));

  // A stale temporary left by a crash is replaced too.
  std::ofstream(AtomicFile::TempPathFor(target)) << "half";
  ASSERT_TRUE(AtomicFile::Write(target, "again", &error)) << error;
  EXPECT_EQ(AtomicFile::Read(target, 100).value_or(""), "again");
  EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(target)));

  // A folder at the target's name failed every write; it is moved aside whole.
  fs::remove(target);
  fs::create_directories(target / "inside");
  ASSERT_TRUE(AtomicFile::Write(target, "kept", &error)) << error;
  EXPECT_EQ(AtomicFile::Read(target, 100).value_or(""), "kept");
  int aside = 0;
  for (const auto& e : fs::directory_iterator(Dir()))
    aside += e.path().filename().string().rfind("device_id.corrupt-", 0) == 0 && fs::is_directory(e.path() / "inside");
  EXPECT_EQ(aside, 1);
}

TEST_F(FileBoundsTest, ResourceTextIsReadOnlyFromRegularFiles) {
  eng::Resources::SetRoot(Dir());
  ASSERT_EQ(::mkfifo((Dir() / "Level.json").c_str(), 0600), 0);
  std::ofstream(Dir() / "Other.json") << "{}";
  EXPECT_FALSE(eng::Resources::ReadText("Level.json"));
  EXPECT_EQ(eng::Resources::ReadText("Other.json").value_or(""), "{}");
}

TEST_F(FileBoundsTest, JsonIsParsedWithinItsDepthAndRange) {
  struct Case {
    std::string text;
    const char* error;  // substring of the reason; null: parsed
  };
  const Case cases[] = {
      {R"({"a": [1, {"b": "[[[[[[[[[[[[[["}]})", nullptr},  // brackets inside strings do not count
      {R"("\"[[[")", nullptr},
      {Nested(BoundedJson::kMaxDepth), nullptr},
      {Nested(BoundedJson::kMaxDepth + 1), "nested deeper than 64 levels"},
      {Nested(100000, R"( "key")"), "nested deeper"},
      {"{\"a\":" + std::string(100000, '{'), "nested deeper"},
      {R"({"n": 1e400})", "number overflow"},
      {"[1, 2", "parse error at line 1, column 6"},
      {"", "parse error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    std::string why;
    const auto doc = BoundedJson::Parse(c.text, &why);
    if (!c.error) {
      EXPECT_TRUE(doc) << why;
      continue;
    }
    EXPECT_FALSE(doc);
    EXPECT_NE(why.find(c.error), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos);
  }
  const std::pair<const char*, int> depths[] = {
      {R"({"a":[{}],"b":[]})", 3},
      {"5", 0},
      {R"({"":[[[]]]})", 4},       // an empty string closes at once
      {R"({"a\"b":[[]]})", 3},     // an escaped quote does not close, the next one does
      {R"(["\\", [[]]])", 3},       // an escaped backslash escapes nothing after it
      {R"(["\"[[[[", 1])", 1},     // brackets inside strings do not count
      {"]][[", 2},                 // stray closers do not go below zero
      {"[]][", 1},
  };
  for (const auto& [text, depth] : depths) EXPECT_EQ(BoundedJson::NestingDepth(text), depth) << text;
}

// A document built in memory is measured before it is printed: the printer recurses.
TEST(BoundedJsonDump, DeepDocumentsAreRefusedAndBadBytesReplaced) {
  nlohmann::ordered_json deep = nlohmann::ordered_json::array();
  for (int i = 0; i < 100000; ++i) deep = nlohmann::ordered_json::array({std::move(deep)});
  std::string why;
  EXPECT_FALSE(BoundedJson::Dump(deep, &why));
  EXPECT_EQ(why, "nested deeper than 64 levels");
  EXPECT_EQ(BoundedJson::Excerpt(deep), "(nested deeper than 64 levels)");
  const auto atLimit = BoundedJson::Parse(Nested(BoundedJson::kMaxDepth));
  ASSERT_TRUE(atLimit);
  EXPECT_EQ(BoundedJson::Depth(*atLimit), BoundedJson::kMaxDepth);
  EXPECT_EQ(BoundedJson::Dump(*atLimit).value_or(""), Nested(BoundedJson::kMaxDepth));
  EXPECT_EQ(BoundedJson::Depth(nlohmann::ordered_json::parse(R"({"a":[{}],"b":[]})")), 3);
  EXPECT_EQ(BoundedJson::Depth(nlohmann::ordered_json(5)), 0);
  EXPECT_EQ(BoundedJson::Dump(nlohmann::ordered_json("caf\xe9")).value_or(""), "\"caf\xef\xbf\xbd\"");
  EXPECT_EQ(BoundedJson::Excerpt(nlohmann::ordered_json(std::string(300, 'x')), 10), "\"xxxxxxxxx...");
}

TEST_F(FileBoundsTest, MoveAsideKeepsWhateverLiesThereUnfollowed) {
  const fs::path target = Dir() / "scores.json";
  const fs::path victim = Dir() / "victim";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, target);
  std::string error;
  const fs::path aside = AtomicFile::MoveAside(target, &error);
  ASSERT_FALSE(aside.empty()) << error;
  EXPECT_EQ(aside.filename().string().rfind("scores.json.corrupt-", 0), 0u) << aside;
  EXPECT_TRUE(fs::is_symlink(aside));
  EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
  EXPECT_EQ(AtomicFile::Read(victim, 100).value_or(""), "precious");
  // A second one in the same second gets its own name.
  fs::create_directory(target);
  const fs::path second = AtomicFile::MoveAside(target, &error);
  EXPECT_FALSE(second.empty());
  EXPECT_NE(second, aside);
  EXPECT_TRUE(AtomicFile::MoveAside(Dir() / "absent", &error).empty());
  EXPECT_NE(error.find("cannot move aside"), std::string::npos) << error;
}

// Logs and outputs open without blocking: a FIFO nobody reads is refused at once. In the save
// folder only a plain file is written, never through a link; a file named on the command
// line may be a link, a device or a pipe with a reader, never a folder.
TEST_F(FileBoundsTest, WritersOpenWithoutBlockingAndTheSaveFolderTakesPlainFilesOnly) {
  const fs::path fifo = Dir() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path victim = Dir() / "victim";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, Dir() / "link");
  struct Case {
    fs::path file;
    bool followLinks;
    const char* error;  // substring; null: opened
  };
  const Case cases[] = {
      {fifo, false, "not a regular file"},
      {fifo, true, "not a regular file"},  // no reader: an open that blocked would never return
      {Dir(), true, "not a regular file"},
      {Dir() / "link", false, "not a regular file"},
      {"/dev/null", false, "not a regular file"},
      {"/dev/null", true, nullptr},
      {Dir() / "new.log", false, nullptr},
      {Dir() / "missing" / "new.log", true, "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string() + (c.followLinks ? " (command line)" : " (save folder)"));
    std::string error;
    const int fd = AtomicFile::OpenForWriting(c.file, /*append=*/true, c.followLinks, &error);
    if (fd >= 0) ::close(fd);
    if (!c.error) {
      EXPECT_GE(fd, 0) << error;
      continue;
    }
    EXPECT_LT(fd, 0);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  EXPECT_EQ(AtomicFile::Read(victim, 100).value_or(""), "precious");
  // Not appending empties the file; appending keeps it.
  std::ofstream(Dir() / "old.log") << "old";
  for (const bool append : {true, false}) {
    const int fd = AtomicFile::OpenForWriting(Dir() / "old.log", append, true);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "+", 1), 1);
    ::close(fd);
  }
  EXPECT_EQ(AtomicFile::Read(Dir() / "old.log", 100).value_or(""), "+");
}

TEST(QuotedTest, OutsideValuesStayOnOneLine) {
  EXPECT_EQ(eng::Quoted("plain"), "\"plain\"");
  EXPECT_EQ(eng::Quoted("a\nb\t\"c\"\\\x01"), R"("a\nb\t\"c\"\\\x01")");
}

}  // namespace
