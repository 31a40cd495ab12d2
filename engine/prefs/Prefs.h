#pragma once
// The preferences store: everything the player owns, has unlocked or has chosen,
// as a map from case-sensitive text keys to one of three kinds of value.
// The game reads and writes it through the process-wide access point `engine::Prefs` at the bottom of this
// file.
//
//   PrefsStore   the interface the game sees
//   MemoryPrefs  in memory only (tests, and the store used before install)
//   SqlitePrefs  one SQLite file, held in memory and written behind by a thread
//   Prefs::      the installed store, as free functions
//
// Reads and writes are meant for the game thread. Only SqlitePrefs' own writer
// thread ever touches the disk.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/prefs/StoreLock.h"

namespace engine {

// 32-bit signed integer, 32-bit float or text. The alternative is the kind.
using PrefsValue = std::variant<int32_t, float, std::string>;

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    // A key that is absent, or holds another kind than the one asked for,
    // reads as `def` (no conversion between kinds).
    virtual int getInt(const std::string& key, int def = 0) const = 0;
    virtual float getFloat(const std::string& key, float def = 0.f) const = 0;
    virtual std::string getString(const std::string& key, const std::string& def = {}) const = 0;

    // A write replaces whatever the key held, of whatever kind; the next read sees it at once.
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;

    virtual bool hasKey(const std::string& key) const = 0;
    // Erases every key.
    virtual void deleteAll() = 0;
    // Returns once everything written so far is on disk (or the disk refused it).
    // Called at every scene load and at exit.
    virtual void flush() {}
    // Called once a frame by the main loop.
    virtual void tick() {}
};

class MemoryPrefs final : public PrefsStore {
public:
    int getInt(const std::string& key, int def = 0) const override;
    float getFloat(const std::string& key, float def = 0.f) const override;
    std::string getString(const std::string& key, const std::string& def = {}) const override;
    void setInt(const std::string& key, int value) override { put(key, int32_t{value}); }
    void setFloat(const std::string& key, float value) override { put(key, value); }
    void setString(const std::string& key, const std::string& value) override { put(key, value); }
    bool hasKey(const std::string& key) const override { return values_.count(key) != 0; }
    void deleteAll() override { values_.clear(); }

    // Stores `value` under `key`. False when the key already held exactly this
    // kind and value (bit for bit), so a caller can skip writing it again.
    bool put(const std::string& key, PrefsValue value);
    const PrefsValue* find(const std::string& key) const;
    const std::unordered_map<std::string, PrefsValue>& all() const { return values_; }

private:
    std::unordered_map<std::string, PrefsValue> values_;
};

// One SQLite file (table `prefs(key, kind, value)`), loaded whole at open and
// written behind: a write changes memory and queues the key; the writer thread
// commits the queue in one transaction, at once when it has been idle and then
// at most once a second while values keep changing, so a change is on disk
// within a second. WAL with synchronous=NORMAL: a killed process leaves a store
// that opens, missing at most the last second of changes.
//
// A file that is not a valid store is renamed to `<path>.damaged-<YYYYmmdd-HHMMSS>`
// and a fresh store begins. A file whose table is ours but carries anything
// more (a CHECK, a trigger, an index, another table: things that would refuse
// or undo what the game saves) is set aside the same way, and its valid values
// carry on in the fresh store. A disk that refuses writes leaves the game
// running on memory while the writer keeps retrying. Each is said once on
// stderr. A row the file refuses on its own (too big) stays in memory only and
// does not hold back the others.
//
// One process at a time: the store is held through a StoreLock (StoreLock.h).
class SqlitePrefs final : public PrefsStore {
public:
    // Never fails for the disk's sake: at worst the store lives in memory until
    // the disk takes it. Throws StoreInUse when another live process holds it.
    // `rowLimitBytes` caps one key or value on disk (0: SQLite's own limit, a
    // gigabyte); a row over it is kept in memory only.
    static std::unique_ptr<SqlitePrefs> open(const std::string& path, int rowLimitBytes = 0);
    ~SqlitePrefs() override;  // commits what is pending, then stops the writer

    int getInt(const std::string& key, int def = 0) const override { return values_.getInt(key, def); }
    float getFloat(const std::string& key, float def = 0.f) const override {
        return values_.getFloat(key, def);
    }
    std::string getString(const std::string& key, const std::string& def = {}) const override {
        return values_.getString(key, def);
    }
    void setInt(const std::string& key, int value) override { write(key, int32_t{value}); }
    void setFloat(const std::string& key, float value) override { write(key, value); }
    void setString(const std::string& key, const std::string& value) override { write(key, value); }
    bool hasKey(const std::string& key) const override { return values_.hasKey(key); }
    void deleteAll() override;
    void flush() override;

    const std::string& path() const { return path_; }

    // What the writer has done so far, for tests and the benchmark.
    struct Stats {
        uint64_t commits = 0;         // transactions that reached the disk
        uint64_t failedAttempts = 0;  // attempts the disk refused (retried later)
        uint64_t refusedRows = 0;     // rows the file refused on their own (kept in memory only)
        bool onDisk = false;          // the last attempt succeeded (or none was needed yet)
    };
    Stats stats() const;

private:
    struct Writer;  // PrefsSqlite.cpp
    SqlitePrefs(std::string path, int rowLimitBytes);
    void write(const std::string& key, PrefsValue value);

    std::string path_;
    std::shared_ptr<StoreLock> lock_;  // released after the writer's last commit
    MemoryPrefs values_;               // the truth; only the game thread touches it
    std::unique_ptr<Writer> writer_;
};

// `$XDG_DATA_HOME/sniper/prefs.sqlite`, or `~/.local/share/sniper/prefs.sqlite`.
std::string defaultPrefsPath();

// The process-wide store the game reads and writes. Until something is
// installed, an in-memory store serves.
namespace Prefs {
void install(std::unique_ptr<PrefsStore> store);  // the previous store is flushed and closed
PrefsStore& store();

int getInt(const std::string& key, int def = 0);
float getFloat(const std::string& key, float def = 0.f);
std::string getString(const std::string& key, const std::string& def = {});
void setInt(const std::string& key, int value);
void setFloat(const std::string& key, float value);
void setString(const std::string& key, const std::string& value);
bool hasKey(const std::string& key);
void deleteAll();
void flush();
void tick();
}  // namespace Prefs

}  // namespace engine
