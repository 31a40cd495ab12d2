// SqlitePrefs: one SQLite file held in memory and written behind.
//
//   Connection / openStore   open one file and check it is a store: quick_check,
//                            schema, WAL; load its rows
//   setAside                 rename a damaged file (and its -wal/-shm) out of the way
//   Writer                   the background thread: batches, commits, retries
//   SqlitePrefs              open, the game-thread side of writes, flush, close
//
// The game thread owns the values (a MemoryPrefs). A write also lands in the
// writer's pending map under a small mutex; the writer swaps the whole map out
// and commits it as one transaction. Nothing on the game thread waits for the
// disk except flush().
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kCommitInterval = std::chrono::seconds(1);  // at most one commit per interval
constexpr auto kRetryInterval = std::chrono::seconds(5);   // after the disk refused a commit
constexpr int kBusyTimeoutMs = 2000;                       // another process holding the file briefly

// The `kind` column. Part of the file format: never renumber.
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kClear = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";

// ---- Connection / openStore ----------------------------------------------------

struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* clear = nullptr;
    ~Connection() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(clear);
        sqlite3_close_v2(db);
    }
};

enum class OpenStatus { Ok, Damaged, Unavailable };

struct OpenResult {
    OpenStatus status = OpenStatus::Unavailable;
    std::string why;  // for the message on stderr
    std::unique_ptr<Connection> conn;
};

// Only these say the bytes are wrong; everything else (no permission, disk
// full, I/O error, busy) is the disk's trouble and the file is left alone.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string describe(sqlite3* db, int rc, const std::string& doing) {
    std::string what = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return doing + ": " + what;
}

OpenResult failure(sqlite3* db, int rc, const std::string& doing) {
    OpenResult r;
    r.status = isDamage(rc) ? OpenStatus::Damaged : OpenStatus::Unavailable;
    r.why = describe(db, rc, doing);
    return r;
}

OpenResult damaged(std::string why) {
    OpenResult r;
    r.status = OpenStatus::Damaged;
    r.why = std::move(why);
    return r;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Steps a statement to its end, collecting the first column of each row.
int queryColumn(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (rc == SQLITE_OK) {
        const int step = sqlite3_step(st);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        const unsigned char* text = sqlite3_column_text(st, 0);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(st);
    return rc;
}

// Adds every row of `prefs` to `into`. Rows of an unknown kind are skipped.
int loadRows(sqlite3* db, MemoryPrefs& into, int& skipped) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr);
    while (rc == SQLITE_OK) {
        const int step = sqlite3_step(st);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        const int type = sqlite3_column_type(st, 2);
        switch (sqlite3_column_int(st, 1)) {
            case kInt: {
                const sqlite3_int64 v = sqlite3_column_int64(st, 2);
                if (type == SQLITE_INTEGER && v >= INT32_MIN && v <= INT32_MAX)
                    into.put(key, static_cast<int32_t>(v));
                else
                    ++skipped;
                break;
            }
            case kFloat:
                // SQLite keeps a NaN as NULL.
                if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
                    into.put(key, static_cast<float>(sqlite3_column_double(st, 2)));
                else if (type == SQLITE_NULL)
                    into.put(key, std::numeric_limits<float>::quiet_NaN());
                else
                    ++skipped;
                break;
            case kText: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                if (type == SQLITE_TEXT)
                    into.put(key,
                             std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 2))));
                else
                    ++skipped;
                break;
            }
            default:
                ++skipped;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

// The file holds our one table with our columns, or nothing at all (a new or
// empty file), in which case the table is made.
OpenResult checkSchema(sqlite3* db) {
    std::vector<std::string> tables;
    int rc = queryColumn(
        db, "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%'",
        tables);
    if (rc != SQLITE_OK) return failure(db, rc, "reading the schema");
    if (tables.empty()) {
        rc = exec(db, kCreateTable);
        if (rc != SQLITE_OK) return failure(db, rc, "creating the table");
        return {OpenStatus::Ok, {}, nullptr};
    }
    if (tables.size() != 1 || tables[0] != "prefs") {
        std::string names;
        for (const auto& t : tables) names += (names.empty() ? "" : ", ") + t;
        return damaged("it holds tables this game did not make (" + names + ")");
    }
    std::vector<std::string> columns;
    rc = queryColumn(db, "SELECT name || ':' || pk FROM pragma_table_info('prefs')", columns);
    if (rc != SQLITE_OK) return failure(db, rc, "reading the schema");
    if (columns != std::vector<std::string>{"key:1", "kind:0", "value:0"})
        return damaged("its table prefs has other columns than key, kind, value");
    return {OpenStatus::Ok, {}, nullptr};
}

