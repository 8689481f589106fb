#include "engine/storage/Prefs.h"

#include <sqlite3.h>
#include <sys/stat.h>


#include <cstdio>
#include <functional>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/SaveSync.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// Stored in the `type` column; a read of another type gives the caller's default.
enum ValueType : int { kInt = 0, kFloat = 1, kString = 2 };

// Durability: WAL with synchronous=NORMAL. Each commit is written to the WAL file before
// sqlite3_step returns, so it lives in the OS once the call returns and a killed process
// loses nothing; only a power cut can drop the last commits (never corrupts the file).
// FULL would also fsync every commit, which costs milliseconds per write on phone flash,
// far over the budget of a store the game writes to during play.
constexpr const char* kJournal = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
// Where the save folder is a copy in memory kept by whole-file copies (the web), the store is
// one file between commits instead: the rollback journal lives only inside each commit, and
// a copy taken between two writes holds the store whole in that one small file (a write-ahead
// log grows to megabytes and would be copied whole after every write).
constexpr const char* kJournalInMemory = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=NORMAL;";
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  value) WITHOUT ROWID;";
constexpr const char* kGetSql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kSetSql = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr int kBusyTimeoutMs = 2000;  // another process on the same save directory

bool IsNotADatabase(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

struct PrefsState {
  std::mutex mutex;  // guards everything below
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;
  fs::path file;
  bool readOnlyCopy = false;  // db is an in-memory copy of `file`
  bool warnedClosed = false;  // one warning per closed spell, not one per write
  std::function<void()> beforeWrite;  // kept by Close; cleared by a StaticState reset
  // Integer reads as the store answered them (nullopt: no integer there), so a value read
  // every frame costs no query. Only this process writes the store, and every write
  // through here forgets the keys it touches first, whether it succeeds or not.
  std::map<std::string, std::optional<int>, std::less<>> ints;

  void CloseLocked() {
    for (sqlite3_stmt** s : {&get, &set, &del, &delAll}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    file.clear();
    readOnlyCopy = false;
    warnedClosed = false;
    ints.clear();
  }
  void Forget(std::string_view key) {
    if (auto it = ints.find(key); it != ints.end()) ints.erase(it);
  }
  void Reset() {
    std::lock_guard lock(mutex);
    CloseLocked();
  }
};

PrefsState& S() {
  static PrefsState s;
  return s;
}

const bool registered = StaticState::Register([] {
  S().Reset();
  S().beforeWrite = nullptr;
});

// Resets the statement (and drops its bindings' references) when a call ends.
class StmtScope {
 public:
  explicit StmtScope(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StmtScope() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StmtScope(const StmtScope&) = delete;
  StmtScope& operator=(const StmtScope&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

enum class OpenResult { kOk, kNotADatabase, kFailed };

// The first error of a failed open, for the log line.
struct OpenError {
  int code = SQLITE_OK;
  std::string message;
};

OpenResult Fail(sqlite3* db, int rc, OpenError* err) {
  err->code = rc;
  err->message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return IsNotADatabase(rc) ? OpenResult::kNotADatabase : OpenResult::kFailed;
}

// quick_check reads every page of every table, so a truncated or overwritten file shows up
// here rather than on some later read. A store of a few dozen keys checks in well under a
// millisecond.
OpenResult QuickCheck(sqlite3* db, OpenError* err) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, err);
  std::string verdict;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (!verdict.empty()) break;
    const auto* text = sqlite3_column_text(stmt, 0);
    verdict = text ? reinterpret_cast<const char*>(text) : "";
  }
  const bool stepFailed = rc != SQLITE_ROW && rc != SQLITE_DONE;
  sqlite3_finalize(stmt);
  if (stepFailed) return Fail(db, rc, err);
  if (verdict != "ok") {
    err->code = SQLITE_CORRUPT;
    err->message = verdict;
    return OpenResult::kNotADatabase;
  }
  return OpenResult::kOk;
}

// Sets the store up in the open connection `db`: checked, schema made, statements prepared,
// `journal` run. Closes `db` on failure.
OpenResult SetUpLocked(PrefsState& s, sqlite3* db, const char* journal, OpenError* err) {
  auto failed = [&](int code) {
    OpenResult r = Fail(db, code, err);
    sqlite3_close_v2(db);
    return r;
  };
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Checks come before anything that writes, so a file that is not ours is moved aside
  // exactly as it was found.
  if (OpenResult r = QuickCheck(db, err); r != OpenResult::kOk) {
    sqlite3_close_v2(db);
    return r;
  }
  int rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  // A valid database whose prefs table has other columns is not ours either: the prepares
  // fail and the file is treated like garbage.
  sqlite3_stmt* stmts[4] = {};
  const char* sql[4] = {kGetSql, kSetSql, kDeleteSql, kDeleteAllSql};
  for (int i = 0; i < 4; ++i) {
    rc = sqlite3_prepare_v3(db, sql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts[i], nullptr);
    if (rc != SQLITE_OK) {
      err->code = SQLITE_NOTADB;
      err->message = sqlite3_errmsg(db);
      for (sqlite3_stmt* st : stmts) sqlite3_finalize(st);
      sqlite3_close_v2(db);
      return OpenResult::kNotADatabase;
    }
  }
  if ((rc = sqlite3_exec(db, journal, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    for (sqlite3_stmt* st : stmts) sqlite3_finalize(st);
    return failed(rc);
  }
  s.db = db;
  s.get = stmts[0];
  s.set = stmts[1];
  s.del = stmts[2];
  s.delAll = stmts[3];
  return OpenResult::kOk;
}

// False when SQLite opened the store but cannot write it: a read-only file, or side files
// it may not write (owned by another user, a folder at "-shm"), make it open read-only
// without a word, and every later write would fail. A write transaction begun and rolled
// back finds out at once; a store busy in another process counts as writable.
bool TakesWrites(sqlite3* db, OpenError* err) {
  if (sqlite3_db_readonly(db, "main") == 1) {
    err->code = SQLITE_READONLY;
    err->message = "the file opens read-only";
    return false;
  }
  const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return true;
  }
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return true;
  err->code = rc;
  err->message = sqlite3_errmsg(db);
  return false;
}

OpenResult TryOpenLocked(PrefsState& s, const fs::path& file, OpenError* err) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    OpenResult r = Fail(db, rc, err);
    sqlite3_close_v2(db);
    return r;
  }
  const OpenResult r = SetUpLocked(s, db, SaveSync::FolderInMemory() ? kJournalInMemory : kJournal, err);
  if (r != OpenResult::kOk) return r;
  if (!TakesWrites(s.db, err)) {
    s.CloseLocked();
    return OpenResult::kFailed;
  }
  s.file = file;
  return r;
}

// What lies at `path` without following a link: regular, missing, or something else.
enum class FileKind { kMissing, kRegular, kOther };
FileKind EntryAt(const fs::path& path) {
  struct stat st {};
  // Nothing to see (or a folder that cannot be looked into): SQLite's own open says why.
  if (::lstat(path.c_str(), &st) != 0) return FileKind::kMissing;
  if (S_ISREG(st.st_mode)) return FileKind::kRegular;
  // A link to a regular file is the player's own arrangement; one to anything else is not.
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return FileKind::kRegular;
  return FileKind::kOther;
}

// True when a companion file (-wal, -shm, -journal) is a FIFO, device, folder or the like:
// SQLite would block on a FIFO or fail on the rest, so only a lock-free read is tried.
bool SideFilesUnusable(const fs::path& file) {
  for (const char* suffix : {"-wal", "-shm", "-journal"})
    if (EntryAt(file.string() + suffix) == FileKind::kOther) return true;
  return false;
}

// "file:<path>?<query>", with the path's URI-special characters escaped.
std::string FileUri(const fs::path& file, const char* query) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '?' || c == '#' || c == '%') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      uri += buf;
    } else {
      uri += c;
    }
  }
  return Concat(uri, "?", query);
}

