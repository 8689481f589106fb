// Save-data store: file format and scrambling, backups, loading fall-backs, and the two
// write faults it guards against (a lost record after a failed write, a half-written file).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/SaveDir.h"
#include "engine/core/Strings.h"
#include "engine/device/DeviceInfo.h"
#include "persistence/LoadGameDictionary.h"
#include "persistence/SaveGameManager.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A record owner like the ads facade: {"RewardAdsViewed": n}.
class Record : public ISaveData {
 public:
  // The flag decides which of the manager's two groups RegisterSaveData joins. The name is the key
  // the record is stored under, so a second Record with the same name can take over the first
  // one's data.
  explicit Record(std::string name, bool mandatory = true) : name_(std::move(name)), mandatory_(mandatory) {}
  Json GetData() override { return {{"RewardAdsViewed", viewed}}; }
  // Empty text means there is nothing saved for this owner: it starts from 0 and marks itself
  // changed, so the next save writes it. Other text leaves the changed flag alone, and parse or at
  // throws if it is not the expected object.
  void SetData(std::string_view text) override {
    received.emplace_back(text);
    if (text.empty()) {
      viewed = 0;
      changed = true;
    } else {
      viewed = Json::parse(text).at("RewardAdsViewed").get<int>();
    }
  }
  void RegisterSaveData() override {
    if (mandatory_)
      SaveGameManager::I().RegisterMandatoryData(name_, this);
    else
      SaveGameManager::I().RegisterOptionalData(name_, this);
  }
  bool DataChanged() const override { return changed; }
  void SetDataChanged(bool c) override { changed = c; }
  // Raising the flag matters as much as the count, because a save with no changed record writes
  // nothing.
  void View() {
    ++viewed;
    changed = true;
  }

  int viewed = 0;
  bool changed = false;
  // Keeps a copy of each text handed to SetData, in order, so tests can tell a missing delivery
  // from a repeated one.
  std::vector<std::string> received;

 private:
  std::string name_;
  bool mandatory_;
};

// Binary mode keeps the scrambled bytes as they are on disk. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string ReadRaw(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Gives each test the harness's save folder and a fixed device identifier. The identifier takes
// part in the scrambling, so it has to be the same when a file is written and when Plain or Load
// reads it.
class SaveGameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SaveDir::Set(h.saveDir());
    SaveGameManager::SetDeviceIdProvider([] { return std::string("device-1234"); });
  }
  fs::path File() const { return h.saveDir() / SaveGameManager::MANDATORY_SAVE_NAME; }
  fs::path Backup() const { return h.saveDir() / (std::string("_") + SaveGameManager::MANDATORY_SAVE_NAME); }
  // The mandatory file as plain text.
  std::string Plain(const fs::path& p) const {
    std::string bytes = ReadRaw(p);
    // Scrambling is its own inverse, so the call that encodes also decodes. It gives plain text
    // only while the provider returns the identifier the file was written with.
    SaveGameManager::SimpleEncrypt(bytes);
    return bytes;
  }

  test::GameHarness h;
};

TEST_F(SaveGameManagerTest, WritesScrambledKeysValuesFileAndReadsItBack) {
  Record ads("ads");
  ads.RegisterSaveData();
  SaveGameManager::I().Load(true, true);
  ASSERT_EQ(ads.received, std::vector<std::string>{""});  // nothing saved yet: a fresh record
  ads.View();
  ads.View();
  SaveGameManager::I().Save(true, true, false);
  EXPECT_FALSE(ads.changed);
  EXPECT_FALSE(fs::exists(h.saveDir() / SaveGameManager::OPTIONAL_SAVE_NAME));  // no optional owners

  const std::string raw = ReadRaw(File());
  EXPECT_EQ(raw.find("_keys"), std::string::npos) << "file must be scrambled";
  // Each record is kept as JSON text inside a string, hence the escaped quotes. Keys and values
  // are matched by their position in the two arrays.
  EXPECT_EQ(Plain(File()), R"({"_keys":["ads"],"_values":["{\"RewardAdsViewed\":2}"]})");

  // A new owner of the same name starts at 0, so the 2 read below can only have come from the
  // file. Its flag stays false because loaded data needs no saving.
  Record again("ads");
  again.RegisterSaveData();
  SaveGameManager::I().Load(true, false);
  EXPECT_EQ(again.viewed, 2);
  EXPECT_FALSE(again.changed);
}

