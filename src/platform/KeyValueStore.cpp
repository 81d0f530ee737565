#include "platform/KeyValueStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/Log.h"

namespace vessar::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStoreFileName = "store.db";
// How long one attempt waits for another program's lock, and how many attempts a change makes.
constexpr int kBusyWaitMs = 1000;
constexpr int kAttempts = 5;

// What the file holds, not whether it can be reached, as the first statements that read it find
// it: no database ("file is not a database"), a damaged one ("malformed"), a header that names a
// format SQLite does not know ("unsupported file format") or another program's database whose
// tables do not fit ours. The last two are SQLITE_ERROR: set aside like the others, or the player
// could never save again until the file was deleted by hand.
bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

// "store.db.damaged-20270103-071530" beside the file, numbered when that name is taken.
fs::path AsideName(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path aside = file;
  aside += std::string(".damaged-") + stamp;
  std::error_code ignored;
  for (int n = 2; fs::exists(aside, ignored); ++n) {
    aside = file;
    aside += fmt::format(".damaged-{}-{}", stamp, n);
  }
  return aside;
}

// SQLite's own message plus the operating system's, which often says more ("Not a directory").
std::string Reason(sqlite3* db, int code) {
  // A failed open can leave no handle at all; then the code is the only source for a message.
  if (db == nullptr) return sqlite3_errstr(code);
  std::string reason = sqlite3_errmsg(db);
  if (const int systemError = sqlite3_system_errno(db); systemError != 0)
    reason += fmt::format(" ({})", std::strerror(systemError));
  return reason;
}

// Treats a variable that is set but empty like one that is not set, so the search moves on to the
// next variable.
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The name becomes a single path component. A slash, "." or ".." would move the store to another
// directory, and a null character would end the path early in C calls.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

int MemoryKeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  const auto found = values_.find(key);
  return found != values_.end() ? found->second : defaultValue;
}

void MemoryKeyValueStore::SetInts(const Entries& entries) {
  for (const auto& [key, value] : entries) values_[key] = value;
}

void MemoryKeyValueStore::Apply(const Batch& batch) {
  for (const auto& [key, value] : batch) {
    if (value)
      values_[key] = *value;
    else
      values_.erase(key);
  }
}

KeyValueStore::Entries MemoryKeyValueStore::List(const std::string& prefix) const {
  Entries found;
  for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it)
    found.emplace_back(it->first, it->second);
  return found;
}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
  if (const std::optional<std::string> damage = OpenFile()) SetAsideAndStartAfresh(*damage);
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
  // A last try for changes that found the file locked.
  if (!unsaved_.empty()) Save();
  if (!unsaved_.empty() && db_ != nullptr)
    Log::Error(fmt::format("key-value store \"{}\" stayed locked by another program: {} change(s) of this "
                           "session could not be saved",
                           file_.string(), unsaved_.size()));
  Close();
}

std::optional<std::string> SqliteKeyValueStore::OpenFile() {
  const int openCode = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (openCode != SQLITE_OK) {
    FallBackToMemory("open", Reason(db_, openCode));
    return std::nullopt;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Another running copy of the game may hold the lock for a moment.
  sqlite3_busy_timeout(db_, kBusyWaitMs);

  // The first statement that reads the file is where a corrupt or foreign file shows up.
  const char* setup =
      "PRAGMA synchronous = FULL;"
      "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";
  std::string reason;
  Outcome setupOutcome = Outcome::Busy;
  for (int attempt = 0; attempt < kAttempts && setupOutcome == Outcome::Busy; ++attempt)
    setupOutcome = Exec(setup, reason);
  if (setupOutcome != Outcome::Done) {
    if (IsDamage(sqlite3_extended_errcode(db_))) return reason;
    FallBackToMemory("open", reason);
    return std::nullopt;
  }
  if (const std::optional<std::string> damage = LoadValues()) return damage;
  if (db_ == nullptr) return std::nullopt;
  // A damaged page that the scan did not need (an index page) would be made worse by writing.
  if (const std::optional<std::string> damage = CheckIntegrity()) return damage;

  // A write-protected file opens read-only without complaint; say so now rather than at the
  // first lost save.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    FallBackToMemory("open", "the file is read-only");
    return std::nullopt;
  }

  // A folder that cannot be written shows only when a journal is made next to the file: find
  // out now, so that the player hears of it on start and not at the first lost save.
  Outcome probe = Exec("BEGIN IMMEDIATE", reason);
  if (probe == Outcome::Done) probe = Exec("CREATE TABLE kv_probe (x); DROP TABLE kv_probe;", reason);
  if (probe == Outcome::Done) probe = Exec("COMMIT", reason);
  if (probe != Outcome::Done && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (probe == Outcome::Failed) {
    FallBackToMemory("write", reason);
    return std::nullopt;
  }

  const char* upsertSql = "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)";
  const char* deleteSql = "DELETE FROM kv WHERE key = ?1";
  int code = sqlite3_prepare_v2(db_, upsertSql, -1, &upsert_, nullptr);
  if (code == SQLITE_OK) code = sqlite3_prepare_v2(db_, deleteSql, -1, &delete_, nullptr);
  if (code != SQLITE_OK) FallBackToMemory("open", Reason(db_, code));
  return std::nullopt;
}

std::optional<std::string> SqliteKeyValueStore::LoadValues() {
  int code = SQLITE_BUSY;
  // Another program's write may hold the file past one wait: read again from the start.
  for (int attempt = 0; attempt < kAttempts && (code & 0xff) == SQLITE_BUSY; ++attempt) code = ReadValues();
  if (code == SQLITE_DONE) return std::nullopt;
  // Whatever was read before a damaged page stays in memory.
  if (IsDamage(code)) return Reason(db_, code);
  FallBackToMemory("read", Reason(db_, code));
  return std::nullopt;
}

int SqliteKeyValueStore::ReadValues() {
  sqlite3_stmt* select = nullptr;
  int code = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &select, nullptr);
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    code = sqlite3_step(select);
    if (code != SQLITE_ROW) break;
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    if (keyText == nullptr) continue;
    const std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    const sqlite3_int64 value = sqlite3_column_int64(select, 1);
    if (sqlite3_column_type(select, 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
      Log::Warning(fmt::format("key-value store \"{}\": entry \"{}\" is not a whole number in the "
                               "int range; it is ignored",
                               file_.string(), key));
      continue;
    }
    values_.SetInt(key, static_cast<int>(value));
  }
  sqlite3_finalize(select);
  return code;
}

