/*
 * Runs the in-memory and SQLite key-value stores through one public interface, and checks what the
 * SQLite store leaves on disk. Two helpers, one writing a fixed set of entries and one checking
 * it, hold the memory store, a new database and the reopened database to the same answers. The
 * damage tests build a file with the sqlite3 API or raw bytes, open a store over it, then compare
 * the captured log, the files set aside and a reopened store. Where a block surrounds a store,
 * leaving it closes the store, so later checks see what reached the file. Tests that fork open the
 * database inside the child and leave it through _exit, which keeps the fixture's teardown in the
 * parent.
 */
#include "platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace vessar::platform {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, and the data-directory variables restored afterwards.
class KeyValueStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vessar-kv-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer; the
    // finished name is copied to dir_ afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    for (const char* name : kEnvNames) {
      const char* value = std::getenv(name);
      // An unset variable is kept as nullopt, apart from one set to an empty string, so that
      // TearDown can unset it again.
      savedEnv_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }

  void TearDown() override {
    // savedEnv_ was filled in the order of kEnvNames, so the same index pairs a name with its old
    // value.
    for (std::size_t i = 0; i < std::size(kEnvNames); ++i) SetEnv(kEnvNames[i], savedEnv_[i]);
    // The error_code overload reports a failed removal through `ignored` instead of throwing out
    // of teardown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // nullopt removes the variable, while an empty string leaves it set but empty; the data
  // directory test needs both.
  static void SetEnv(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

  // Replaces the whole file. The stream closes on return, so a store opened next sees all the
  // bytes.
  static void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }

  // A file that cannot be opened reads as an empty string, so a comparison with expected bytes
  // fails instead of throwing.
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // SetUp and TearDown both walk this list; a test that changes a variable not named here would
  // leak the change into later tests.
  static constexpr const char* kEnvNames[] = {"VESSAR_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  fs::path dir_;
  std::vector<std::optional<std::string>> savedEnv_;
};

// Keys come from outside; these must be stored as plain text, never read as SQL.
const std::string kAwkwardKeys[] = {
    "Vessar_UnlockedPerkCount", "", "it's", "a\"b", "x'); DROP TABLE kv; --", "ключ",
    std::string("nul\0byte", 8)};

// Leaves the state that ExpectExercised checks: the awkward keys numbered 0 to 6 in array order,
// both int limits, one overwritten key and one deleted key.
void ExerciseStore(KeyValueStore& store) {
  EXPECT_EQ(store.GetInt("missing", -1), -1);
  EXPECT_FALSE(store.HasKey("missing"));
  int value = 0;
  for (const std::string& key : kAwkwardKeys) store.SetInt(key, value++);
  store.SetInt("min", INT_MIN);
  store.SetInt("max", INT_MAX);
  store.SetInt("over", 1);
  store.SetInt("over", 2);
  store.SetInt("gone", 5);
  store.DeleteKey("gone");
  // Deleting an absent key must neither fail nor create it; ExpectExercised looks for it
  // afterwards.
  store.DeleteKey("never there");
}

// Only reads, so it can run on the store just written and again on a reopened one. It must walk
// kAwkwardKeys in the same order as ExerciseStore, since a key's expected value is its index.
void ExpectExercised(const KeyValueStore& store) {
  int value = 0;
  for (const std::string& key : kAwkwardKeys) {
    EXPECT_TRUE(store.HasKey(key)) << key;
    // The stored values start at 0, so the default of -1 cannot be mistaken for one of them.
    EXPECT_EQ(store.GetInt(key, -1), value++) << key;
  }
  EXPECT_EQ(store.GetInt("min", 0), INT_MIN);
  EXPECT_EQ(store.GetInt("max", 0), INT_MAX);
  EXPECT_EQ(store.GetInt("over", 0), 2);
  EXPECT_FALSE(store.HasKey("gone"));
  // The default 77 differs from the deleted value 5, which shows that the caller's default came
  // back and not an old value.
  EXPECT_EQ(store.GetInt("gone", 77), 77);
  EXPECT_FALSE(store.HasKey("never there"));
}

TEST_F(KeyValueStoreTest, MemoryStoreGetSetDelete) {
  MemoryKeyValueStore store;
  ExerciseStore(store);
  ExpectExercised(store);
  EXPECT_FALSE(store.IsPersistent());
}

TEST_F(KeyValueStoreTest, SqliteStoreKeepsValuesAcrossReopen) {
  const fs::path file = dir_ / "store.db";
  // The capture starts before the first store opens, so messages from opening and closing are
  // counted too.
  LogCapture log;
  {
    SqliteKeyValueStore store(file);
    ASSERT_TRUE(store.IsPersistent());
    ExerciseStore(store);
    ExpectExercised(store);
  }
  SqliteKeyValueStore reopened(file);
  EXPECT_TRUE(reopened.IsPersistent());
  ExpectExercised(reopened);
  EXPECT_TRUE(log.lines().empty());
}

// The files beside `file` whose names start with its own followed by ".damaged-".
std::vector<fs::path> SetAside(const fs::path& file) {
  std::vector<fs::path> found;
  const std::string prefix = file.filename().string() + ".damaged-";
  // Directory order is unspecified, so callers use an element only after asserting that there is
  // exactly one.
  for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  return found;
}

TEST_F(KeyValueStoreTest, AFileThatIsNoDatabaseIsSetAsideAndAFreshStoreStarted) {
  const fs::path file = dir_ / "store.db";
  std::string garbage;
  // The bytes run 11, 48, 85 and so on. As 37 is odd, all 256 values appear before the pattern
  // repeats, and the start does not match the text that opens an SQLite file.
  for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 37 + 11) % 256));
  WriteFile(file, garbage);

  LogCapture log;
  {
    SqliteKeyValueStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    store.SetInt("a", 3);
  }
  // One message, naming the file, the fault and where the old file went; that file is untouched.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "file is not a database"));
  const std::vector<fs::path> aside = SetAside(file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, aside[0].string())) << log.lines()[0].text;
  EXPECT_EQ(ReadFile(aside[0]), garbage);
  // A temporary store opens the file anew after the first one has closed, so the 3 must come from
  // disk.
  EXPECT_EQ(SqliteKeyValueStore(file).GetInt("a", 0), 3);  // the fresh store saves

  // Damaged again the same second: a second name, the first kept.
  WriteFile(file, garbage);
  SqliteKeyValueStore again(file);
  EXPECT_TRUE(again.IsPersistent());
  EXPECT_EQ(SetAside(file).size(), 2u);
}