// Opens `path` (creating it when absent) and checks it is a store. With `into`,
// the rows are loaded as well. Leaves the file's bytes alone unless it is fine.
OpenResult openStore(const std::string& path, MemoryPrefs* into) {
    auto conn = std::make_unique<Connection>();
    int rc = sqlite3_open_v2(path.c_str(), &conn->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failure(conn->db, rc, "opening the file");
    sqlite3_extended_result_codes(conn->db, 1);
    sqlite3_busy_timeout(conn->db, kBusyTimeoutMs);
    sqlite3* db = conn->db;

    // Checked before anything is written, so a damaged file is set aside as it was.
    std::vector<std::string> check;
    rc = queryColumn(db, "PRAGMA quick_check", check);
    // A file that opened but cannot even be read as a database ("unsupported
    // file format" and the like come back as a plain error) is damaged, not
    // disk trouble: otherwise it would never be set aside and nothing would
    // be saved again.
    if ((rc & 0xff) == SQLITE_ERROR) return damaged(describe(db, rc, "checking the file"));
    if (rc != SQLITE_OK) return failure(db, rc, "checking the file");
    if (check.empty() || check[0] != "ok")
        return damaged("its integrity check says: " + (check.empty() ? std::string("nothing") : check[0]));

    OpenResult schema = checkSchema(db);
    if (schema.status != OpenStatus::Ok) return schema;

    std::vector<std::string> mode;
    rc = queryColumn(db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return failure(db, rc, "switching to WAL");
    if (mode.empty() || mode[0] != "wal") return failure(db, SQLITE_CANTOPEN, "switching to WAL");
    rc = exec(db, "PRAGMA synchronous = NORMAL");
    if (rc != SQLITE_OK) return failure(db, rc, "setting synchronous");

    if (into) {
        int skipped = 0;
        rc = loadRows(db, *into, skipped);
        if (rc != SQLITE_OK) return failure(db, rc, "reading the values");
        if (skipped)
            logWarning("preferences store " + path + ": " + std::to_string(skipped) +
                       " rows of an unknown kind were ignored");
    }

    rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &conn->upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db, kClear, -1, SQLITE_PREPARE_PERSISTENT, &conn->clear, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc, "preparing statements");

    OpenResult ok;
    ok.status = OpenStatus::Ok;
    ok.conn = std::move(conn);
    return ok;
}

// When the file cannot be opened for writing, its values may still be readable:
// the game then starts from them and the writer keeps trying. A WAL file in a
// folder we may not write needs `immutable` (it then reads the main file only).
std::string fileUri(const std::string& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + query;
}

void loadReadOnly(const std::string& path, MemoryPrefs& into) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        MemoryPrefs loaded;
        int skipped = 0;
        const bool ok = sqlite3_open_v2(fileUri(path, query).c_str(), &db,
                                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
                        loadRows(db, loaded, skipped) == SQLITE_OK;
        sqlite3_close_v2(db);
        if (ok) {
            for (const auto& [key, value] : loaded.all()) into.put(key, value);
            return;
        }
    }
}

// ---- setAside -------------------------------------------------------------------