// Returns nothing for a sound file, else a one-line description. The argument 1 stops the check at
// the first problem, and a check that cannot run counts as damage too.
std::optional<std::string> SqliteKeyValueStore::CheckIntegrity() {
  sqlite3_stmt* check = nullptr;
  int code = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr);
  std::optional<std::string> damage;
  if (code == SQLITE_OK) code = sqlite3_step(check);
  if (code == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    std::string result = text != nullptr ? text : "";
    // The report spans lines; a log line should not.
    for (char& c : result)
      if (c == '\n') c = ' ';
    if (result != "ok") damage = result;
  } else {
    damage = Reason(db_, code);
  }
  sqlite3_finalize(check);
  return damage;
}

void SqliteKeyValueStore::SetAsideAndStartAfresh(const std::string& damage) {
  Close();
  const fs::path aside = AsideName(file_);
  std::error_code error;
  fs::rename(file_, aside, error);
  if (error) {
    FallBackToMemory("set aside", fmt::format("the file is damaged ({}) and cannot be renamed: {}", damage,
                                              error.message()));
    return;
  }
  // A journal left by a crash belongs to the damaged file, not to the fresh one.
  fs::path journal = file_;
  journal += "-journal";
  fs::path asideJournal = aside;
  asideJournal += "-journal";
  std::error_code ignored;
  if (fs::exists(journal, ignored)) fs::rename(journal, asideJournal, ignored);
  Log::Error(fmt::format("the key-value store \"{}\" is damaged ({}); it is kept as \"{}\" and a fresh store is "
                         "started with the {} value(s) that could be read",
                         file_.string(), damage, aside.string(), values_.values().size()));
  if (const std::optional<std::string> again = OpenFile()) {
    FallBackToMemory("start", "the fresh file is damaged too: " + *again);
    return;
  }
  for (const auto& [key, value] : values_.values()) unsaved_[key] = value;
  Save();
}

int SqliteKeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  return values_.GetInt(key, defaultValue);
}

bool SqliteKeyValueStore::HasKey(const std::string& key) const { return values_.HasKey(key); }

KeyValueStore::Entries SqliteKeyValueStore::List(const std::string& prefix) const { return values_.List(prefix); }

void SqliteKeyValueStore::SetInt(const std::string& key, int value) { Apply({{key, value}}); }

void SqliteKeyValueStore::SetInts(const Entries& entries) {
  Batch batch;
  batch.reserve(entries.size());
  for (const auto& [key, value] : entries) batch.emplace_back(key, value);
  Apply(batch);
}

void SqliteKeyValueStore::DeleteKey(const std::string& key) { Apply({{key, std::nullopt}}); }

void SqliteKeyValueStore::Apply(const Batch& batch) {
  bool changed = false;
  for (const auto& [key, value] : batch) {
    const bool present = values_.HasKey(key);
    // The same value again, or deleting a key that is not there: nothing to write.
    if (value ? present && values_.GetInt(key, 0) == *value : !present) continue;
    if (value)
      values_.SetInt(key, *value);
    else
      values_.DeleteKey(key);
    unsaved_[key] = value;
    changed = true;
  }
  if (changed) Save();
}