TEST_F(KeyValueStoreTest, ADamagedFileIsSetAsideAndWhatCouldBeReadIsKept) {
  const fs::path file = dir_ / "store.db";
  // Enough rows to spread the table over many pages, so that damage to the last quarter leaves
  // readable rows in front.
  constexpr int kRows = 3000;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // One transaction around all the inserts spares a commit, and its disk sync, for each of the
  // 3000 rows.
  std::string sql =
      "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL); BEGIN;";
  for (int i = 0; i < kRows; ++i) sql += fmt::format("INSERT INTO kv VALUES ('k{}', {});", i, i);
  sql += "COMMIT;";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  // The connection has to be closed before the file is read as bytes, so that the copy is a
  // finished database.
  sqlite3_close(db);
  // Rows were added in order, so the pages at the end hold the last rows: scribble over them.
  std::string bytes = ReadFile(file);
  // Only the last quarter changes: in a file of 100 pages, pages 76 to 100. The header and the
  // first pages stay whole, so SQLite still recognises the file.
  for (std::size_t i = bytes.size() * 3 / 4; i < bytes.size(); ++i) bytes[i] = '\x5a';
  WriteFile(file, bytes);

  LogCapture log;
  int readBack = 0;
  {
    SqliteKeyValueStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "malformed"));
    for (int i = 0; i < kRows; ++i) {
      const std::string key = fmt::format("k{}", i);
      // A lost row may be missing, but a row that is present must have its own value; a wrong
      // value is a failure.
      if (!store.HasKey(key)) continue;
      ++readBack;
      EXPECT_EQ(store.GetInt(key, -1), i);
    }
    EXPECT_GT(readBack, 0);
    // Together with the check above, this proves that the damage hit some rows and spared others;
    // an undamaged file would give kRows.
    EXPECT_LT(readBack, kRows);
    // 42 differs from the original value 0 of k0. The count after reopening equals readBack only
    // if k0 was among the rows read back, because this call then overwrites a row and adds none.
    store.SetInt("k0", 42);
  }
  const std::vector<fs::path> aside = SetAside(file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), bytes);
  // The fresh file holds what was read, and the change made since.
  SqliteKeyValueStore reopened(file);
  EXPECT_EQ(reopened.List("k").size(), static_cast<std::size_t>(readBack));
  EXPECT_EQ(reopened.GetInt("k0", 0), 42);
  // Still the one message from the first opening: the reopened store found nothing to report.
  EXPECT_EQ(log.lines().size(), 1u);
}

