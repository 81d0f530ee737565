#pragma once
// The key-value store of integers that keeps the player's progress and settings between runs.
// SqliteKeyValueStore commits every change before returning, so a crash never loses a value that
// was set. A damaged file is set aside and a fresh one started; a file that cannot be written is
// said once, and the game carries on in memory: a bad save file never stops the game.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vessar::platform {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  using Entries = std::vector<std::pair<std::string, int>>;
  // Changes to make together: a value sets its key, none deletes it. Applied in order.
  using Batch = std::vector<std::pair<std::string, std::optional<int>>>;

  virtual int GetInt(const std::string& key, int defaultValue) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  // Sets every entry in one transaction: after a crash either all of them are saved or none.
  virtual void SetInts(const Entries& entries) = 0;
  // Sets and deletes in one transaction: after a crash the store holds all of them or none.
  // Changes that leave a key as it is are skipped; a batch that changes nothing writes nothing.
  virtual void Apply(const Batch& batch) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  // Every entry whose key starts with `prefix`, in key order.
  virtual Entries List(const std::string& prefix) const = 0;
  // True while changes reach disk.
  virtual bool IsPersistent() const = 0;
};

class MemoryKeyValueStore final : public KeyValueStore {
 public:
  MemoryKeyValueStore() = default;
  explicit MemoryKeyValueStore(std::map<std::string, int> values) : values_(std::move(values)) {}

  int GetInt(const std::string& key, int defaultValue) const override;
  void SetInt(const std::string& key, int value) override { values_[key] = value; }
  void SetInts(const Entries& entries) override;
  void Apply(const Batch& batch) override;
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  Entries List(const std::string& prefix) const override;
  bool IsPersistent() const override { return false; }

  const std::map<std::string, int>& values() const { return values_; }

 private:
  std::map<std::string, int> values_;
};

// One SQLite file with one table (key TEXT PRIMARY KEY, value INTEGER). All values are read at
// open and served from memory; every change is a committed transaction with synchronous=FULL,
// and a change that leaves every key as it was commits nothing.
// - A file that is not a database or is damaged is renamed aside ("store.db.damaged-<time>"),
//   one error says so, and a fresh file is started with whatever could be read from the old one.
// - A file that cannot be opened or written (a read-only file, a folder that is gone): one error
//   naming the file and the reason, then the store keeps working in memory only.
// - Another program writing the same file: the lock is waited for and the write retried; a
//   change that still finds it locked waits in memory and is saved with the next change (or when
//   the store closes), never dropped.
class SqliteKeyValueStore final : public KeyValueStore {
 public:
  explicit SqliteKeyValueStore(std::filesystem::path file);
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  int GetInt(const std::string& key, int defaultValue) const override;
  void SetInt(const std::string& key, int value) override;
  void SetInts(const Entries& entries) override;
  void Apply(const Batch& batch) override;
  void DeleteKey(const std::string& key) override;
  bool HasKey(const std::string& key) const override;
  Entries List(const std::string& prefix) const override;
  bool IsPersistent() const override { return db_ != nullptr; }

  const std::filesystem::path& file() const { return file_; }
  // Changes kept in memory because the file was locked when they were made.
  std::size_t unsavedCount() const { return unsaved_.size(); }
  // Transactions committed since the store opened, for the benchmarks' figures.
  std::size_t commitCount() const { return commits_; }

 private:
  // The damage found, if the file is damaged; other faults fall back to memory themselves.
  std::optional<std::string> OpenFile();
  std::optional<std::string> LoadValues();
  int ReadValues();  // the last SQLite code of one pass over the table
  std::optional<std::string> CheckIntegrity();
  void SetAsideAndStartAfresh(const std::string& damage);
  // Writes every unsaved change in one transaction.
  void Save();
  enum class Outcome { Done, Busy, Failed };
  Outcome Step(sqlite3_stmt* statement, std::string& reason);
  Outcome Exec(const char* sql, std::string& reason);
  void FallBackToMemory(const std::string& what, const std::string& reason);
  void Close();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  MemoryKeyValueStore values_;
  std::map<std::string, std::optional<int>> unsaved_;  // none: deleted
  bool saidLocked_ = false;
  std::size_t commits_ = 0;
};

// The per-user data directory for an application: $VESSAR_DATA_DIR if set, else
// $XDG_DATA_HOME/<appName> (when absolute), else $HOME/.local/share/<appName>. None when no
// variable gives one.
std::optional<std::filesystem::path> PersistentStoreDirectory(const std::string& appName);

// Opens "store.db" in the data directory, creating directories as needed. Never fails: when no
// usable file can be had the error is logged and an in-memory store is returned.
std::unique_ptr<KeyValueStore> OpenPersistentStore(const std::string& appName);
// The same in a directory of the caller's choice.
std::unique_ptr<KeyValueStore> OpenStoreIn(const std::filesystem::path& directory);

}  // namespace vessar::platform
