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
// A database file that is not a database, or a FIFO, folder or device at its name (never
// opened: a FIFO would block), is moved aside (with a warning) and a fresh store starts. A
// store that is sound but cannot be opened for writing (a full disk, a read-only or locked
// folder, a read-only file or another user's side files, a folder or FIFO at a side file's
// name) is never replaced: its entries are copied into memory and the game plays on that
// copy, with one warning line; writes then last for the run only and the file stays as it
// was. A store SQLite opens read-only without saying so is found by a trial write
// transaction at open. Without an open store (no file at all could be read), reads give
// defaults and writes are dropped with a warning.
//
// Safe to call from any thread (one lock around the connection). Not for use across fork():
// a child process opens its own store. Durable against the process dying at any moment,
// not against a power cut in the last second or so (see Prefs.cpp for why). A StaticState
// reset closes the store.
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";
  // Start of the warning logged when the file on disk is not a usable store.
  static constexpr const char* kCorruptWarning = "preferences store is not a database, moved aside";

  // Opens (or creates) <dir>/prefs.sqlite, closing any store already open. False only when
  // no store could be opened at all (unwritable directory).
  static bool Open(const std::filesystem::path& dir);
  static void Close();
  // Opens <dir>/prefs.sqlite as an in-memory copy for reading: the file is never written,
  // moved aside or replaced, and writes land in the copy only (a tool that looks at a
  // profile, or plays a journal forward to see what the next start will find). False, with
  // nothing open, when the file is missing or is not a sound store.
  static bool OpenCopy(const std::filesystem::path& dir);
  static bool isOpen();
  // True while the store is the in-memory copy of a file that could not be opened for writing.
  static bool isReadOnlyCopy();
  // Start of the warning logged when the game plays on such a copy.
  static constexpr const char* kReadOnlyWarning = "preferences store cannot be opened for writing";
  // The open store's file; empty when closed.
  static std::filesystem::path file();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  // True when the value is in the database; false (with an error logged) when the store is
  // closed or the write failed (disk full, I/O error). Callers may ignore the result.
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);
  // Several int writes committed as one transaction: a process killed during the call
  // leaves all of them or none (a balance and its ledger totals, for instance).
  static bool SetInts(std::span<const std::pair<std::string, int>> values);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Every entry, in key order: the value as text (ints in decimal, floats to round-trip).
  // Empty when the store is closed.
  struct Entry {
    enum class Type { Int, Float, String };
    std::string key;
    Type type = Type::Int;
    std::string value;
  };
  static std::vector<Entry> Entries();
  // No-op kept for callers written against stores that buffer writes: ours never buffers.
  static void Save() {}

  // Called before every write, batch and delete (kill-safety checks count writes with it
  // to stop a process at an exact one). Empty: none. Kept across Open and Close; a
  // StaticState reset clears it.
  static void SetBeforeWrite(std::function<void()> hook);
};

}  // namespace eng