// Files that SQLite opens but cannot use as the store: each is set aside like any damaged file,
// never left in place to keep the game in memory at every start.
TEST_F(KeyValueStoreTest, ADatabaseThatCannotServeAsTheStoreIsSetAsideToo) {
  const struct {
    const char* name;
    const char* sql;      // makes the file
    std::size_t at;       // then these bytes are written over it at `at`
    const char* bytes;
    const char* message;  // part of the error line
  } cases[] = {
      // The header's schema format number (offset 44) past any SQLite knows.
      {"an unknown format in the header", "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)", 44,
       "orma", "unsupported file format"},
      {"another program's table kv", "CREATE TABLE kv (key TEXT, other INTEGER); INSERT INTO kv VALUES ('a', 1)", 0, "",
       "no such column: value"},
      {"an index named kv", "CREATE TABLE t (x); CREATE INDEX kv ON t (x)", 0, "", "there is already an index named kv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own file name, so SetAside, which matches by that name, never counts the
    // file of an earlier case.
    const fs::path file = dir_ / (std::string(c.name) + ".db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::string bytes = ReadFile(file);
    // As many bytes go in as come out, so the file keeps its length; four letters at 44 fill bytes
    // 44 to 47.
    bytes.replace(c.at, std::strlen(c.bytes), c.bytes);
    WriteFile(file, bytes);

    LogCapture log;
    {
      SqliteKeyValueStore store(file);
      EXPECT_TRUE(store.IsPersistent());
      store.SetInt("saved", 5);
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << log.lines()[0].text;
    const std::vector<fs::path> aside = SetAside(file);
    ASSERT_EQ(aside.size(), 1u);
    // The file set aside must equal the damaged bytes exactly, so nothing of the other data is
    // lost by opening it.
    EXPECT_EQ(ReadFile(aside[0]), bytes);
    EXPECT_EQ(SqliteKeyValueStore(file).GetInt("saved", 0), 5);
  }
}

TEST_F(KeyValueStoreTest, ABatchIsSavedTogetherAndKeysAreListedByPrefix) {
  const fs::path file = dir_ / "store.db";
  MemoryKeyValueStore memory;
  SqliteKeyValueStore sqlite(file);
  // The casts give both pointers one type, without which the braced list could not be deduced.
  for (KeyValueStore* store : {static_cast<KeyValueStore*>(&memory), static_cast<KeyValueStore*>(&sqlite)}) {
    SCOPED_TRACE(store->IsPersistent() ? "on disk" : "in memory");
    // "Perks" is here to catch a prefix search through SQL LIKE, where the underscore in "Perk_"
    // would match any character and let "Perks" in.
    store->SetInts({{"Perk_2", 1}, {"Perk_10", 1}, {"Perks", 7}, {"Other", 3}});
    store->SetInt("Perk_2", 5);
    const KeyValueStore::Entries listed = store->List("Perk_");
    // Entries come in byte order of the keys, not numeric order: "Perk_10" stands before "Perk_2"
    // because '1' is less than '2'.
    EXPECT_EQ(listed, (KeyValueStore::Entries{{"Perk_10", 1}, {"Perk_2", 5}}));
    EXPECT_EQ(store->List("").size(), 4u);
    EXPECT_TRUE(store->List("Q").empty());
  }
  // The first SQLite store is still open here, so its values must have been committed when its
  // calls returned, not at closing.
  SqliteKeyValueStore reopened(file);
  EXPECT_EQ(reopened.List("Perk"), (KeyValueStore::Entries{{"Perk_10", 1}, {"Perk_2", 5}, {"Perks", 7}}));
}

// Sets and deletes of one batch commit together; a change that leaves every key as it was
// commits nothing.
TEST_F(KeyValueStoreTest, ABatchSetsAndDeletesInOneCommitAndUnchangedWritesAreSkipped) {
  const fs::path file = dir_ / "store.db";
  {
    SqliteKeyValueStore store(file);
    MemoryKeyValueStore memory;
    for (KeyValueStore* s : {static_cast<KeyValueStore*>(&store), static_cast<KeyValueStore*>(&memory)}) {
      s->SetInts({{"a", 1}, {"b", 2}, {"c", 3}});
      // Entries of a batch take effect in order and the last one for a key wins: c is deleted and
      // then set, so it ends at 5, while b stays deleted.
      s->Apply({{"a", 10}, {"b", std::nullopt}, {"d", 4}, {"c", std::nullopt}, {"c", 5}});
      EXPECT_EQ(s->List(""), (KeyValueStore::Entries{{"a", 10}, {"c", 5}, {"d", 4}}));
    }
    struct Case {
      const char* what;
      KeyValueStore::Batch batch;
      std::size_t commits;
    };
    // The cases run on one store and build on each other. They start from a=10, c=5, d=4; the
    // fourth makes d 5 and the fifth drops a and adds e, which gives the final list after
    // reopening.
    for (const Case& c : std::vector<Case>{
             {"the same values", {{"a", 10}, {"d", 4}}, 0},
             {"deleting what is not there", {{"gone", std::nullopt}}, 0},
             {"an empty batch", {}, 0},
             {"one change among unchanged ones", {{"a", 10}, {"d", 5}, {"gone", std::nullopt}}, 1},
             {"sets and deletes", {{"a", std::nullopt}, {"e", 1}}, 1},
         }) {
      SCOPED_TRACE(c.what);
      // Read anew for each case, so only the commits of this one batch are compared.
      const std::size_t before = store.commitCount();
      store.Apply(c.batch);
      EXPECT_EQ(store.commitCount(), before + c.commits);
    }
    // The single-key calls must skip unchanged writes as well: e is already 1 and "never" does not
    // exist.
    const std::size_t before = store.commitCount();
    store.SetInt("e", 1);
    store.DeleteKey("never");
    EXPECT_EQ(store.commitCount(), before);
  }
  SqliteKeyValueStore reopened(file);
  EXPECT_EQ(reopened.List(""), (KeyValueStore::Entries{{"c", 5}, {"d", 5}, {"e", 1}}));
}

// Two programs saving into one file at the same time both keep every value they set.
TEST_F(KeyValueStoreTest, TwoProcessesSavingAtOnceBothKeepSaving) {
  const fs::path file = dir_ / "store.db";
  constexpr int kWriters = 2;
  constexpr int kValues = 300;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    // The fork comes before any store is opened, since an SQLite connection must not be carried
    // into a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      LogCapture log;
      {
        SqliteKeyValueStore store(file);
        for (int i = 0; i < kValues; ++i) {
          // Every tenth round also saves a pair in one batch: i = 0, 10, up to 290 gives 30
          // batches and 60 more keys for each writer.
          if (i % 10 == 0)
            store.SetInts({{fmt::format("w{}_batch{}_a", w, i), i}, {fmt::format("w{}_batch{}_b", w, i), i}});
          store.SetInt(fmt::format("w{}_{}", w, i), i);
        }
        // A store that lost its file goes on in memory, so the sets alone would not show the
        // failure; exit status 3 tells the parent.
        if (!store.IsPersistent()) {
          for (const LogLine& line : log.lines()) fprintf(stderr, "writer %d: %s\n", w, line.text.c_str());
          _exit(3);
        }
      }
      // _exit skips destructors and the test framework; a normal return would run TearDown in the
      // child and delete the shared directory. The store has closed by now, so errors from closing
      // count too.
      _exit(log.Contains(LogLevel::Error, "") ? 4 : 0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    // A writer killed by a signal fails here as well, because WIFEXITED is then false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
  }
  SqliteKeyValueStore reopened(file);
  for (int w = 0; w < kWriters; ++w) {
    // The prefix "w0_" also matches the "w0_batch" keys, so each writer must show 300 + 30 * 2 =
    // 360 entries.
    EXPECT_EQ(reopened.List(fmt::format("w{}_", w)).size(), static_cast<std::size_t>(kValues + kValues / 10 * 2)) << w;
    EXPECT_EQ(reopened.GetInt(fmt::format("w{}_{}", w, kValues - 1), -1), kValues - 1);
  }
}

TEST_F(KeyValueStoreTest, AStoreInAChosenDirectoryIsMadeThere) {
  LogCapture log;
  {
    // Neither "saves" nor "run" exists yet, so opening must create both levels.
    std::unique_ptr<KeyValueStore> store = OpenStoreIn(dir_ / "saves" / "run");
    EXPECT_TRUE(store->IsPersistent());
    store->SetInt("Vessar_Cleared_X", 1);
  }
  EXPECT_EQ(OpenStoreIn(dir_ / "saves" / "run")->GetInt("Vessar_Cleared_X", 0), 1);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(KeyValueStoreTest, UnopenableLocationLogsErrorAndFallsBackToMemory) {
  // A path below a regular file cannot be opened by any user, root included, which makes the
  // failure independent of permissions.
  const fs::path blocker = dir_ / "not-a-dir";
  WriteFile(blocker, "x");

  {
    LogCapture log;
    SqliteKeyValueStore store(blocker / "store.db");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, (blocker / "store.db").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unable to open database file"));
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k", 0), 1);
  }
  {
    LogCapture log;
    // This time the failure comes from making the data directory, before there is a database to
    // open, so the message names the directory and the system's reason.
    SetEnv("VESSAR_DATA_DIR", (blocker / "data").string());
    std::unique_ptr<KeyValueStore> store = OpenPersistentStore("vessar");
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, (blocker / "data").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Not a directory"));
    store->SetInt("k", 2);
    EXPECT_EQ(store->GetInt("k", 0), 2);
  }
}

TEST_F(KeyValueStoreTest, FailedWriteLogsErrorAndKeepsPlayingInMemory) {
  const fs::path data = dir_ / "data";
  fs::create_directory(data);
  const fs::path file = data / "store.db";
  LogCapture log;
  SqliteKeyValueStore store(file);
  ASSERT_TRUE(store.IsPersistent());
  store.SetInt("saved", 1);

  // Swap the directory for a regular file: the open database stays readable, but the journal
  // a write needs can no longer be created next to it.
  fs::rename(data, dir_ / "moved");
  WriteFile(data, "x");
  store.SetInt("lost", 2);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"lost\""));
  // After the failed write the store holds both the value loaded or saved earlier and the one that
  // could not be saved.
  EXPECT_EQ(store.GetInt("saved", 0), 1);
  EXPECT_EQ(store.GetInt("lost", 0), 2);
  store.SetInt("later", 3);
  store.DeleteKey("saved");
  EXPECT_EQ(store.GetInt("later", 0), 3);
  EXPECT_FALSE(store.HasKey("saved"));
  // One message for the whole loss: the set and delete that follow stay in memory and log nothing
  // more.
  EXPECT_EQ(log.lines().size(), 1u);

  // The database at its new place shows the last commit: "saved" is still there, though it was
  // deleted in memory after the failure.
  SqliteKeyValueStore moved(dir_ / "moved" / "store.db");
  EXPECT_EQ(moved.GetInt("saved", 0), 1);
  EXPECT_FALSE(moved.HasKey("lost"));
}

TEST_F(KeyValueStoreTest, EntriesThatAreNotIntsAreSkippedWithWarning) {
  const fs::path file = dir_ / "store.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // An INTEGER column in SQLite still stores 'abc' as text and 1.5 as a real, and 5000000000 lies
  // past INT_MAX, so three of the four rows do not fit an int.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                         "INSERT INTO kv VALUES ('good', 4), ('text', 'abc'), ('big', 5000000000),"
                         " ('real', 1.5);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  LogCapture log;
  SqliteKeyValueStore store(file);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("good", 0), 4);
  for (const char* bad : {"text", "big", "real"}) {
    EXPECT_FALSE(store.HasKey(bad)) << bad;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("\"") + bad + "\"")) << bad;
  }
  // The skipped row is still in the file under its primary key, so this set has to replace it and
  // not insert beside it.
  store.SetInt("text", 9);
  SqliteKeyValueStore reopened(file);
  EXPECT_EQ(reopened.GetInt("text", 0), 9);
}

