#pragma once
// The persistent key-value store of integers that keeps the player's progress between runs.
// SqliteKeyValueStore commits every change on its own before returning, so a crash never loses a
// value that was set. When its file cannot be used it logs why and carries on in memory: a bad
// save file costs the saved progress, never the game.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vessar::platform {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual int GetInt(const std::string& key, int defaultValue) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  // True while changes reach disk.
  virtual bool IsPersistent() const = 0;
};

class MemoryKeyValueStore final : public KeyValueStore {
 public:
  MemoryKeyValueStore() = default;
  explicit MemoryKeyValueStore(std::map<std::string, int> values) : values_(std::move(values)) {}

  int GetInt(const std::string& key, int defaultValue) const override;
  void SetInt(const std::string& key, int value) override { values_[key] = value; }
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  bool IsPersistent() const override { return false; }

  const std::map<std::string, int>& values() const { return values_; }

 private:
  std::map<std::string, int> values_;
};

// One SQLite file with one table (key TEXT PRIMARY KEY, value INTEGER). All values are read at
// open and served from memory; every set and delete is its own committed transaction with
// synchronous=FULL. If the file cannot be opened, is not a database, is damaged, is read-only,
// or a write fails, an error naming the file and the reason is logged once and the store keeps
// working in memory only, with whatever it could read. A broken file is left untouched.
class SqliteKeyValueStore final : public KeyValueStore {
 public:
  explicit SqliteKeyValueStore(std::filesystem::path file);
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  int GetInt(const std::string& key, int defaultValue) const override;
  void SetInt(const std::string& key, int value) override;
  void DeleteKey(const std::string& key) override;
  bool HasKey(const std::string& key) const override;
  bool IsPersistent() const override { return db_ != nullptr; }

  const std::filesystem::path& file() const { return file_; }

 private:
  void Open();
  void LoadValues();
  std::optional<std::string> CheckIntegrity();
  std::optional<std::string> Execute(sqlite3_stmt* statement);
  void FallBackToMemory(const std::string& what, const std::string& reason);
  void Close();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  MemoryKeyValueStore values_;
};

// The per-user data directory for an application: $VESSAR_DATA_DIR if set, else
// $XDG_DATA_HOME/<appName> (when absolute), else $HOME/.local/share/<appName>. None when no
// variable gives one.
std::optional<std::filesystem::path> PersistentStoreDirectory(const std::string& appName);

// Opens "store.db" in the data directory, creating directories as needed. Never fails: when no
// usable file can be had the error is logged and an in-memory store is returned.
std::unique_ptr<KeyValueStore> OpenPersistentStore(const std::string& appName);

}  // namespace vessar::platform