std::string localStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames `path` to `<path>.damaged-<stamp>` (never over an existing file) and
// takes its journal files along, so the fresh store does not replay them.
std::optional<std::string> setAside(const std::string& path, std::string& error) {
    const std::string base = path + ".damaged-" + localStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (fs::exists(fs::symlink_status(path + suffix, ec))) fs::rename(path + suffix, target + suffix, ec);
    return target;
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------

struct SqlitePrefs::Writer {
    explicit Writer(std::string p) : path(std::move(p)) {}

    struct Batch {
        bool clearAll = false;
        std::unordered_map<std::string, PrefsValue> values;
        bool empty() const { return !clearAll && values.empty(); }
    };

    // Shared with the game thread, under `mu`.
    std::mutex mu;
    std::condition_variable wake;    // work, a flush or stop
    std::condition_variable served;  // a flush was served
    std::unordered_map<std::string, PrefsValue> pending;
    bool clearAll = false;  // erase every row before writing `pending`
    uint64_t flushAsked = 0;
    uint64_t flushServed = 0;
    bool stop = false;
    Stats stats{0, 0, true};

    // The writer thread's own (set up by open() before the thread starts).
    const std::string path;
    std::unique_ptr<Connection> conn;
    Clock::time_point lastAttempt{};  // the distant past: the first change commits at once
    bool failing = false;
    bool warned = false;  // the cannot-save message goes out once per process
    std::thread thread;

    bool hasWork() const { return clearAll || !pending.empty(); }
    bool flushWanted() const { return flushAsked > flushServed; }

    void run() {
        std::unique_lock lk(mu);
        for (;;) {
            wake.wait(lk, [&] { return stop || flushWanted() || hasWork(); });
            // Let changes gather: one commit per interval while values keep changing.
            if (!stop && !flushWanted())
                wake.wait_until(lk, lastAttempt + (failing ? kRetryInterval : kCommitInterval),
                                [&] { return stop || flushWanted(); });
            Batch batch{std::exchange(clearAll, false), std::move(pending)};
            pending.clear();
            const uint64_t serving = flushAsked;
            const bool stopping = stop;

            lk.unlock();
            const bool ok = batch.empty() || commit(batch);
            lk.lock();

            if (!batch.empty()) {
                if (ok)
                    ++stats.commits;
                else {
                    ++stats.failedAttempts;
                    requeue(std::move(batch));
                }
                stats.onDisk = ok;
            }
            flushServed = serving;
            served.notify_all();
            if (stopping) return;
        }
    }

    // A failed batch goes back under whatever the game wrote meanwhile.
    void requeue(Batch&& batch) {
        if (clearAll) return;  // erased since: the batch is void
        clearAll = batch.clearAll;
        for (auto& [key, value] : batch.values) pending.try_emplace(key, std::move(value));
    }

    bool commit(const Batch& batch) {
        lastAttempt = Clock::now();
        if (!conn) {
            OpenResult r = openStore(path, nullptr);
            if (r.status != OpenStatus::Ok) return failed(r.why);
            conn = std::move(r.conn);
        }
        sqlite3* db = conn->db;
        int rc = exec(db, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK && batch.clearAll) rc = stepOnce(conn->clear);
        for (auto it = batch.values.begin(); rc == SQLITE_OK && it != batch.values.end(); ++it)
            rc = upsert(it->first, it->second);
        if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
        if (rc != SQLITE_OK) {
            std::string why = describe(db, rc, "writing");
            exec(db, "ROLLBACK");
            conn.reset();  // start from a clean connection next time
            return failed(why);
        }
        if (failing && warned) logInfo("preferences are being saved to " + path + " again");
        failing = false;
        return true;
    }

    int upsert(const std::string& key, const PrefsValue& value) {
        sqlite3_stmt* st = conn->upsert;
        // Keys and texts go in as bound parameters only.
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(st, 2, kInt);
            sqlite3_bind_int(st, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(st, 2, kFloat);
            sqlite3_bind_double(st, 3, *f);
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_int(st, 2, kText);
            sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        const int rc = stepOnce(st);
        sqlite3_clear_bindings(st);
        return rc;
    }

    static int stepOnce(sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    bool failed(const std::string& why) {
        failing = true;
        if (!warned) {
            warned = true;
            logWarning("cannot save the preferences to " + path + " (" + why +
                       "). The game keeps running with them in memory and keeps trying to save them; "
                       "nothing saved earlier is lost.");
        }
        return false;
    }
};

// ---- SqlitePrefs -----------------------------------------------------------------

SqlitePrefs::SqlitePrefs(std::string path)
    : path_(std::move(path)), writer_(std::make_unique<Writer>(path_)) {}

std::unique_ptr<SqlitePrefs> SqlitePrefs::open(const std::string& path) {
    std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(path));
    Writer& w = *store->writer_;

    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up when opening

    OpenResult r = openStore(path, &store->values_);
    bool damagedInPlace = false;  // a damaged file we could not move: never read it again
    if (r.status == OpenStatus::Damaged) {
        r.conn.reset();
        store->values_.deleteAll();  // whatever was read before the damage showed
        std::string error;
        if (auto aside = setAside(path, error)) {
            logWarning("the preferences store " + path + " is damaged (" + r.why +
                       "). It has been moved aside, unchanged, to " + *aside +
                       ", and the game starts again with fresh preferences. Keep that file if you want to "
                       "try to recover it; the game will not touch it again.");
            r = openStore(path, &store->values_);
        } else {
            logWarning("the preferences store " + path + " is damaged (" + r.why +
                       ") and could not be moved aside (" + error +
                       "). The game runs with fresh preferences in memory only and leaves that file as it "
                       "is; move it away to let the game save again.");
            w.warned = true;
            damagedInPlace = true;
        }
    }
    if (r.status == OpenStatus::Ok) {
        w.conn = std::move(r.conn);
    } else {
        r.conn.reset();
        if (!damagedInPlace) loadReadOnly(path, store->values_);
        w.failed(r.why);
        w.stats.onDisk = false;
        w.lastAttempt = Clock::now();
    }
    w.thread = std::thread(&Writer::run, &w);
    return store;
}

SqlitePrefs::~SqlitePrefs() {
    {
        std::lock_guard lk(writer_->mu);
        writer_->stop = true;
    }
    writer_->wake.notify_one();
    writer_->thread.join();
}

void SqlitePrefs::write(const std::string& key, PrefsValue value) {
    if (!values_.put(key, value)) return;  // same value again: nothing new for the disk
    Writer& w = *writer_;
    bool wasIdle;
    {
        std::lock_guard lk(w.mu);
        wasIdle = !w.hasWork();
        w.pending.insert_or_assign(key, std::move(value));
    }
    // While a batch is gathering the writer needs no wake-up; this keeps the
    // common write free of system calls.
    if (wasIdle) w.wake.notify_one();
}

void SqlitePrefs::deleteAll() {
    values_.deleteAll();
    Writer& w = *writer_;
    {
        std::lock_guard lk(w.mu);
        w.pending.clear();
        w.clearAll = true;
    }
    w.wake.notify_one();
}

void SqlitePrefs::flush() {
    Writer& w = *writer_;
    std::unique_lock lk(w.mu);
    const uint64_t ticket = ++w.flushAsked;
    w.wake.notify_one();
    w.served.wait(lk, [&] { return w.flushServed >= ticket; });
}

SqlitePrefs::Stats SqlitePrefs::stats() const {
    std::lock_guard lk(writer_->mu);
    return writer_->stats;
}

}  // namespace engine
