/*
 * Keeps integer values in a map in memory and copies each change to an SQLite file for as long as
 * that file works. Open loads the table into values_, checks the file and prepares the two
 * statements that SetInt and DeleteKey reuse; reads are answered from values_ alone. The state
 * shared by all of this is db_: once FallBackToMemory has closed it and set it to null, changes
 * stop at the map and nothing opens the file again. OpenPersistentStore picks the directory and
 * returns a plain in-memory store when it cannot get one.
 */
#include "platform/KeyValueStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/Log.h"

namespace vessar::platform {
namespace {

// Progress is looked up under this name, so after a rename existing files are no longer found.
constexpr const char* kStoreFileName = "store.db";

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

// A failed Open is not reported to the caller: the object is usable either way, and IsPersistent
// tells which case holds.
SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
  Open();
}

SqliteKeyValueStore::~SqliteKeyValueStore() { Close(); }

// The steps run in a fixed order: values are loaded before the integrity check, so what could be
// read from a damaged file is still there in memory. Each failure ends in FallBackToMemory and
// leaves db_ null.
void SqliteKeyValueStore::Open() {
  const int openCode = sqlite3_open_v2(file_.c_str(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually hands back a handle even when opening fails. Reason takes the message from it,
  // and FallBackToMemory then releases it.
  if (openCode != SQLITE_OK) {
    FallBackToMemory("open", Reason(db_, openCode));
    return;
  }
  // Failures now carry detailed codes, so comparing one with a basic code such as SQLITE_BUSY
  // would need masking. SQLITE_OK, SQLITE_ROW and SQLITE_DONE stay the same.
  sqlite3_extended_result_codes(db_, 1);
  // Another running copy of the game may hold the lock for a moment.
  sqlite3_busy_timeout(db_, 2000);

  // The first statement that reads the file is where a corrupt or foreign file shows up.
  const char* setup =
      "PRAGMA synchronous = FULL;"
      "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";
  if (const int code = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr); code != SQLITE_OK) {
    FallBackToMemory("open", Reason(db_, code));
    return;
  }

  LoadValues();
  // LoadValues returns nothing; a null db_ is the sign that it failed and has already logged the
  // reason.
  if (db_ == nullptr) return;
  // A damaged page that the scan did not need (an index page) would be made worse by writing.
  if (const std::optional<std::string> damage = CheckIntegrity()) {
    FallBackToMemory("use", "the file is damaged: " + *damage);
    return;
  }

  // A write-protected file opens read-only without complaint; say so now rather than at the
  // first lost save.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    FallBackToMemory("open", "the file is read-only");
    return;
  }

  // The key is the primary key, so this one statement both adds a new key and overwrites an
  // existing one.
  const char* upsertSql = "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)";
  const char* deleteSql = "DELETE FROM kv WHERE key = ?1";
  int code = sqlite3_prepare_v2(db_, upsertSql, -1, &upsert_, nullptr);
  // Skipped if the first prepare failed, so code keeps the first error. Close copes with a
  // statement that is still null.
  if (code == SQLITE_OK) code = sqlite3_prepare_v2(db_, deleteSql, -1, &delete_, nullptr);
  if (code != SQLITE_OK) FallBackToMemory("open", Reason(db_, code));
}

void SqliteKeyValueStore::LoadValues() {
  sqlite3_stmt* select = nullptr;
  int code = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &select, nullptr);
  // Starts on SQLITE_OK from the prepare and goes on with SQLITE_ROW from each step. A failed
  // prepare skips the loop, and its code reaches the check at the end.
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    code = sqlite3_step(select);
    if (code != SQLITE_ROW) break;
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    if (keyText == nullptr) continue;
    // The text belongs to SQLite and is valid only until the next step, so it is copied here.
    // Taking the length from SQLite keeps keys that contain a null character whole.
    const std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    const sqlite3_int64 value = sqlite3_column_int64(select, 1);
    // SQLite integers have 64 bits: 3000000000 lies above INT_MAX and the cast to int would change
    // it. Such a row is skipped but stays in the file.
    if (sqlite3_column_type(select, 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
      Log::Warning(fmt::format("key-value store \"{}\": entry \"{}\" is not a whole number in the "
                               "int range; it is ignored",
                               file_.string(), key));
      continue;
    }
    values_.SetInt(key, static_cast<int>(value));
  }
  // Runs before a possible fallback, because an unfinalized statement would keep the connection
  // alive after sqlite3_close_v2.
  sqlite3_finalize(select);
  // Whatever was read before a damaged page stays in memory.
  if (code != SQLITE_DONE) FallBackToMemory("read", Reason(db_, code));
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

int SqliteKeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  return values_.GetInt(key, defaultValue);
}

