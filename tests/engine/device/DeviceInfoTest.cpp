/*
 * Checks that a device identifier is made once per folder, kept in a file there and replaced only
 * when that file is unusable, and that language, display and system details come out as expected.
 * The identifier tests share a fixture: WriteId or a planting function prepares the folder, then
 * Id points DeviceInfo at it and reads the identifier. A StaticState reset between two Id calls
 * stands for a restart. The last two tests need no folder; the language one changes the process's
 * environment and puts it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/core/SaveDir.h"
#include "engine/core/StaticState.h"
#include "engine/device/DeviceInfo.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using eng::DeviceInfo;
namespace fs = std::filesystem;

// h has to stay declared before the folders, whose initialisers call it. Neither folder is created
// here, so a test can also start from a missing one.
struct DeviceInfoTest : ::testing::Test {
  tt::test::GameHarness h;
  fs::path dirA = h.saveDir() / "a", dirB = h.saveDir() / "b";

  // 8-4-4-4-12 lower-case hex, version 4, RFC 4122 variant.
  static bool IsUuid4(const std::string& id) {
    // The length test comes first because it guards the fixed indexes. With dashes at 8, 13, 18
    // and 23, index 14 opens the third group (version) and 19 the fourth (variant).
    if (id.size() != 36 || id[14] != '4' || std::string("89ab").find(id[19]) == std::string::npos) return false;
    for (size_t i = 0; i < id.size(); ++i) {
      const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
      if (dash ? id[i] != '-' : std::string("0123456789abcdef").find(id[i]) == std::string::npos) return false;
    }
    return true;
  }
  static std::string Id(const fs::path& dir) {
    DeviceInfo::Init(dir);
    return DeviceInfo::deviceUniqueIdentifier();
  }
  void WriteId(const fs::path& dir, const std::string& text) {
    fs::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before Id reads it.
    std::ofstream(dir / DeviceInfo::kIdFile, std::ios::binary) << text;
  }
};

TEST_F(DeviceInfoTest, IdentifierIsStablePerFolderAndDiffersBetweenFolders) {
  const std::string a = Id(dirA);
  EXPECT_TRUE(IsUuid4(a)) << a;
  eng::StaticState::ResetAll();  // as a new run of the game
  EXPECT_EQ(Id(dirA), a);
  EXPECT_NE(Id(dirB), a);
  // Going back to the first folder shows that the second one's identifier has not taken its place.
  EXPECT_EQ(Id(dirA), a);
}

TEST_F(DeviceInfoTest, AKeptIdentifierIsNeverReplacedUnlessGarbled) {
  WriteId(dirA, "  legacy-id-0001\n");  // another build's format still unlocks its saves
  EXPECT_EQ(Id(dirA), "legacy-id-0001");

  tt::test::LogCapture log;
  // The explicit length is 2 control bytes plus 7 letters. The second escape ends at the g, which
  // is no hex digit.
  WriteId(dirB, std::string("\x01\x02garbage", 9));
  const std::string fresh = Id(dirB);
  EXPECT_TRUE(DeviceInfo::IsWellFormedId(fresh));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "garbled"), 1u);
  EXPECT_EQ(Id(dirB), fresh) << "the replacement was kept";
}

TEST_F(DeviceInfoTest, SpecialFilesNeitherHangNorGetWrittenThrough) {
  // A FIFO, a folder or a file far too big as the id file: refused at once (a blocking open
  // would wait for ever), moved aside as it is, and a new id kept from then on (left there,
  // every run made a new one, and no save file could be read back).
  const std::pair<const char*, std::function<void(const fs::path&)>> planted[] = {
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"too big", [](const fs::path& f) { std::ofstream(f) << std::string(1 << 16, 'a'); }},
  };
  for (const auto& [name, plant] : planted) {
    SCOPED_TRACE(name);
    // A folder for each case, so nothing moved aside earlier is counted again.
    const fs::path dir = h.saveDir() / name;
    fs::create_directories(dir);
    plant(dir / DeviceInfo::kIdFile);
    // Noted before Id moves the entry, to compare with what is found aside later. symlink_status
    // doesn't open the file, so a FIFO can't block it.
    const auto type = fs::symlink_status(dir / DeviceInfo::kIdFile).type();
    tt::test::LogCapture log;
    const std::string id = Id(dir);
    EXPECT_TRUE(DeviceInfo::IsWellFormedId(id));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "moved aside"), 1u);
    eng::StaticState::ResetAll();  // the next run
    EXPECT_EQ(Id(dir), id);
    int aside = 0;
    // rfind from position 0 is a prefix test. An entry adds 1 only if it also has the planted
    // type, so a FIFO or folder replaced by a plain copy would not count.
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind(std::string(DeviceInfo::kIdFile) + ".corrupt-", 0) == 0)
        aside += fs::symlink_status(e.path()).type() == type;
    EXPECT_EQ(aside, 1);
  }
  // A link planted where the new id's temporary goes: the link's target keeps its bytes.
  fs::create_directories(dirB);
  const fs::path victim = h.saveDir() / "victim";
  std::ofstream(victim) << "precious";
  // dirB holds no id file yet, so Id has to write one and meets this link on the way.
  fs::create_symlink(victim, dirB / (std::string(DeviceInfo::kIdFile) + ".tmp"));
  const std::string id = Id(dirB);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  eng::StaticState::ResetAll();
  EXPECT_EQ(Id(dirB), id) << "the new id was kept in the real file";
}

TEST_F(DeviceInfoTest, UsesTheCurrentSaveDirWhenNotGivenOne) {
  eng::SaveDir::Set(dirA);
  // Read before Id calls Init, which would name the folder itself.
  const std::string viaSaveDir = DeviceInfo::deviceUniqueIdentifier();
  EXPECT_EQ(Id(dirA), viaSaveDir);
}

TEST(DeviceLanguage, ComesFromTheLocaleVariablesInOrder) {
  struct Case {
    const char *lcAll, *lcMessages, *lang, *code, *name;
  } cases[] = {
      {nullptr, nullptr, "fr_FR.UTF-8", "fr", "French"},
      {"de_DE", nullptr, "fr_FR.UTF-8", "de", "German"},
      {nullptr, "ja_JP.UTF-8", "fr_FR", "ja", "Japanese"},
      {nullptr, nullptr, "C.UTF-8", "en", "English"},
      {nullptr, nullptr, nullptr, "en", "English"},
      {nullptr, nullptr, "xx_YY", "xx", "Unknown"},
  };
  // Same order as the first three fields of Case, which values below relies on.
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  bool had[3];
  // Copied into strings, since setenv may invalidate what getenv returned; had tells an unset
  // variable from an empty one.
  for (int i = 0; i < 3; ++i)
    if ((had[i] = std::getenv(vars[i]) != nullptr)) saved[i] = std::getenv(vars[i]);
  for (const Case& c : cases) {
    const char* values[] = {c.lcAll, c.lcMessages, c.lang};
    // A null must unset the variable: "de_DE" left in LC_ALL by the second case would hide the
    // third's "ja_JP.UTF-8".
    for (int i = 0; i < 3; ++i) values[i] ? setenv(vars[i], values[i], 1) : unsetenv(vars[i]);
    EXPECT_EQ(DeviceInfo::systemLanguage(), c.code) << (c.lang ? c.lang : "(none)");
    EXPECT_EQ(DeviceInfo::systemLanguageName(), c.name);
  }
  // The checks above are EXPECTs, so a failed one still lets the variables be restored.
  for (int i = 0; i < 3; ++i) had[i] ? setenv(vars[i], saved[i].c_str(), 1) : unsetenv(vars[i]);
}

TEST(DeviceDescription, HeadlessGivesDefaultsAndUnameText) {
  EXPECT_EQ(DeviceInfo::displaySize(), glm::ivec2(DeviceInfo::kDefaultWidth, DeviceInfo::kDefaultHeight));
  EXPECT_FLOAT_EQ(DeviceInfo::dpi(), DeviceInfo::kDefaultDpi);
  EXPECT_EQ(DeviceInfo::operatingSystem().rfind("Linux ", 0), 0u) << DeviceInfo::operatingSystem();
  EXPECT_FALSE(DeviceInfo::deviceModel().empty());
}

}  // namespace