// The store in `file`, opened read-only, copied into a fresh in-memory connection; null when
// it cannot be read. A plain read-only open comes first (it still sees the last commits in
// the write-ahead log), then an immutable one (no locks, no side files: what still works on
// a full disk or a folder that refuses new files).
sqlite3* CopyIntoMemory(const fs::path& file) {
  // A FIFO at a side file's name would block the plain open for ever.
  const bool sidesUnusable = SideFilesUnusable(file);
  for (const char* query : {"mode=ro", "immutable=1"}) {
    if (sidesUnusable && std::string_view(query) == "mode=ro") continue;
    sqlite3* source = nullptr;
    sqlite3* memory = nullptr;
    bool copied = false;
    if (sqlite3_open_v2(FileUri(file, query).c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK &&
        sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK) {
      sqlite3_backup* backup = sqlite3_backup_init(memory, "main", source, "main");
      copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
      sqlite3_backup_finish(backup);
    }
    sqlite3_close_v2(source);
    if (copied) return memory;
    sqlite3_close_v2(memory);
  }
  return nullptr;
}

// Moves <file> (and its -wal/-shm/-journal companions, which must not be replayed into the
// fresh store) to <file>.corrupt-<UTC stamp>[-n]. Returns the new name, empty on failure.
fs::path MoveAside(const fs::path& file) {
  const fs::path target = AtomicFile::MoveAside(file);
  if (target.empty()) return {};
  std::error_code ec;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path side = file.string() + suffix;
    if (!fs::exists(fs::symlink_status(side, ec))) continue;
    fs::rename(side, target.string() + suffix, ec);
    if (ec) fs::remove_all(side, ec);
  }
  return target;
}