bool SqliteKeyValueStore::HasKey(const std::string& key) const { return values_.HasKey(key); }

// Memory is changed first, so the value holds for this session even if the write fails. After a
// failed write db_ is null, and later calls return early without logging again.
void SqliteKeyValueStore::SetInt(const std::string& key, int value) {
  values_.SetInt(key, value);
  if (db_ == nullptr) return;
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(upsert_, 2, value);
  if (const std::optional<std::string> failure = Execute(upsert_))
    FallBackToMemory(fmt::format("write key \"{}\" to", key), *failure);
}

// Deleting a key that is not in the table still ends in SQLITE_DONE and is no failure.
void SqliteKeyValueStore::DeleteKey(const std::string& key) {
  values_.DeleteKey(key);
  if (db_ == nullptr) return;
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const std::optional<std::string> failure = Execute(delete_))
    FallBackToMemory(fmt::format("delete key \"{}\" from", key), *failure);
}

// Runs one change in autocommit mode: when no failure is returned it is committed and synced.
std::optional<std::string> SqliteKeyValueStore::Execute(sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  std::optional<std::string> failure;
  // The message is fetched before the calls below, since later calls on the connection may replace
  // it.
  if (code != SQLITE_DONE) failure = Reason(db_, code);
  // A statement must be reset before new values can be bound; clearing the bindings then drops the
  // copied key.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return failure;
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

std::unique_ptr<KeyValueStore> OpenPersistentStore(const std::string& appName) {
  // Covers failures before an SQLite store exists. Later ones are handled inside
  // SqliteKeyValueStore, so callers should ask IsPersistent and not go by the type returned.
  auto inMemory = [](const std::string& reason) -> std::unique_ptr<KeyValueStore> {
    Log::Error(fmt::format("cannot open the key-value store: {}; progress is kept in memory for "
                           "this session only and will not be saved",
                           reason));
    return std::make_unique<MemoryKeyValueStore>();
  };
  if (!IsPlainName(appName))
    return inMemory(fmt::format("application name \"{}\" is not a plain directory name", appName));
  const std::optional<std::filesystem::path> directory = PersistentStoreDirectory(appName);
  if (!directory)
    return inMemory("no data directory (none of VESSAR_DATA_DIR, XDG_DATA_HOME, HOME is set)");

  std::error_code error;
  std::filesystem::create_directories(*directory, error);
  std::error_code ignored;
  // A path that exists but is no directory is turned into an error here, as is one whose type
  // cannot be determined.
  if (!error && !std::filesystem::is_directory(*directory, ignored))
    error = std::make_error_code(std::errc::not_a_directory);
  if (error)
    return inMemory(fmt::format("cannot create data directory \"{}\": {}", directory->string(),
                                error.message()));

  // A relative data directory is resolved now, so a later change of working directory does not
  // matter and log messages show the full path. If that fails, the path is used as given.
  std::filesystem::path file = std::filesystem::absolute(*directory / kStoreFileName, error);
  if (error) file = *directory / kStoreFileName;
  return std::make_unique<SqliteKeyValueStore>(std::move(file));
}

}  // namespace vessar::platform