TEST_F(SaveGameManagerTest, EveryOwnerGetsExactlyOneSetData) {
  Record ads("ads"), extra("extra"), opt("opt", false);
  ads.RegisterSaveData();
  ads.View();
  SaveGameManager::I().Save(true, false, false);
  extra.RegisterSaveData();  // registered after the file was written: no entry for it
  opt.RegisterSaveData();
  SaveGameManager::I().Load(true, true);
  // Comparing the whole list catches a second delivery as well as a missing one. The two owners
  // without an entry get one empty text each.
  EXPECT_EQ(ads.received, (std::vector<std::string>{R"({"RewardAdsViewed":1})"}));
  EXPECT_EQ(extra.received, std::vector<std::string>{""});
  EXPECT_EQ(opt.received, std::vector<std::string>{""});
}

TEST_F(SaveGameManagerTest, BackupHoldsThePreviousFile) {
  Record ads("ads");
  ads.RegisterSaveData();
  ads.View();
  SaveGameManager::I().Save(true, false, true);
  // The first save has no earlier file to keep, so no backup appears yet.
  EXPECT_FALSE(fs::exists(Backup()));
  const std::string first = Plain(File());
  ads.View();
  // The file moves from 1 view to 2 and the backup takes the old 1. The next save leaves 3 in the
  // file and 2 in the backup.
  SaveGameManager::I().Save(true, false, true);
  EXPECT_EQ(Plain(Backup()), first);
  const std::string second = Plain(File());
  ads.View();
  SaveGameManager::I().Save(true, false, true);
  EXPECT_EQ(Plain(Backup()), second);  // a second save replaces the backup

  // Without hasBackup the backup stays as it was.
  ads.View();
  SaveGameManager::I().Save(true, false, false);
  EXPECT_EQ(Plain(Backup()), second);
  std::string bytes;
  ASSERT_TRUE(SaveGameManager::I().LoadFromFile(SaveGameManager::MANDATORY_SAVE_NAME, bytes));
  // LoadFromFile hands back the text already unscrambled, so it equals Plain and not the raw
  // bytes.
  EXPECT_EQ(bytes, Plain(File()));

  fs::remove(File());  // deleting the file by hand: the next load reads the backup
  ASSERT_TRUE(SaveGameManager::I().LoadFromFile(SaveGameManager::MANDATORY_SAVE_NAME, bytes));
  EXPECT_EQ(bytes, second);
  Record back("ads");
  back.RegisterSaveData();
  SaveGameManager::I().Load(true, false);
  // The last save held 4 views, but the surviving backup is from the second save, so the record
  // goes back to 2.
  EXPECT_EQ(back.viewed, 2);
  fs::remove(Backup());
  EXPECT_FALSE(SaveGameManager::I().LoadFromFile(SaveGameManager::MANDATORY_SAVE_NAME, bytes));
  // The buffer still held the backup's text from the earlier call; a failed load has to empty it.
  EXPECT_EQ(bytes, "");
}

TEST_F(SaveGameManagerTest, LoadWarnsOnlyAboutFilesThatAreThereButDoNotDecode) {
  Record ads("ads");
  ads.RegisterSaveData();
  {
    test::LogCapture log;
    SaveGameManager::I().Load(true, true);  // a first start: nothing to read, nothing to say
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
  }
  // The main file is absent here and the backup alone is unreadable, so the one warning must be
  // about the backup.
  std::ofstream(Backup(), std::ios::binary) << "garbage";
  test::LogCapture log;
  SaveGameManager::I().Load(true, false);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "save backup of"), 1u);
  EXPECT_EQ(ads.received.back(), "");
}