bool WriteClosedLocked(PrefsState& s, std::string_view key) {
  if (!s.warnedClosed) Log::Warning(Concat("preferences store is not open, write dropped: ", Quoted(key)));
  s.warnedClosed = true;
  return false;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Runs a write statement whose parameters are bound; logs a failure.
bool RunWrite(PrefsState& s, sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return true;
  Log::Error(Concat("preferences store: ", what, " ", Quoted(key), " failed: ", sqlite3_errmsg(s.db)));
  return false;
}

// A write that reached the store asks for the save folder's copy (SaveSync), where there is
// one; called outside the lock, with the write's result.
bool AfterWrite(bool ok) {
  if (ok) SaveSync::Changed();
  return ok;
}

// Runs the before-write hook outside the lock (it may end the process).
void BeforeWrite() {
  if (S().beforeWrite) S().beforeWrite();
}

bool Store(std::string_view key, ValueType type, auto bindValue) {
  BeforeWrite();
  auto& s = S();
  return AfterWrite([&] {
    std::lock_guard lock(s.mutex);
    s.Forget(key);
    if (!s.db) return WriteClosedLocked(s, key);
    StmtScope scope(s.set);
    BindKey(s.set, key);
    sqlite3_bind_int(s.set, 2, type);
    bindValue(s.set);
    return RunWrite(s, s.set, "write of", key);
  }());
}

// Calls read(stmt) with the row of `key` when it holds a value of `type`; false otherwise.
template <class Read>
bool Load(std::string_view key, ValueType type, Read read) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.db) return false;
  StmtScope scope(s.get);
  BindKey(s.get, key);
  const int rc = sqlite3_step(s.get);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) Log::Error(Concat("preferences store: read of ", Quoted(key), " failed: ", sqlite3_errmsg(s.db)));
    return false;
  }
  if (sqlite3_column_int(s.get, 0) != type) return false;
  return read(s.get);
}

// Plays on an in-memory copy of the store at file, which stays exactly as it is.
bool OpenCopyLocked(PrefsState& s, const fs::path& file) {
  OpenError err;
  sqlite3* copy = CopyIntoMemory(file);
  if (!copy || SetUpLocked(s, copy, "", &err) != OpenResult::kOk) return false;
  s.file = file;
  s.readOnlyCopy = true;
  return true;
}

}  // namespace

