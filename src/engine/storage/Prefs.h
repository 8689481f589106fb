#pragma once
// Prefs: the persistent key-value preferences store (int, float, string per key) kept in
// SQLite under the save directory. Every write is committed when the call returns, so a
// process killed at any moment loses no write that returned. A missing key reads as the
// caller's default. Reading a key stored with another type also gives the default.
//
//   eng::Prefs::Open(saveDir);               // once at start (the harness opens a temp one)
//   eng::Prefs::SetInt("level", 3);
//   int level = eng::Prefs::GetInt("level", 0);
//
// A database file that is not a database is moved aside (with a warning) and a fresh
// store starts. Without an open store, reads give defaults and writes are dropped with a
// warning.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  // Opens (or creates) <dir>/prefs.sqlite, closing any store already open. False only when
  // no store could be opened at all (unwritable directory).
  static bool Open(const std::filesystem::path& dir);
  static void Close();
  static bool isOpen();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // No-op kept for callers written against stores that buffer writes: ours never buffers.
  static void Save() {}
};

}  // namespace eng
