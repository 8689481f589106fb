/*
 * Checks how the save folder is chosen, created and remembered. Each test builds its paths below
 * the harness's folder, and where the fallback locations matter it points HOME and XDG_DATA_HOME
 * there for one scope. Resolve only works out and creates a folder, while Set and Current share
 * one static value that ResetAll empties.
 */
#include "engine/core/SaveDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "engine/core/StaticState.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;
using eng::SaveDir;

namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because the pointer from getenv may go stale once
    // setenv or unsetenv runs.
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty optional means the variable was unset, so it is unset again; setting it to "" would
  // be a different state.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class SaveDirTest : public ::testing::Test {
 protected:
  fs::path root() const { return harness_.saveDir(); }
  tt::test::GameHarness harness_;
};

TEST_F(SaveDirTest, ResolvesOverrideThenXdgThenHomeAndCreatesTheFolder) {
  const std::string xdg = (root() / "xdg").string();
  const std::string home = (root() / "home").string();
  struct Case {
    const char* name;
    std::string override;
    const char* xdg;  // null: unset
    fs::path expected;
  };
  const Case cases[] = {
      {"override wins", (root() / "given" / "deep").string(), xdg.c_str(), root() / "given" / "deep"},
      {"XDG_DATA_HOME", "", xdg.c_str(), root() / "xdg" / "trinket-tray"},
      {"no XDG_DATA_HOME", "", nullptr, root() / "home" / ".local" / "share" / "trinket-tray"},
      {"empty XDG_DATA_HOME", "", "", root() / "home" / ".local" / "share" / "trinket-tray"},
      {"relative XDG_DATA_HOME is ignored", "", "relative/dir", root() / "home" / ".local" / "share" / "trinket-tray"},
  };
  ScopedEnv h("HOME", home.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv x("XDG_DATA_HOME", c.xdg);
    // Starting from a non-empty text proves that success clears the error instead of leaving it
    // alone.
    std::string error = "stale";
    const fs::path got = SaveDir::Resolve(c.override, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
    // Resolving an existing folder again is fine.
    EXPECT_EQ(SaveDir::Resolve(c.override, &error), c.expected);
  }
}

TEST_F(SaveDirTest, RelativeOverrideBecomesAbsolute) {
  const fs::path cwd = fs::current_path();
  fs::current_path(root());
  std::string error;
  const fs::path got = SaveDir::Resolve("rel/save", &error);
  // The working directory belongs to the whole process, so it is put back before the checks.
  fs::current_path(cwd);
  EXPECT_EQ(got, root() / "rel" / "save");
  EXPECT_TRUE(got.is_absolute());
}

TEST_F(SaveDirTest, FolderThatCannotBeMadeGivesOneClearError) {
  const fs::path file = root() / "a-file";
  std::ofstream(file) << "x";
  std::string error;
  EXPECT_TRUE(SaveDir::Resolve(file.string(), &error).empty());
  EXPECT_EQ(error, "save directory \"" + file.string() + "\" is not a directory");
  // Here the parent is a regular file, so creation itself fails, unlike above where the path
  // exists with the wrong type.
  EXPECT_TRUE(SaveDir::Resolve((file / "sub").string(), &error).empty());
  EXPECT_EQ(error.rfind("cannot create save directory \"" + (file / "sub").string() + "\": ", 0), 0u) << error;

  ScopedEnv x("XDG_DATA_HOME", nullptr);
  // setenv copies the value, so the temporary string may die after this declaration.
  ScopedEnv h("HOME", (file / "home").string().c_str());
  EXPECT_TRUE(SaveDir::Resolve("", &error).empty());
  EXPECT_NE(error.find("cannot create save directory"), std::string::npos) << error;
}

TEST_F(SaveDirTest, CurrentIsWhatWasSetUntilReset) {
  EXPECT_TRUE(SaveDir::Current().empty());
  SaveDir::Set(root());
  EXPECT_EQ(SaveDir::Current(), root());
  eng::StaticState::ResetAll();
  EXPECT_TRUE(SaveDir::Current().empty());
}

}  // namespace