TEST_F(KeyValueStoreTest, DataDirectoryFollowsEnvironment) {
  struct Case {
    // nullopt stands for an unset variable, and in `expected` for no directory at all.
    std::optional<std::string> dataDir, xdg, home;
    std::optional<std::string> expected;
  };
  // The first variable wins and is used as it is; the other two get the program's name below them.
  // Empty values count as unset, and a relative XDG path is passed over for HOME.
  const Case cases[] = {
      {"/d/own", "/x", "/h", "/d/own"},
      {std::nullopt, "/x", "/h", "/x/vessar"},
      {"", "/x", "/h", "/x/vessar"},
      {std::nullopt, "relative", "/h", "/h/.local/share/vessar"},
      {std::nullopt, "", "/h", "/h/.local/share/vessar"},
      {std::nullopt, std::nullopt, "/h", "/h/.local/share/vessar"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // All three are set or unset for each case, so nothing of the previous case or the user's
    // environment remains.
    SetEnv("VESSAR_DATA_DIR", c.dataDir);
    SetEnv("XDG_DATA_HOME", c.xdg);
    SetEnv("HOME", c.home);
    const std::optional<fs::path> dir = PersistentStoreDirectory("vessar");
    EXPECT_EQ(dir ? std::optional<std::string>(dir->string()) : std::nullopt, c.expected)
        << c.dataDir.value_or("-") << " " << c.xdg.value_or("-") << " " << c.home.value_or("-");
  }
}

TEST_F(KeyValueStoreTest, OpenPersistentStoreCreatesDirectoriesAndPersists) {
  // VESSAR_DATA_DIR takes precedence, so one set by the user would hide the XDG path under test.
  SetEnv("VESSAR_DATA_DIR", std::nullopt);
  SetEnv("XDG_DATA_HOME", (dir_ / "deep" / "xdg").string());
  LogCapture log;
  {
    std::unique_ptr<KeyValueStore> store = OpenPersistentStore("vessar");
    EXPECT_TRUE(store->IsPersistent());
    store->SetInt("Vessar_UnlockedPerkCount", 3);
  }
  EXPECT_TRUE(fs::is_regular_file(dir_ / "deep" / "xdg" / "vessar" / "store.db"));
  EXPECT_EQ(OpenPersistentStore("vessar")->GetInt("Vessar_UnlockedPerkCount", 0), 3);
  EXPECT_TRUE(log.lines().empty());

  // A name that climbs out of the data directory is refused: the caller still gets a working
  // store, but in memory and with an error logged.
  std::unique_ptr<KeyValueStore> escaping = OpenPersistentStore("../elsewhere");
  EXPECT_FALSE(escaping->IsPersistent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "../elsewhere"));
}