bool Prefs::Open(const fs::path& dir) {
  // Creating the store, moving a bad one aside or changing its journal changes the folder.
  return AfterWrite([&] {
    (void)registered;
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.CloseLocked();
    const fs::path file = dir / kFileName;
    OpenError err;
    OpenResult r = OpenResult::kNotADatabase;
    // A FIFO, folder or device at the store's name is never opened (a FIFO would block start-up
    // for ever): it is not a store, and is moved aside like one that is not a database.
    const FileKind entry = EntryAt(file);
    if (entry == FileKind::kMissing && SideFilesUnusable(file)) {
      // Companions of no store hold nothing of the player's: set aside, so a fresh store starts.
      for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (EntryAt(file.string() + suffix) == FileKind::kOther) AtomicFile::MoveAside(file.string() + suffix);
    }
    if (entry == FileKind::kOther) {
      err.code = SQLITE_NOTADB;
      err.message = "not a regular file";
    } else if (entry == FileKind::kRegular && SideFilesUnusable(file)) {
      // The store itself may be sound: played read-only below, its side files left alone.
      err.code = SQLITE_CANTOPEN;
      err.message = "a companion file is not a regular file";
      r = OpenResult::kFailed;
    } else {
      r = TryOpenLocked(s, file, &err);
    }
    if (r == OpenResult::kNotADatabase) {
      const fs::path aside = MoveAside(file);
      if (aside.empty()) {
        Log::Error(Concat("preferences store ", Quoted(file.string()), " is not a database and cannot be moved aside (", err.message, ")"));
        return false;
      }
      Log::Warning(Concat(kCorruptWarning, ": ", Quoted(file.string()), " -> ", Quoted(aside.string()), " (", err.message, "); starting a fresh store"));
      r = TryOpenLocked(s, file, &err);
    }
    if (r == OpenResult::kFailed && EntryAt(file) == FileKind::kRegular) {
      // The player's progress is there but cannot be written: play on it rather than on a
      // fresh profile, and leave the file exactly as it is.
      if (OpenCopyLocked(s, file)) {
        Log::Warning(Concat(kReadOnlyWarning, ": ", Quoted(file.string()), " (", err.message,
                            "); playing on a read-only copy of the profile, this run's progress will not be kept"));
        return true;
      }
    }
    if (r != OpenResult::kOk) {
      Log::Error(Concat("preferences store ", Quoted(file.string()), " cannot be opened: ", err.message));
      return false;
    }
    return true;
  }());
}

void Prefs::Close() { S().Reset(); }

bool Prefs::OpenCopy(const fs::path& dir) {
  (void)registered;
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.CloseLocked();
  const fs::path file = dir / kFileName;
  return EntryAt(file) == FileKind::kRegular && OpenCopyLocked(s, file);
}

void Prefs::SetBeforeWrite(std::function<void()> hook) {
  std::lock_guard lock(S().mutex);
  S().beforeWrite = std::move(hook);
}