TEST_F(SaveGameManagerTest, SaveWithoutChangesWritesNothing) {
  Record ads("ads");
  ads.RegisterSaveData();
  ads.View();
  SaveGameManager::I().Save(true, true, false);
  // Removing the file makes a write visible: the first save cleared the changed flag, so the
  // second must not bring the file back.
  fs::remove(File());
  SaveGameManager::I().Save(true, true, false);
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(SaveGameManagerTest, ScramblingIsItsOwnInverse) {
  std::string bytes = "any bytes \x01\xff";
  const std::string original = bytes;
  SaveGameManager::SimpleEncrypt(bytes);
  // Without this check, a scramble that did nothing would pass as its own inverse.
  EXPECT_NE(bytes, original);
  SaveGameManager::SimpleEncrypt(bytes);
  EXPECT_EQ(bytes, original);
}

TEST_F(SaveGameManagerTest, UnreadableFilesGiveFreshRecords) {
  Record ads("ads");
  ads.RegisterSaveData();
  ads.View();
  // Saved without a backup, so the bad files below have nothing to fall back on and the owner must
  // get an empty text.
  SaveGameManager::I().Save(true, false, false);
  // Another device's identifier: the bytes do not unscramble to the map.
  SaveGameManager::SetDeviceIdProvider([] { return std::string("other-device"); });
  SaveGameManager::I().Load(true, false);
  EXPECT_EQ(ads.received.back(), "");
  // Plain garbage and a map whose arrays disagree read the same way.
  for (const std::string& junk : {std::string("\x00\x01garbage", 9), std::string(R"({"_keys":["ads"],"_values":[]})")}) {
    // Scrambling the junk first means Load unscrambles it to exactly this text, so the test
    // reaches the decoding of the map and not just a wrong identifier.
    std::string bytes = junk;
    SaveGameManager::SimpleEncrypt(bytes);
    std::ofstream(File(), std::ios::binary) << bytes;
    SaveGameManager::I().Load(true, false);
    EXPECT_EQ(ads.received.back(), "");
  }
}

TEST_F(SaveGameManagerTest, ABadFileFallsBackToItsBackupWhichIsNeverOverwrittenWithGarbage) {
  Record ads("ads");
  ads.RegisterSaveData();
  ads.View();
  SaveGameManager::I().Save(true, false, true);
  ads.View();
  SaveGameManager::I().Save(true, false, true);  // file: 2 views, backup: 1 view
  const std::string goodBackup = ReadRaw(Backup());
  struct Case {
    std::string bytes;  // the main file as it lies on disk
    const char* why;
  };
  // The outer map is shallow and valid; the 20000 brackets sit inside one record's string. That
  // separates a bad record from a bad file.
  std::string deep = std::string(R"({"_keys":["ads"],"_values":[")") + std::string(20000, '[') + R"("]})";
  SaveGameManager::SimpleEncrypt(deep);
  auto scrambled = [](std::string plain) {
    SaveGameManager::SimpleEncrypt(plain);
    return plain;
  };
  // The first row is raw bytes and passes an explicit length of 9, two control bytes and seven
  // letters, because its leading zero byte would otherwise end the text. The scrambled rows get
  // past unscrambling and fail in the decoding that follows.
  const Case cases[] = {
      {std::string("\x00\x01garbage", 9), "garbage"},
      {"", "an empty file"},
      {scrambled(std::string(100000, '[')), "nesting that would overflow a recursive parser"},
      {scrambled(R"({"_keys":["ads"],"_values":[]})"), "arrays that disagree"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << c.bytes;
    // A fresh owner takes over the name each round, so the 1 view below comes from the backup and
    // not from an earlier round.
    Record back("ads");
    back.RegisterSaveData();
    test::LogCapture log;
    SaveGameManager::I().Load(true, false);
    EXPECT_EQ(back.viewed, 1) << "the backup's record";
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "does not decode; read its backup"), 1u);
    back.View();
    // A save with backup would normally copy the current file over the backup. The current file is
    // the bad one, so the backup must stay byte for byte the same while the main file gets the new
    // count, 1 + 1 = 2.
    SaveGameManager::I().Save(true, false, true);
    EXPECT_EQ(ReadRaw(Backup()), goodBackup) << "garbage must not replace the good backup";
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "does not decode; its backup is kept"), 1u);
    EXPECT_NE(Plain(File()).find(R"(\"RewardAdsViewed\":2)"), std::string::npos);
    // The round's owner is about to be destroyed, so the name goes back to a record that outlives
    // the loop and receives the last load below.
    ads.RegisterSaveData();
  }
  // A record nested past the limit reaches its owner as empty, never as the deep text.
  std::ofstream(File(), std::ios::binary | std::ios::trunc) << deep;
  test::LogCapture log;
  SaveGameManager::I().Load(true, false);
  // The map itself decodes, so the backup's record is not used in its place; only this owner
  // starts fresh.
  EXPECT_EQ(ads.received.back(), "");
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "nested too deep"), 1u);
}

// A folder at the backup's name is moved aside by the first save after it, whole; the backup
// is kept from then on (it used to fail, with an error, on every save).
TEST_F(SaveGameManagerTest, ABackupPathTakenByAFolderIsMovedAsideAndTheBackupKept) {
  Record ads("ads");
  ads.RegisterSaveData();
  ads.View();
  SaveGameManager::I().Save(true, false, true);
  // The inner folder marks the contents, so the test can tell later that the folder was moved
  // whole and not emptied.
  fs::create_directories(Backup() / "inside");
  // One view was saved before the loop, so round is also the count each save must write: 2, then
  // 3. The first round meets the folder, the second an ordinary backup file.
  for (int round = 2; round <= 3; ++round) {
    ads.View();
    test::LogCapture log;
    SaveGameManager::I().Save(true, false, true);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    EXPECT_FALSE(ads.changed);
    EXPECT_NE(Plain(File()).find(eng::Concat(R"(\"RewardAdsViewed\":)", round)), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(Backup()));
  }
  int aside = 0;
  // rfind with position 0 tests for a prefix, and each match adds 1. The total must be exactly 1,
  // since the second round finds a regular file and has nothing to move aside.
  for (const auto& e : fs::directory_iterator(h.saveDir()))
    aside += e.path().filename().string().rfind(Backup().filename().string() + ".corrupt-", 0) == 0 &&
             fs::is_directory(e.path() / "inside");
  EXPECT_EQ(aside, 1);
}