void SqliteKeyValueStore::Save() {
  if (db_ == nullptr) {
    unsaved_.clear();
    return;
  }
  // The write lock is taken before anything is read: a transaction that read first and then
  // asked for it could be refused at once, without waiting, while another writer commits.
  std::string reason;
  Outcome outcome = Outcome::Busy;
  for (int attempt = 0; attempt < kAttempts && outcome == Outcome::Busy; ++attempt)
    outcome = Exec("BEGIN IMMEDIATE", reason);
  for (auto it = unsaved_.begin(); outcome == Outcome::Done && it != unsaved_.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* statement = value ? upsert_ : delete_;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) sqlite3_bind_int(statement, 2, *value);
    outcome = Step(statement, reason);
  }
  if (outcome == Outcome::Done) {
    outcome = Outcome::Busy;
    for (int attempt = 0; attempt < kAttempts && outcome == Outcome::Busy; ++attempt) outcome = Exec("COMMIT", reason);
  }
  if (outcome == Outcome::Done) {
    unsaved_.clear();
    ++commits_;
    if (saidLocked_) Log::Info(fmt::format("key-value store \"{}\": saving again", file_.string()));
    saidLocked_ = false;
    return;
  }
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (outcome == Outcome::Busy) {
    if (!saidLocked_)
      Log::Warning(fmt::format("key-value store \"{}\" is locked by another program ({}); {} change(s) wait "
                               "and are saved with the next one",
                               file_.string(), reason, unsaved_.size()));
    saidLocked_ = true;
    return;
  }
  const std::string what =
      unsaved_.size() == 1 ? fmt::format("save \"{}\" to", unsaved_.begin()->first) : "save to";
  unsaved_.clear();
  FallBackToMemory(what, reason);
}

SqliteKeyValueStore::Outcome SqliteKeyValueStore::Step(sqlite3_stmt* statement, std::string& reason) {
  const int code = sqlite3_step(statement);
  Outcome outcome = Outcome::Done;
  if (code != SQLITE_DONE) {
    reason = Reason(db_, code);
    outcome = (code & 0xff) == SQLITE_BUSY ? Outcome::Busy : Outcome::Failed;
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return outcome;
}

SqliteKeyValueStore::Outcome SqliteKeyValueStore::Exec(const char* sql, std::string& reason) {
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) return Outcome::Done;
  reason = Reason(db_, code);
  return (code & 0xff) == SQLITE_BUSY ? Outcome::Busy : Outcome::Failed;
}

// The text in what must fit between "cannot" and "the key-value store", as in: write key "level"
// to. Callers build reason beforehand, because Close drops the handle it comes from. values_ is
// left alone.
void SqliteKeyValueStore::FallBackToMemory(const std::string& what, const std::string& reason) {
  Log::Error(fmt::format("cannot {} the key-value store \"{}\": {}; progress is kept in memory "
                         "for this session only and will not be saved",
                         what, file_.string(), reason));
  Close();
}

// Can run twice, as it does when the destructor follows a fallback: finalizing null does nothing,
// and the pointers are cleared here.
void SqliteKeyValueStore::Close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  upsert_ = nullptr;
  delete_ = nullptr;
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// VESSAR_DATA_DIR is used as it stands, without appName. With only HOME=/home/player and appName
// "demo" the result is /home/player/.local/share/demo.
std::optional<std::filesystem::path> PersistentStoreDirectory(const std::string& appName) {
  if (const char* dataDir = NonEmptyEnv("VESSAR_DATA_DIR")) return std::filesystem::path(dataDir);
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory convention asks.
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
    return std::filesystem::path(xdg) / appName;
  if (const char* home = NonEmptyEnv("HOME"))
    return std::filesystem::path(home) / ".local" / "share" / appName;
  return std::nullopt;
}

namespace {

std::unique_ptr<KeyValueStore> InMemory(const std::string& reason) {
  Log::Error(fmt::format("cannot open the key-value store: {}; progress is kept in memory for "
                         "this session only and will not be saved",
                         reason));
  return std::make_unique<MemoryKeyValueStore>();
}

}  // namespace

std::unique_ptr<KeyValueStore> OpenPersistentStore(const std::string& appName) {
  if (!IsPlainName(appName))
    return InMemory(fmt::format("application name \"{}\" is not a plain directory name", appName));
  const std::optional<std::filesystem::path> directory = PersistentStoreDirectory(appName);
  if (!directory) return InMemory("no data directory (none of VESSAR_DATA_DIR, XDG_DATA_HOME, HOME is set)");
  return OpenStoreIn(*directory);
}

std::unique_ptr<KeyValueStore> OpenStoreIn(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  std::error_code ignored;
  if (!error && !std::filesystem::is_directory(directory, ignored))
    error = std::make_error_code(std::errc::not_a_directory);
  if (error)
    return InMemory(fmt::format("cannot create data directory \"{}\": {}", directory.string(), error.message()));

  std::filesystem::path file = std::filesystem::absolute(directory / kStoreFileName, error);
  if (error) file = directory / kStoreFileName;
  return std::make_unique<SqliteKeyValueStore>(std::move(file));
}

}  // namespace vessar::platform