bool Prefs::SetInts(std::span<const std::pair<std::string, int>> values) {
  BeforeWrite();
  auto& s = S();
  return AfterWrite([&] {
    std::lock_guard lock(s.mutex);
    for (const auto& entry : values) s.Forget(entry.first);
    if (!s.db) return WriteClosedLocked(s, values.empty() ? std::string_view("*") : values.front().first);
    if (sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      Log::Error(Concat("preferences store: batch write failed to begin: ", sqlite3_errmsg(s.db)));
      return false;
    }
    bool ok = true;
    for (const auto& [key, value] : values) {
      StmtScope scope(s.set);
      BindKey(s.set, key);
      sqlite3_bind_int(s.set, 2, kInt);
      sqlite3_bind_int(s.set, 3, value);
      if (!(ok = RunWrite(s, s.set, "write of", key))) break;
    }
    if (ok && sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }());
}

bool Prefs::isOpen() {
  std::lock_guard lock(S().mutex);
  return S().db != nullptr;
}

bool Prefs::isReadOnlyCopy() {
  std::lock_guard lock(S().mutex);
  return S().readOnlyCopy;
}

fs::path Prefs::file() {
  std::lock_guard lock(S().mutex);
  return S().file;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.db) return defaultValue;
  if (auto it = s.ints.find(key); it != s.ints.end()) return it->second.value_or(defaultValue);
  StmtScope scope(s.get);
  BindKey(s.get, key);
  const int rc = sqlite3_step(s.get);
  if (rc == SQLITE_ROW) {
    const bool isInt = sqlite3_column_int(s.get, 0) == kInt && sqlite3_column_type(s.get, 1) == SQLITE_INTEGER;
    const std::optional<int> value = isInt ? std::optional<int>(sqlite3_column_int(s.get, 1)) : std::nullopt;
    s.ints.emplace(std::string(key), value);
    return value.value_or(defaultValue);
  }
  if (rc == SQLITE_DONE) {
    s.ints.emplace(std::string(key), std::nullopt);
  } else {
    Log::Error(Concat("preferences store: read of ", Quoted(key), " failed: ", sqlite3_errmsg(s.db)));
  }
  return defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  float out = defaultValue;
  Load(key, kFloat, [&](sqlite3_stmt* st) {
    switch (sqlite3_column_type(st, 1)) {
      case SQLITE_FLOAT: out = static_cast<float>(sqlite3_column_double(st, 1)); return true;
      case SQLITE_NULL: out = std::numeric_limits<float>::quiet_NaN(); return true;  // SQLite keeps NaN as NULL
      default: return false;
    }
  });
  return out;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::string out(defaultValue);
  Load(key, kString, [&](sqlite3_stmt* st) {
    if (sqlite3_column_type(st, 1) != SQLITE_TEXT) return false;
    // Text before bytes, so the length is that of the text form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 1)));
    return true;
  });
  return out;
}

std::vector<Prefs::Entry> Prefs::Entries() {
  std::vector<Entry> out;
  PrefsState& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.db) return out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st, nullptr) != SQLITE_OK)
    return out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    Entry e;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    e.key.assign(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    const int type = sqlite3_column_int(st, 1);
    if (type == kInt) {
      e.type = Entry::Type::Int;
      e.value = std::to_string(sqlite3_column_int(st, 2));
    } else if (type == kFloat) {
      e.type = Entry::Type::Float;
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(static_cast<float>(sqlite3_column_double(st, 2))));
      e.value = sqlite3_column_type(st, 2) == SQLITE_NULL ? "nan" : buf;
    } else {
      e.type = Entry::Type::String;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
      e.value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
    }
    out.push_back(std::move(e));
  }
  sqlite3_finalize(st);
  return out;
}

bool Prefs::SetInt(std::string_view key, int value) {
  return Store(key, kInt, [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); });
}

bool Prefs::SetFloat(std::string_view key, float value) {
  return Store(key, kFloat, [&](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, static_cast<double>(value)); });
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  return Store(key, kString, [&](sqlite3_stmt* st) {
    sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

bool Prefs::HasKey(std::string_view key) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.db) return false;
  StmtScope scope(s.get);
  BindKey(s.get, key);
  return sqlite3_step(s.get) == SQLITE_ROW;
}

void Prefs::DeleteKey(std::string_view key) {
  BeforeWrite();
  auto& s = S();
  AfterWrite([&] {
    std::lock_guard lock(s.mutex);
    s.Forget(key);
    if (!s.db) return WriteClosedLocked(s, key);
    StmtScope scope(s.del);
    BindKey(s.del, key);
    return RunWrite(s, s.del, "delete of", key);
  }());
}

void Prefs::DeleteAll() {
  BeforeWrite();
  auto& s = S();
  AfterWrite([&] {
    std::lock_guard lock(s.mutex);
    s.ints.clear();
    if (!s.db) return WriteClosedLocked(s, "*");
    StmtScope scope(s.delAll);
    return RunWrite(s, s.delAll, "delete of", "*");
  }());
}

}  // namespace eng
