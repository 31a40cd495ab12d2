// SqlitePrefs: one SQLite file held in memory and written behind.
//
//   Connection / openStore   open one file and check it is a store: quick_check,
//                            schema, WAL; load its rows
//   checkSchema              exactly our one table, or something to set aside
//   setAside                 rename a damaged file (and its -wal/-shm) out of the way
//   Writer                   the background thread: batches, commits, retries
//   SqlitePrefs              open, the game-thread side of writes, flush, close
//
// The game thread owns the values (a MemoryPrefs). A write also lands in the
// writer's pending map under a small mutex; the writer swaps the whole map out
// and commits it as one transaction. Nothing on the game thread waits for the
// disk except flush().
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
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

// Foreign: a sound file whose `prefs` table reads, but which carries more than
// this game made (a CHECK, a trigger, ...). Its rows can be saved; the file
// itself cannot be trusted to keep what is written to it.
enum class OpenStatus { Ok, Damaged, Foreign, Unavailable };

struct OpenResult {
    OpenStatus status = OpenStatus::Unavailable;
    std::string why;                   // for the message on stderr
    std::unique_ptr<Connection> conn;  // Ok: ready to write; Foreign: to read the rows from
};

// Only these say the bytes are wrong; everything else (no permission, disk
// full, I/O error, busy) is the disk's trouble and the file is left alone.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Whether SQLite can still have an ordinary buffer (a megabyte).
bool memoryIsThere() {
    void* p = sqlite3_malloc(1 << 20);
    if (!p) return false;
    sqlite3_free(p);
    return true;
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

// A key as it may be shown in a message: control bytes escaped, long ones cut.
std::string printable(const std::string& key) {
    static constexpr char kHex[] = "0123456789abcdef";
    constexpr size_t kShown = 64;
    std::string out = "'";
    for (size_t i = 0; i < key.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        if (c < 0x20 || c == 0x7f || c == '\\' || c == '\'') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += "'";
    if (key.size() > kShown) out += " (" + std::to_string(key.size()) + " bytes)";
    return out;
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

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& t : items) out += (out.empty() ? "" : ", ") + t;
    return out;
}

// The file holds exactly the one table this game makes, as it makes it, or
// nothing at all (a new or empty file), in which case the table is made.
// Anything more is not harmless: a CHECK that refuses the values, a trigger
// that deletes rows, a UNIQUE index or a collation that folds keys would all
// silently lose what the game saves.
OpenResult checkSchema(sqlite3* db) {
    std::vector<std::string> entries;  // "table prefs", "trigger wipe", ...
    int rc = queryColumn(db,
                         "SELECT type || ' ' || name FROM sqlite_schema "
                         "WHERE name NOT LIKE 'sqlite^_%' ESCAPE '^' ORDER BY type, name",
                         entries);
    if (rc != SQLITE_OK) return failure(db, rc, "reading the schema");
    if (entries.empty()) {
        rc = exec(db, kCreateTable);
        if (rc != SQLITE_OK) return failure(db, rc, "creating the table");
        return {OpenStatus::Ok, {}, nullptr};
    }
    std::vector<std::string> sql;
    rc = queryColumn(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", sql);
    if (rc != SQLITE_OK) return failure(db, rc, "reading the schema");
    if (entries == std::vector<std::string>{"table prefs"} && sql == std::vector<std::string>{kCreateTable})
        return {OpenStatus::Ok, {}, nullptr};

    std::vector<std::string> columns;
    rc = queryColumn(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY name", columns);
    if (rc != SQLITE_OK) return failure(db, rc, "reading the schema");
    const std::vector<std::string> ours{"key", "kind", "value"};  // sorted, as `columns`
    const bool readable = std::includes(columns.begin(), columns.end(), ours.begin(), ours.end());
    if (columns.empty()) {
        std::vector<std::string> tables;
        for (const auto& e : entries)
            if (e.starts_with("table ") || e.starts_with("view "))
                tables.push_back(e.substr(e.find(' ') + 1));
        return damaged("it holds tables this game did not make (" + joined(tables) + ")");
    }
    if (!readable) return damaged("its table prefs has other columns than key, kind, value");

    std::vector<std::string> extra;
    for (const auto& e : entries)
        if (e != "table prefs") extra.push_back(e);
    if (sql != std::vector<std::string>{kCreateTable})
        extra.insert(extra.begin(), "a table prefs of its own making");
    OpenResult r;
    r.status = OpenStatus::Foreign;
    r.why = "it holds what this game did not make (" + joined(extra) +
            "), which could refuse or undo what is saved";
    return r;
}

// Opens `path` (creating it when absent) and checks it is a store. With `into`,
// the rows are loaded as well. Leaves the file's bytes alone unless it is fine.
OpenResult openStore(const std::string& path, MemoryPrefs* into, int rowLimitBytes) {
    auto conn = std::make_unique<Connection>();
    int rc = sqlite3_open_v2(path.c_str(), &conn->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failure(conn->db, rc, "opening the file");
    sqlite3_extended_result_codes(conn->db, 1);
    sqlite3_busy_timeout(conn->db, kBusyTimeoutMs);
    if (rowLimitBytes > 0) sqlite3_limit(conn->db, SQLITE_LIMIT_LENGTH, rowLimitBytes);
    sqlite3* db = conn->db;

    // Checked before anything is written, so a damaged file is set aside as it was.
    std::vector<std::string> check;
    rc = queryColumn(db, "PRAGMA quick_check", check);
    // A file that opened but cannot even be read as a database ("unsupported
    // file format" and the like come back as a plain error) is damaged, not
    // disk trouble: otherwise it would never be set aside and nothing would
    // be saved again.
    if ((rc & 0xff) == SQLITE_ERROR) return damaged(describe(db, rc, "checking the file"));
    // A damaged page can claim a size no allocation could hold, and SQLite
    // then answers "out of memory". When an ordinary request still succeeds
    // the machine has memory and the file's bytes are the cause.
    if ((rc & 0xff) == SQLITE_NOMEM && memoryIsThere()) return damaged(describe(db, rc, "checking the file"));
    if (rc != SQLITE_OK) return failure(db, rc, "checking the file");
    if (check.empty() || check[0] != "ok")
        return damaged("its integrity check says: " + (check.empty() ? std::string("nothing") : check[0]));
    // A header that asks for a newer way of writing than this SQLite knows
    // opens read-only without a word, and every save after it would fail: a
    // file the system lets us write that SQLite will not is damaged. (A file
    // the system write-protects is disk trouble, reported as such.)
    if (sqlite3_db_readonly(db, "main") == 1 && ::access(path.c_str(), W_OK) == 0)
        return damaged("its header does not let this game write to it");

    OpenResult schema = checkSchema(db);
    if (schema.status == OpenStatus::Foreign) schema.conn = std::move(conn);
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
    Writer(std::string p, int limit) : path(std::move(p)), rowLimitBytes(limit) {}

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
    Stats stats{.onDisk = true};

    // The writer thread's own (set up by open() before the thread starts).
    const std::string path;
    const int rowLimitBytes;
    std::unique_ptr<Connection> conn;
    std::unordered_set<std::string> refusedKeys;  // each said once
    Clock::time_point lastAttempt{};              // the distant past: the first change commits at once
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
            uint64_t refused = 0;
            const bool ok = batch.empty() || commit(batch, refused);
            lk.lock();

            stats.refusedRows += refused;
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

    // A row the file refuses on its own: too big, or a constraint. The
    // statement is undone but the transaction goes on with the other rows.
    static bool rowRefused(sqlite3* db, int rc) {
        const int primary = rc & 0xff;
        return (primary == SQLITE_TOOBIG || primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH ||
                primary == SQLITE_RANGE) &&
               !sqlite3_get_autocommit(db);
    }

    bool commit(const Batch& batch, uint64_t& refused) {
        lastAttempt = Clock::now();
        if (!conn) {
            OpenResult r = openStore(path, nullptr, rowLimitBytes);
            if (r.status != OpenStatus::Ok) return failed(r.why);
            conn = std::move(r.conn);
        }
        sqlite3* db = conn->db;
        int rc = exec(db, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK && batch.clearAll) rc = stepOnce(conn->clear);
        std::vector<std::pair<std::string, std::string>> refusedNow;  // key, why
        for (auto it = batch.values.begin(); rc == SQLITE_OK && it != batch.values.end(); ++it) {
            rc = upsert(it->first, it->second);
            if (rc != SQLITE_OK && rowRefused(db, rc)) {
                refusedNow.emplace_back(it->first, describe(db, rc, "writing"));
                rc = SQLITE_OK;
            }
        }
        if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
        if (rc != SQLITE_OK) {
            std::string why = describe(db, rc, "writing");
            exec(db, "ROLLBACK");
            conn.reset();  // start from a clean connection next time
            return failed(why);
        }
        if (failing && warned) logInfo("preferences are being saved to " + path + " again");
        failing = false;
        refused = refusedNow.size();
        for (const auto& [key, why] : refusedNow)
            if (refusedKeys.insert(key).second)
                logWarning("the preferences store " + path + " refused the value of " + printable(key) +
                           " (" + why + "). It is kept for this session only; everything else is saved.");
        return true;
    }

    int upsert(const std::string& key, const PrefsValue& value) {
        sqlite3_stmt* st = conn->upsert;
        // Keys and texts go in as bound parameters only, with 64-bit lengths
        // (an int would wrap for a huge text and be read up to a NUL). A bind
        // the file refuses (too big) must not step: it would write a NULL.
        int rc = sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc == SQLITE_OK) {
            if (const int32_t* i = std::get_if<int32_t>(&value)) {
                rc = sqlite3_bind_int(st, 2, kInt);
                if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                rc = sqlite3_bind_int(st, 2, kFloat);
                if (rc == SQLITE_OK) rc = sqlite3_bind_double(st, 3, *f);
            } else {
                const std::string& s = std::get<std::string>(value);
                rc = sqlite3_bind_int(st, 2, kText);
                if (rc == SQLITE_OK)
                    rc = sqlite3_bind_text64(st, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        if (rc == SQLITE_OK) rc = stepOnce(st);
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

SqlitePrefs::SqlitePrefs(std::string path, int rowLimitBytes)
    : path_(std::move(path)), writer_(std::make_unique<Writer>(path_, rowLimitBytes)) {}

std::unique_ptr<SqlitePrefs> SqlitePrefs::open(const std::string& path, int rowLimitBytes) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up when opening

    // Before the file is read at all: what another copy holds is not ours to load.
    std::shared_ptr<StoreLock> lock = StoreLock::acquire(path);
    std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(path, rowLimitBytes));
    store->lock_ = std::move(lock);
    Writer& w = *store->writer_;

    OpenResult r = openStore(path, &store->values_, rowLimitBytes);
    bool damagedInPlace = false;  // a damaged file we could not move: never read it again
    if (r.status == OpenStatus::Foreign) {
        // Keep every valid value, then set the file aside as for damage: the
        // fresh store gets them all in its first commit.
        MemoryPrefs salvaged;
        int skipped = 0;
        loadRows(r.conn->db, salvaged, skipped);  // a read that stops half-way keeps what it read
        r.conn.reset();
        std::string error;
        if (auto aside = setAside(path, error)) {
            logWarning(
                "the preferences store " + path + " is not as this game makes it (" + r.why +
                "). It has been moved aside, unchanged, to " + *aside + "; its " +
                std::to_string(salvaged.all().size()) + " values carry on in a fresh store" +
                (skipped ? " (" + std::to_string(skipped) + " rows of an unknown kind were left)" : "") +
                ".");
            r = openStore(path, &store->values_, rowLimitBytes);
        } else {
            logWarning("the preferences store " + path + " is not as this game makes it (" + r.why +
                       ") and could not be moved aside (" + error +
                       "). The game runs on its values in memory only and leaves that file as it is; move "
                       "it away to let the game save again.");
            w.warned = true;
            damagedInPlace = true;
            r = damaged(r.why);
        }
        for (const auto& [key, value] : salvaged.all()) {
            store->values_.put(key, value);
            w.pending.insert_or_assign(key, value);
        }
    } else if (r.status == OpenStatus::Damaged) {
        r.conn.reset();
        store->values_.deleteAll();  // whatever was read before the damage showed
        std::string error;
        if (auto aside = setAside(path, error)) {
            logWarning("the preferences store " + path + " is damaged (" + r.why +
                       "). It has been moved aside, unchanged, to " + *aside +
                       ", and the game starts again with fresh preferences. Keep that file if you want to "
                       "try to recover it; the game will not touch it again.");
            r = openStore(path, &store->values_, rowLimitBytes);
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