TEST_F(SaveGameManagerTest, FailedWriteKeepsTheRecordPendingAndRetries) {
  Record ads("ads");
  ads.RegisterSaveData();
  ads.View();
  // The save folder is a plain file: every write fails.
  const fs::path blocked = h.saveDir() / "blocked";
  std::ofstream(blocked) << "x";
  // The folder is switched only after registering and viewing, so the record is pending when the
  // write fails.
  eng::SaveDir::Set(blocked);
  {
    test::LogCapture log;
    SaveGameManager::I().Save(true, false, true);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "cannot save"), 1u);
  }
  EXPECT_TRUE(ads.changed) << "a failed write must not mark the record as saved";
  eng::SaveDir::Set(h.saveDir());
  // No new view comes before this retry; the flag left up by the failed save is what makes it
  // write.
  SaveGameManager::I().Save(true, false, true);
  EXPECT_FALSE(ads.changed);
  EXPECT_NE(Plain(File()).find(R"(\"RewardAdsViewed\":1)"), std::string::npos);
}

TEST_F(SaveGameManagerTest, InterruptedWriteLeavesTheOldFileWhole) {
  Record ads("ads");
  ads.RegisterSaveData();
  ads.View();
  SaveGameManager::I().Save(true, false, false);
  const std::string before = ReadRaw(File());

  ads.View();
  // The process "dies" once bytes reach the temporary file, before it replaces the old one.
  eng::AtomicFile::SetInterruptHookForTest([](size_t) { return false; });
  SaveGameManager::I().Save(true, false, false);
  // The hook must be taken out again, or later writes would be cut short as well.
  eng::AtomicFile::SetInterruptHookForTest(nullptr);
  EXPECT_EQ(ReadRaw(File()), before);
  EXPECT_TRUE(ads.changed);

  Record back("ads");
  back.RegisterSaveData();
  SaveGameManager::I().Load(true, false);
  // The second view never reached the file, so a new owner reads 1 while the old record still
  // holds 2 and stays marked as changed.
  EXPECT_EQ(back.viewed, 1);
}

TEST_F(SaveGameManagerTest, DeadOwnersAreDropped) {
  {
    // The inner block ends the record's life while the manager still lists it. Its entry must be
    // gone afterwards, or the load below would call a destroyed object.
    Record gone("gone");
    gone.RegisterSaveData();
    EXPECT_EQ(SaveGameManager::I().mMandatory().size(), 1u);
  }
  EXPECT_TRUE(SaveGameManager::I().mMandatory().empty());
  SaveGameManager::I().Load(true, true);  // must not touch the dead owner
}

TEST(LoadGameDictionary, RoundTripAndRejects) {
  LoadGameDictionary d;
  d.Set("a", "1");
  // This value is itself JSON text, so its quotes must survive being escaped and read back.
  // Setting "a" twice puts a repeated key into the round trip too.
  d.Set("b", "{\"x\":2}");
  d.Set("a", "3");
  auto back = LoadGameDictionary::FromJson(d.ToJson());
  // Stops the test here on failure, because the next line dereferences the result.
  ASSERT_TRUE(back);
  EXPECT_EQ(back->entries(), d.entries());
  // The rejects are empty text, an object without the arrays, a bare array, a missing _values, a
  // key that is a number and a value that is null.
  for (const char* bad : {"", "{}", "[]", R"({"_keys":["a"]})", R"({"_keys":[1],"_values":["x"]})",
                          R"({"_keys":["a"],"_values":[null]})"})
    EXPECT_FALSE(LoadGameDictionary::FromJson(bad)) << bad;
}

}  // namespace
}  // namespace tt

namespace tt {
namespace {

// Uses no fixture, because SaveGameManagerTest would install its fixed identifier and hide the
// default one this test compares with the device's.
TEST(SaveGameManagerDevice, ScramblesWithThePerInstallIdentifierByDefault) {
  test::GameHarness h;
  eng::SaveDir::Set(h.saveDir());
  const std::string& id = SaveGameManager::GetUDID();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(id, eng::DeviceInfo::deviceUniqueIdentifier());
}

}  // namespace
}  // namespace tt