// A process killed in the middle of saving never loses a value whose SetInt had returned.
TEST_F(KeyValueStoreTest, KilledWriterLosesNoCommittedValue) {
  const fs::path file = dir_ / "store.db";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    SqliteKeyValueStore store(file);
    // Endless on purpose: the child ends by the parent's signal, or by _exit with a status that
    // tells a store failure from a pipe failure.
    for (int i = 0;; ++i) {
      store.SetInt("key_" + std::to_string(i), i * 3 + 1);
      if (!store.IsPersistent()) _exit(3);
      // The number goes out only after SetInt has returned, so the pipe never names a value that
      // was not yet saved. A value saved but not yet reported is allowed.
      if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
  }
  // With the parent's write end closed, the pipe reaches end of file once the child is gone.
  close(pipeFds[1]);

  std::vector<int> committed;
  std::string pending;
  // Takes in what one read gives and returns false on timeout, error or end of file. Bytes of an
  // incomplete int wait in `pending` for the next call.
  auto readAvailable = [&](int timeoutMs) {
    pollfd readable{pipeFds[0], POLLIN, 0};
    if (poll(&readable, 1, timeoutMs) <= 0) return false;
    char buffer[256];
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(got));
    while (pending.size() >= sizeof(int)) {
      int key;
      // Copied out with memcpy, as the string's buffer promises no alignment for an int.
      std::memcpy(&key, pending.data(), sizeof key);
      committed.push_back(key);
      pending.erase(0, sizeof key);
    }
    return true;
  };
  // The wait ends at 200 values or five seconds, so a slow disk gives a shorter list and not a
  // hanging test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (committed.size() < 200 && std::chrono::steady_clock::now() < deadline) readAvailable(50);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Numbers written just before the kill may still sit in the pipe; they count as reported and
  // must be found too.
  while (readAvailable(0)) {
  }
  close(pipeFds[0]);

  // Death by signal is required: an exit with 3 or 4 would mean the writer had failed before it
  // was killed.
  ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
  ASSERT_FALSE(committed.empty());
  SqliteKeyValueStore reopened(file);
  EXPECT_TRUE(reopened.IsPersistent());
  for (std::size_t i = 0; i < committed.size(); ++i) {
    ASSERT_EQ(committed[i], static_cast<int>(i));
    // The value follows from the key, 10 giving 31, so a value saved under the wrong key shows up.
    EXPECT_EQ(reopened.GetInt("key_" + std::to_string(i), -1), static_cast<int>(i) * 3 + 1) << i;
  }
}

}  // namespace
}  // namespace vessar::platform
