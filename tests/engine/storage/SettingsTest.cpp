/*
 * Checks loading, typed access and defaults of the process-wide settings. Load takes a file path
 * and returns an empty string on success or a single line describing the first problem. Values
 * live in static state: a good file replaces them all, a refused one leaves them alone, and
 * ResetAll brings the defaults back, so the order of loads and reads within a test matters.
 */
#include "engine/core/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using eng::Settings;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& text) {
    const fs::path p = harness_.saveDir() / "settings.json";
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the path is handed to Load.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    return p;
  }
  tt::test::GameHarness harness_;
};

TEST_F(SettingsTest, FilesAreAcceptedOrRefusedWithOneLineNamingKeyAndFile) {
  struct Case {
    const char* text;
    const char* error;  // after "settings file <path>: "; "" = accepted
  };
  const Case cases[] = {
      {"{}", ""},
      {R"({"remote_values_source": "https://x.example/v.json", "consent_required": true, "ad_fill_rate": 1})", ""},
      {R"({"ad_fill_rate": 0, "ad_load_latency": 0, "services_dependency_check": "fail"})", ""},
      {R"({"foo": 1})", R"(unknown key "foo")"},
      {R"({"Support_Email": "a@b"})", R"(unknown key "Support_Email")"},
      {R"({"remote_values_source": 3})", R"(key "remote_values_source": expected a string)"},
      {R"({"app_id": null})", R"(key "app_id": expected a string)"},
      {R"({"consent_required": "true"})", R"(key "consent_required": expected true or false)"},
      {R"({"consent_required": 1})", R"(key "consent_required": expected true or false)"},
      {R"({"ad_fill_rate": "0.5"})", R"(key "ad_fill_rate": expected a number from 0 to 1)"},
      {R"({"ad_fill_rate": 1.01})", R"(key "ad_fill_rate": expected a number from 0 to 1)"},
      {R"({"ad_fill_rate": -0.1})", R"(key "ad_fill_rate": expected a number from 0 to 1)"},
      {R"({"ad_load_latency": -1})", R"(key "ad_load_latency": expected a number >= 0)"},
      {R"({"ad_load_latency": true})", R"(key "ad_load_latency": expected a number >= 0)"},
      {R"({"services_dependency_check": "maybe"})",
       R"(key "services_dependency_check": expected "available" or "fail")"},
      {R"({"app_id": "a", "app_id": "b"})", R"(key "app_id" appears twice)"},
      {"[1, 2]", "expected a JSON object of settings"},
      {"", "parse error at line 1, column 1"},
      {"{\n  \"app_id\": \"a\",\n  \"ad_fill_rate\": 0.5,,\n}", "parse error at line 3, column 23"},
      {"{\"app_id\": \"a\"", "parse error at line 1, column 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const fs::path file = Write(c.text);
    const std::string err = Settings::Load(file);
    if (*c.error == '\0') {
      EXPECT_EQ(err, "");
      continue;
    }
    const std::string prefix = "settings file " + eng::Quoted(file.string()) + ": ";
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // parse errors may go on with more detail after the position.
    EXPECT_EQ(err.rfind(prefix + c.error, 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
  }
  const std::string missing = Settings::Load(harness_.saveDir() / "absent.json");
  EXPECT_NE(missing.find("absent.json\": cannot be read (No such file or directory)"), std::string::npos) << missing;
  EXPECT_NE(Settings::Load(harness_.saveDir()).find(": is a directory"), std::string::npos);
}

TEST_F(SettingsTest, HostileFilesAreRefusedWithOneLineAndNeverHang) {
  // Opening a fifo for reading blocks until a writer appears, and none ever does here, so Load has
  // to find out the file type before a blocking open.
  const fs::path fifo = harness_.saveDir() / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string text;  // written to the settings file; empty: `file` as it is
    fs::path file;
    const char* error;
  };
  // 1e400 is beyond the largest double, about 1.8e308. The bracket rows must hit the nesting limit
  // before any other complaint, even where the brackets are never closed. The escaped keys decode
  // to a real newline and a NUL, which the message has to show in escaped form to stay on one
  // line. /dev/zero has no end, so reading it until end of file would never finish.
  const Case cases[] = {
      {R"({"ad_load_latency": 1e400})", {}, "number overflow"},
      {std::string(100000, '[') + std::string(100000, ']') + R"( "app_id")", {}, "nested deeper than"},
      {"{\"ad_fill_rate\": " + std::string(5000, '[') + "}", {}, "nested deeper than"},
      {R"({"bad\nkey": 1})", {}, R"(unknown key "bad\nkey")"},
      {R"({"app\u0000id": 1})", {}, R"(unknown key "app\x00id")"},
      {"", "/dev/zero", "not a regular file"},
      {"", fifo, "not a regular file"},
      {"", harness_.saveDir() / "new\nline.json", "cannot be read"},
  };
  for (const Case& c : cases) {
    // Cutting the text keeps the trace short, as one row is over 200,000 characters long.
    SCOPED_TRACE(c.text.substr(0, 40) + c.file.string());
    const fs::path file = c.file.empty() ? Write(c.text) : c.file;
    const std::string err = Settings::Load(file);
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
  }
}

TEST_F(SettingsTest, LoadReplacesValuesAndARefusedFileChangesNone) {
  // These reads expect the defaults, so values loaded by an earlier test in the same process must
  // be gone by now.
  EXPECT_EQ(Settings::GetNumber(Settings::kAdFillRate), 0.9);
  EXPECT_EQ(Settings::GetString(Settings::kServicesDependencyCheck), Settings::kDependencyAvailable);

  ASSERT_EQ(Settings::Load(Write(R"({"ad_fill_rate": 0.25, "consent_required": true, "app_id": "x.y"})")), "");
  EXPECT_EQ(Settings::GetNumber(Settings::kAdFillRate), 0.25);
  EXPECT_TRUE(Settings::GetBool(Settings::kConsentRequired));
  EXPECT_EQ(Settings::GetString(Settings::kAppId), "x.y");

  // Half-valid file: the good key before the bad one must not stick.
  EXPECT_NE(Settings::Load(Write(R"({"app_id": "half", "ad_fill_rate": 2})")), "");
  EXPECT_EQ(Settings::GetString(Settings::kAppId), "x.y");

  // A second good file starts again from the defaults.
  ASSERT_EQ(Settings::Load(Write(R"({"app_id": "z"})")), "");
  // The second file names only app_id, so the 0.25 from the first file falls back to 0.9 instead
  // of carrying over.
  EXPECT_EQ(Settings::GetNumber(Settings::kAdFillRate), 0.9);
  EXPECT_FALSE(Settings::GetBool(Settings::kConsentRequired));

  EXPECT_TRUE(Settings::SetNumber(Settings::kAdLoadLatency, 0.0));
  // A setter refuses a key declared with another type as well as a key that is not declared at
  // all.
  EXPECT_FALSE(Settings::SetNumber(Settings::kAppId, 1.0));
  EXPECT_FALSE(Settings::SetString("nope", "x"));
  eng::StaticState::ResetAll();
  // The 0.0 set above is gone and the default of 1.5 is back, so the reset covers values set in
  // code as well as loaded ones.
  EXPECT_EQ(Settings::GetNumber(Settings::kAdLoadLatency), 1.5);
  EXPECT_NE(Settings::GetString(Settings::kAppId), "z");
}

TEST_F(SettingsTest, WrongReadsLogAnErrorAndGiveEmptyValues) {
  tt::test::LogCapture log;
  EXPECT_EQ(Settings::GetString("undeclared"), "");
  EXPECT_EQ(Settings::GetNumber(Settings::kAppId), 0.0);
  EXPECT_FALSE(Settings::GetBool(Settings::kAdFillRate));
  // One error for each wrong read: an undeclared key, a string read as a number and a number read
  // as a bool.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 3u);
}

// The committed file lists every declared key with its default, and nothing else.
TEST_F(SettingsTest, CommittedFileHoldsEveryKeyWithItsDefault) {
  // The path climbs three folders from this source file to the project root. If the compiler was
  // given a relative path, the test must run from the matching working directory.
  const fs::path file = fs::path(__FILE__).parent_path() / ".." / ".." / ".." / "config" / "settings.json";
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  const auto json = nlohmann::ordered_json::parse(in);
  std::set<std::string> declared;
  for (const auto& k : Settings::Declared()) {
    declared.emplace(k.name);
    // This has to stop the test on a missing key, because indexing a const JSON object with an
    // absent key is undefined.
    ASSERT_TRUE(json.contains(k.name)) << k.name;
    const auto& v = json[std::string(k.name)];
    // The getters return defaults here only because nothing has been loaded yet, which is why the
    // file itself is loaded last.
    switch (k.type) {
      case Settings::Type::String: EXPECT_EQ(v.get<std::string>(), Settings::GetString(k.name)) << k.name; break;
      case Settings::Type::Bool: EXPECT_EQ(v.get<bool>(), Settings::GetBool(k.name)) << k.name; break;
      case Settings::Type::Number: EXPECT_EQ(v.get<double>(), Settings::GetNumber(k.name)) << k.name; break;
    }
    EXPECT_FALSE(k.meaning.empty()) << k.name;
  }
  // Every declared key was found above, so equal counts mean the file has no extra keys.
  EXPECT_EQ(json.size(), declared.size());
  EXPECT_EQ(Settings::Load(file), "");
}

}  // namespace
