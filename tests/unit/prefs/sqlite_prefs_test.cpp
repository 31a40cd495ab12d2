// SqlitePrefs on a real disk: write-behind timing, erase ordering, a killed
// process, damaged files, and a disk that refuses writes. The disk's view is
// read through a separate SQLite connection; hostile cases run in forked
// children (killed, or with a lowered file-size limit, or as another user).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "engine/prefs/Prefs.h"
#include "tests/unit/prefs/TempDir.h"

using engine::SqlitePrefs;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// ---- the disk's view ---------------------------------------------------------------

std::optional<int64_t> diskInt(const std::string& path, const std::string& key) {
    // A failed open usually still leaves a handle behind, which is why the close below stands
    // outside the if. Closing a null handle does nothing.
    sqlite3* db = nullptr;
    std::optional<int64_t> out;
    // Opening read-only means a file that is not there yet is not created by looking at it.
    // Callers poll before the first commit, and such a poll reads as nothing.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // Integers are stored with kind 0, so a key holding another kind reads as absent here. A
        // table that does not exist yet fails the prepare and also ends as nothing.
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND kind = 0", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
        }
        // The statement has to go before the connection, since sqlite3_close refuses to close
        // while one is open. Finalizing the null left by a failed prepare is harmless.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Polls until the disk holds `value` under `key`; the time it took, or nothing after `limit`.
std::optional<Clock::duration> waitForDisk(const std::string& path, const std::string& key, int64_t value,
                                           Clock::duration limit = 3s) {
    const auto start = Clock::now();
    while (Clock::now() - start < limit) {
        // Each poll opens a fresh connection and so sees committed data only, not what the store
        // holds in memory. An empty optional never equals a value, so a missing row keeps the loop
        // going.
        if (diskInt(path, key) == value) return Clock::now() - start;
        std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
}

// Paths come back in directory order, which is unspecified, so a caller that expects more than one
// has to sort them.
std::vector<std::string> damagedFiles(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // SQLite's companion files are left out, so a store set aside together with its -wal and
        // -shm counts once.
        if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
            out.push_back(e.path().string());
    }
    return out;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// ---- forked children -----------------------------------------------------------------
// A child runs `body` with its stderr on a pipe and exits with body's result.
// Inside a child, CHILD_CHECK says what failed on stderr and exits non-zero.

#define CHILD_CHECK(cond)                                                               \
    do {                                                                                \
        if (!(cond)) {                                                                  \
            std::fprintf(stderr, "child check failed, line %d: %s\n", __LINE__, #cond); \
            return 1;                                                                   \
        }                                                                               \
    } while (0)

// A pid of -1 means that no child was started.
struct Child {
    pid_t pid = -1;
    int err = -1;  // read end of the child's stderr
};

// The child works on a copy of the parent's memory, so a body may capture the test's locals by
// reference, but what it changes there never reaches the parent. Results come back through the
// exit code, stderr or the disk.
Child startChild(const std::function<int()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDERR_FILENO);
        close(fds[1]);
        // _exit ends the child without unwinding the test's frames, so the parent's TempDir is not
        // destroyed a second time from here. Objects local to body, such as its store, are already
        // closed when body returns.
        _exit(body());
    }
    // The parent must drop its own write end, or the read loop in finish would never see the end
    // of the pipe.
    close(fds[1]);
    return {pid, fds[0]};
}

struct Finished {
    int status = -1;  // exit code, or -signal
    std::string stderrText;
};

// Call it once per child: it closes the pipe and reaps the process. It blocks until the child has
// ended, so a child that runs forever has to be killed first.
Finished finish(Child c) {
    Finished f;
    char buf[4096];
    // The pipe is drained before waiting. The other way round, a child with more to say than the
    // pipe holds would block on its write while the parent waited for it to exit.
    for (ssize_t n; (n = read(c.err, buf, sizeof buf)) > 0;) f.stderrText.append(buf, static_cast<size_t>(n));
    close(c.err);
    int status = 0;
    waitpid(c.pid, &status, 0);
    // Exit codes stay positive and signals turn negative, so one number tells them apart: a child
    // returning 2 gives 2, one killed by SIGKILL gives -9.
    f.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
    return f;
}

// ---- write-behind timing ----------------------------------------------------------------

TEST(SqlitePrefsDisk, AChangeReachesTheDiskWithinOneSecond) {
    // The directory is declared before the store, so the store is destroyed first and closes while
    // its folder still exists. The other tests keep this order too.
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    auto store = SqlitePrefs::open(path);

    store->setInt("energy", 1);  // the writer was idle: out at once
    auto first = waitForDisk(path, "energy", 1);
    ASSERT_TRUE(first);
    // The limit is well below the one-second interval, so a first write that had waited for a slot
    // would fail here.
    EXPECT_LT(*first, 300ms);

    store->setInt("energy", 2);  // inside the commit interval: the next slot, at most a second away
    auto second = waitForDisk(path, "energy", 2);
    ASSERT_TRUE(second);
    // One second for the interval plus 200 ms for scheduling and polling.
    EXPECT_LT(*second, 1200ms);
    EXPECT_EQ(store->getInt("energy"), 2);  // memory had it all along
}

TEST(SqlitePrefsDisk, AtMostOneCommitASecondWhileAValueChangesEveryFrame) {
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    auto store = SqlitePrefs::open(path);
    // Counting from here leaves out anything that opening the store committed itself.
    const uint64_t before = store->stats().commits;
    const auto start = Clock::now();
    int frame = 0;
    while (Clock::now() - start < 2500ms) {
        // Both values differ in each frame, so no write can be skipped as unchanged. At 16 ms a
        // frame this makes up to about 156 frames, and a commit per frame would stand out at once.
        store->setInt("frame", ++frame);
        store->setFloat("volume", static_cast<float>(frame) * 0.001f);
        std::this_thread::sleep_for(16ms);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const uint64_t commits = store->stats().commits - before;
    EXPECT_GE(commits, 2u);
    // The bound follows the measured time, not the nominal 2.5 s: 2.51 s allows floor(2.51) + 1 =
    // 3 commits, and a loop stretched to 3.1 s allows 4.
    EXPECT_LE(static_cast<double>(commits), std::floor(seconds) + 1);  // one at once, then one a second
    EXPECT_TRUE(waitForDisk(path, "frame", frame, 1200ms)) << "last frame's value not on disk in time";
}

TEST(SqlitePrefsDisk, WritingTheSameValueAgainDoesNotTouchTheDisk) {
    testutil::TempDir dir;
    auto store = SqlitePrefs::open(dir / "prefs.sqlite");
    store->setFloat("volume", 1.0f);
    store->setInt("quality", 1);
    // Brings memory and disk level, so the count taken next includes these two values and a later
    // commit could come from the loop alone.
    store->flush();
    const uint64_t commits = store->stats().commits;
    for (int i = 0; i < 1000; ++i) {  // the main menu writes volume every frame
        store->setFloat("volume", 1.0f);
        store->setInt("quality", 1);
    }
    // Without this flush a pending commit might not have run yet, and the comparison would pass
    // too early. It also shows that a flush with nothing to write makes no commit.
    store->flush();
    EXPECT_EQ(store->stats().commits, commits);
}

TEST(SqlitePrefsDisk, FlushReturnsWithEverythingOnDisk) {
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    auto store = SqlitePrefs::open(path);
    for (int round = 0; round < 3; ++round) {
        // The values of different rounds never overlap (0 to 299, then 1000 to 1299, then 2000 to
        // 2299), so a row left over from an earlier round is noticed.
        for (int i = 0; i < 300; ++i) store->setInt("k" + std::to_string(i), round * 1000 + i);
        store->flush();
        // Reads the disk straight after flush, without polling, because the data must be there
        // when flush returns. Steps of 37 end at k296, hence the separate look at the last key
        // below.
        for (int i = 0; i < 300; i += 37) EXPECT_EQ(diskInt(path, "k" + std::to_string(i)), round * 1000 + i);
        EXPECT_EQ(diskInt(path, "k299"), round * 1000 + 299);
    }
    EXPECT_TRUE(store->stats().onDisk);
}

// ---- erase ordering ------------------------------------------------------------------------

TEST(SqlitePrefsDisk, EraseAllAndTheWritesAroundItReachTheDiskInOrder) {
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    {
        auto store = SqlitePrefs::open(path);
        store->setInt("old", 1);
        store->setInt("kept", 1);
        store->flush();
        // Pending writes before and after an erase, none of them on disk yet.
        store->setInt("before", 2);
        // The erase covers the saved keys and the pending "before" alike. "kept" is written again
        // afterwards and must survive with 5, so neither dropping the erase nor running it last
        // would pass.
        store->deleteAll();
        store->setInt("kept", 5);
        // There is no flush after this: closing the store at the end of the block has to write out
        // what is pending, in order.
        store->setString("after", "x");
    }
    {
        // A newly opened store has only the file to go by, so these checks show what reached the
        // disk.
        auto store = SqlitePrefs::open(path);
        EXPECT_FALSE(store->hasKey("old"));
        EXPECT_FALSE(store->hasKey("before"));
        EXPECT_EQ(store->getInt("kept"), 5);
        EXPECT_EQ(store->getString("after"), "x");
        // An erase as the very last thing.
        store->setInt("late", 3);
        store->flush();
        // Nothing is written after this erase, so closing must treat a lone erase as pending work.
        store->deleteAll();
    }
    auto store = SqlitePrefs::open(path);
    EXPECT_FALSE(store->hasKey("kept"));
    EXPECT_FALSE(store->hasKey("late"));
    EXPECT_FALSE(store->hasKey("after"));
}

TEST(SqlitePrefsDisk, ARestartInANewProcessFindsTheValues) {
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    Finished f = finish(startChild([&] {
        auto store = SqlitePrefs::open(path);
        store->setInt("nextmission", 4);
        store->setString("energyTime", "8/16/2017 2:23:00 PM");
        store->flush();  // what the game does at exit
        return 0;
    }));
    // finish has already waited for the child to end, so its hold on the store is gone before the
    // parent opens the same path.
    ASSERT_EQ(f.status, 0) << f.stderrText;
    auto store = SqlitePrefs::open(path);
    EXPECT_EQ(store->getInt("nextmission"), 4);
    EXPECT_EQ(store->getString("energyTime"), "8/16/2017 2:23:00 PM");
}

// ---- a killed process -------------------------------------------------------------------------

int64_t monotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// Writes like a game that changes values every frame: "ms" is the time of the
// frame (steady clock, shared with the parent), "a" and "b" bracket the frame,
// and 400 rotating keys make commits large enough to be caught mid-way. With
// `flushEveryFrame` the child is inside a commit most of the time.
[[noreturn]] void writeUntilKilled(const std::string& path, int64_t base, bool flushEveryFrame) {
    // This store is never closed in an orderly way: the loop has no exit, and SIGKILL runs no
    // destructors.
    auto store = SqlitePrefs::open(path);
    for (int n = 1;; ++n) {
        // The time is stored relative to the parent's base, which keeps it small enough for an
        // int.
        store->setInt("ms", static_cast<int>(monotonicMs() - base));
        store->setInt("a", n);
        if (flushEveryFrame) {
            // All 400 keys get the same frame number, so the parent can compare them with each
            // other after the kill.
            for (int i = 0; i < 400; ++i) store->setInt("k" + std::to_string(i), n);
        } else {
            // One key per frame in rotation: frame 401 writes k1 again, after frame 1 did.
            store->setInt("k" + std::to_string(n % 400), n);
        }
        store->setString("t", std::to_string(n));
        // Written last, so the pair shows where a batch was cut: a equal to b is a whole frame, a
        // one ahead of b is a frame whose end was not saved.
        store->setInt("b", n);
        if (flushEveryFrame)
            store->flush();
        else
            std::this_thread::sleep_for(2ms);
    }
}

TEST(SqlitePrefsDisk, AKilledProcessLeavesAStoreMissingAtMostTheLastSecond) {
    // Scheduling slack on a loaded machine, on top of the one second.
    constexpr int64_t kSlackMs = 250;
    // The uneven times make the kill land at different points of the one-second commit cycle.
    // Rounds with an odd index flush every frame, so they are the ones killed at 1470, 2010 and
    // 1350 ms.
    const int killAfterMs[] = {1200, 1470, 1730, 2010, 2290, 1350};
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool flushEveryFrame = round % 2 == 1;
        testutil::TempDir dir;
        const std::string path = dir / "prefs.sqlite";
        const int64_t base = monotonicMs();
        // The return type is spelled out because the body never returns a value, while startChild
        // takes a function returning int.
        Child child = startChild([&]() -> int { writeUntilKilled(path, base, flushEveryFrame); });
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs[round]));
        // Taken before the kill, so the child may still save a slightly later time. That can only
        // raise ms, and the lower bound below stays valid.
        const int64_t killedAt = monotonicMs() - base;
        kill(child.pid, SIGKILL);
        Finished f = finish(child);
        // Any other status means the child ended by itself before the kill, and the round would
        // have tested nothing.
        ASSERT_EQ(f.status, -SIGKILL) << f.stderrText;

        testing::internal::CaptureStderr();
        auto store = SqlitePrefs::open(path);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "") << "the store should open cleanly";
        EXPECT_TRUE(damagedFiles(dir.path()).empty());

        const int ms = store->getInt("ms", -1);
        // Killed at 1730 ms, for example, the saved frame time must be at least 1730 - 1000 - 250
        // = 480 ms.
        EXPECT_GE(ms, killedAt - 1000 - kSlackMs) << "killed at " << killedAt << " ms";
        const int a = store->getInt("a"), b = store->getInt("b");
        // Frames count from 1, so this fails if no frame was saved at all.
        EXPECT_GE(a, 1);
        EXPECT_TRUE(a == b || a == b + 1) << a << " " << b;  // a batch may split one frame, no more
        const std::string t = store->getString("t");
        // "t" is written between "a" and "b". In a cut frame it may therefore carry the new number
        // or still the old one, but no third.
        EXPECT_TRUE(t == std::to_string(a) || t == std::to_string(b)) << t;
        // The other mode writes one key per frame, so its keys differ by hundreds of frames and
        // cannot be compared this way.
        if (flushEveryFrame) {
            // Each commit holds a whole frame or a frame cut once: keys differ by one at most.
            int lo = a, hi = b;
            for (int i = 0; i < 400; ++i) {
                // A missing key reads as -1, which is more than one away from any b of 1 or higher
                // and so breaks the spread check.
                const int v = store->getInt("k" + std::to_string(i), -1);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            EXPECT_LE(hi - lo, 1);
        }
        // And the reopened store works.
        store->setInt("after", 1);
        store->flush();
        EXPECT_EQ(diskInt(path, "after"), 1);
    }
}

// ---- damaged files --------------------------------------------------------------------------

TEST(SqlitePrefsDamaged, AFileThatIsNotAStoreIsSetAsideAndAFreshStoreBegins) {
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    // The text is longer than SQLite's 100-byte header and does not begin with its signature, so
    // SQLite itself rejects the file as no database.
    const std::string garbage = "these are not the bytes of an SQLite file\n" + std::string(3000, '\x7f');
    testutil::writeFile(path, garbage);

    testing::internal::CaptureStderr();
    auto store = SqlitePrefs::open(path);
    const std::string said = testing::internal::GetCapturedStderr();

    const auto aside = damagedFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(testutil::readFile(aside[0]), garbage);  // untouched
    // 9 is the length of ".damaged-". The next line adds the 15 characters of the time stamp: 8
    // for the date, a dash, 6 for the time.
    EXPECT_EQ(aside[0].substr(0, path.size() + 9), path + ".damaged-");
    EXPECT_EQ(aside[0].size(), path.size() + 9 + 15);  // YYYYmmdd-HHMMSS
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find(aside[0]), std::string::npos) << said;

    EXPECT_FALSE(store->hasKey("energy"));
    store->setInt("energy", 10);
    store->flush();
    // Closed explicitly first, because assigning the result of open directly would open the new
    // store while the old one was still alive.
    store.reset();
    store = SqlitePrefs::open(path);
    EXPECT_EQ(store->getInt("energy"), 10);
    // Still one file: the fresh store is recognised as a store at the second opening and is not
    // set aside in turn.
    EXPECT_EQ(damagedFiles(dir.path()).size(), 1u);
}

TEST(SqlitePrefsDamaged, AnSqliteFileOfAnotherSchemaIsSetAside) {
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // This is a sound database, so it must be the schema, not damage to the bytes, that gets it
    // set aside.
    sqlite3_exec(db, "CREATE TABLE scores (who TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 3)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string before = testutil::readFile(path);

    testing::internal::CaptureStderr();
    auto store = SqlitePrefs::open(path);
    const std::string said = testing::internal::GetCapturedStderr();
    const auto aside = damagedFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u) << said;
    EXPECT_EQ(testutil::readFile(aside[0]), before);
    // The message names the table that does not belong, so a reader can tell what kind of file it
    // was.
    EXPECT_NE(said.find("scores"), std::string::npos) << said;
    store->setInt("x", 1);
    EXPECT_EQ(store->getInt("x"), 1);
}

TEST(SqlitePrefsDamaged, AStoreWithCorruptPagesIsSetAside) {
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    {
        auto store = SqlitePrefs::open(path);
        // 3000 texts of 40 characters take more than 120,000 bytes, far above the five pages
        // required below, so there are many inner pages to overwrite.
        for (int i = 0; i < 3000; ++i) store->setString("key" + std::to_string(i), std::string(40, 'v'));
    }
    std::string bytes = testutil::readFile(path);
    ASSERT_GT(bytes.size(), 5u * 4096);
    // The start of the file stays whole, so it still looks like a database. The damage shows only
    // when the pages further in are looked at.
    for (size_t i = 4096; i < bytes.size() - 4096; ++i)
        bytes[i] = static_cast<char>(0xA5);  // all but the first and last page
    testutil::writeFile(path, bytes);

    testing::internal::CaptureStderr();
    auto store = SqlitePrefs::open(path);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(damagedFiles(dir.path()).size(), 1u) << said;
    EXPECT_FALSE(store->hasKey("key1"));
    store->setInt("fresh", 1);
    store->flush();
    EXPECT_EQ(diskInt(path, "fresh"), 1);
}

TEST(SqlitePrefsDamaged, TwoDamagedFilesInTheSameSecondAreBothKept) {
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    testing::internal::CaptureStderr();
    testutil::writeFile(path, "first garbage, long enough to be no database at all......");
    // The store is closed at once, so the next line can replace the fresh file with garbage again.
    SqlitePrefs::open(path).reset();
    testutil::writeFile(path, "second garbage, long enough to be no database at all.....");
    SqlitePrefs::open(path).reset();
    testing::internal::GetCapturedStderr();
    auto aside = damagedFiles(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    // Orders the files by when they were set aside. Within one second the later file needs a
    // longer name to stay distinct, so the shorter goes first. If the clock ticked in between, the
    // lengths match and the time stamps decide.
    std::sort(aside.begin(), aside.end(),
              [](auto& x, auto& y) { return x.size() < y.size() || (x.size() == y.size() && x < y); });
    EXPECT_EQ(testutil::readFile(aside[0]).substr(0, 5), "first");
    EXPECT_EQ(testutil::readFile(aside[1]).substr(0, 6), "second");
}

TEST(SqlitePrefsDamaged, AnEmptyFileIsSimplyANewStore) {
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    // SQLite takes a file of zero bytes for an empty database, so there is nothing here to set
    // aside or report.
    testutil::writeFile(path, "");
    testing::internal::CaptureStderr();
    auto store = SqlitePrefs::open(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(damagedFiles(dir.path()).empty());
    store->setInt("x", 2);
    store->flush();
    EXPECT_EQ(diskInt(path, "x"), 2);
}

// ---- a file that is ours, plus something more ------------------------------------------------

std::optional<std::string> diskText(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // Texts are stored with kind 2. As in diskInt, a key of another kind reads as absent.
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND kind = 2", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The text belongs to the statement, so it is copied before the finalize below. The
            // length is the byte count, which keeps a text with a zero byte inside whole.
            if (sqlite3_step(st) == SQLITE_ROW)
                out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                  static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Creates the file if it is missing. A failure is recorded without ending the test, as gtest's
// fatal checks need a function returning void, so a caller that cannot go on must check the
// result.
bool runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) ADD_FAILURE() << sqlite3_errmsg(db) << " in: " << sql;
    sqlite3_close(db);
    return ok;
}

// Stands for the table as the store makes it: AStoreOfOurOwnMakingIsLeftAsItIs needs open to
// accept this very text. If the store's schema changes, this has to follow.
constexpr const char* kOurTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;";
// Three rows have a kind the store reads. "odd" has kind 9, which it does not, hence the "3 values
// carry on" expected below.
constexpr const char* kRows =
    "INSERT INTO prefs (key, kind, value) VALUES ('energy', 0, 7), ('aim', 1, 2.5), ('Gold', 0, 40), ('odd', "
    "9, 'x');";

// Each of these files passes an integrity check and has a readable prefs
// table, yet would refuse or undo what the game writes to it.
TEST(SqlitePrefsForeign, AFileThatWouldLoseWritesIsSetAsideAndItsValidValuesCarryOn) {
    struct Case {
        const char* name;
        std::string sql;   // makes the file, rows included
        const char* told;  // in the message
    };
    // In the trigger case the rows are inserted before the trigger exists, or it would wipe them
    // while the file is made. The four values also differ from each other, or the unique index
    // could not be built.
    const std::vector<Case> cases = {
        {"a CHECK refusing texts",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value CHECK (kind <> 2)) "
         "WITHOUT ROWID;" +
             std::string(kRows),
         "a table prefs of its own making"},
        {"a trigger deleting every row",
         std::string(kOurTable) + kRows +
             "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;",
         "trigger wipe"},
        {"keys that fold case",
         "CREATE TABLE prefs (key TEXT COLLATE NOCASE PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
         "WITHOUT ROWID;" +
             std::string(kRows),
         "a table prefs of its own making"},
        {"a unique index on the values",
         std::string(kOurTable) + kRows + "CREATE UNIQUE INDEX one_each ON prefs (value);", "index one_each"},
        {"another table beside ours", std::string(kOurTable) + kRows + "CREATE TABLE notes (x);",
         "table notes"},
        {"a column more",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, note);" +
             std::string(kRows),
         "a table prefs of its own making"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir dir;
        const std::string path = dir / "prefs.sqlite";
        ASSERT_TRUE(runSql(path, c.sql));
        // runSql has closed its connection by now, so these bytes are the complete file to compare
        // the set-aside one with.
        const std::string before = testutil::readFile(path);

        testing::internal::CaptureStderr();
        auto store = SqlitePrefs::open(path);
        const std::string said = testing::internal::GetCapturedStderr();
        const auto aside = damagedFiles(dir.path());
        ASSERT_EQ(aside.size(), 1u) << said;
        EXPECT_EQ(testutil::readFile(aside[0]), before);
        EXPECT_NE(said.find(c.told), std::string::npos) << said;
        EXPECT_NE(said.find("3 values carry on"), std::string::npos) << said;

        EXPECT_EQ(store->getInt("energy"), 7);
        EXPECT_EQ(store->getFloat("aim"), 2.5f);
        EXPECT_EQ(store->getInt("Gold"), 40);
        // A text is what the CHECK case would have refused, and "gold" is what the case-folding
        // table would have merged with "Gold".
        store->setString("name", "ann");
        store->setInt("gold", 3);  // another key than "Gold"
        store->setInt("energy", 8);
        store.reset();

        testing::internal::CaptureStderr();
        store = SqlitePrefs::open(path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // 8, not the carried-over 7: reopening must not bring the old file's values back over
        // newer ones.
        EXPECT_EQ(store->getInt("energy"), 8);
        EXPECT_EQ(store->getFloat("aim"), 2.5f);
        EXPECT_EQ(store->getString("name"), "ann");
        EXPECT_EQ(store->getInt("Gold"), 40);
        EXPECT_EQ(store->getInt("gold"), 3);
        EXPECT_EQ(damagedFiles(dir.path()).size(), 1u);
    }
}

TEST(SqlitePrefsForeign, AStoreOfOurOwnMakingIsLeftAsItIs) {
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    ASSERT_TRUE(runSql(path, std::string(kOurTable) + kRows));
    testing::internal::CaptureStderr();
    auto store = SqlitePrefs::open(path);
    const std::string said = testing::internal::GetCapturedStderr();
    // The rows include "odd" with its unknown kind, so a single row the store cannot read is no
    // reason to set a whole file aside.
    EXPECT_TRUE(damagedFiles(dir.path()).empty()) << said;
    EXPECT_EQ(store->getInt("energy"), 7);
}

// ---- a row the file refuses on its own ---------------------------------------------------------

// The refused row stays in memory, the rows beside it reach the disk, what
// the disk held for the refused key is not overwritten, and the writer goes
// on saving: nothing waits on a row that will never fit.
TEST(SqlitePrefsRefusedRow, OneRefusedRowDoesNotHoldBackTheOthers) {
    struct Case {
        const char* name;
        // Handed to open as the row limit. It is 0 in the case where the CHECK does the refusing.
        int rowLimit;
        std::function<void(SqlitePrefs&)> refuse;  // writes the row the file will refuse
        // A piece of text the message must contain. For the huge key this is an opening quote and
        // the first few letters, since the whole key must not be printed.
        const char* key;
        // Left empty where the row limit alone causes the refusal.
        std::function<void(const std::string& path)> meanwhile;  // done to the file while the game runs
    };
    const std::string big(5000, 'x');
    const std::vector<Case> cases = {
        {"a text over the row limit", 1000, [&](SqlitePrefs& s) { s.setString("note", big); }, "note", {}},
        {"a key over the row limit", 1000, [&](SqlitePrefs& s) { s.setInt(big, 1); }, "'xxxx", {}},
        {"a CHECK the file took on while the game ran", 0,
         [](SqlitePrefs& s) { s.setString("note", "refused"); }, "note",
         [](const std::string& path) {
             // SQLite cannot add a CHECK to an existing table, so the table is rebuilt under
             // another name and renamed. The row "saved before" passes the new CHECK and is copied
             // along.
             runSql(path,
                    "CREATE TABLE p2 (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value CHECK "
                    "(value <> "
                    "'refused')) WITHOUT ROWID; INSERT INTO p2 SELECT * FROM prefs; DROP TABLE prefs; "
                    "ALTER TABLE p2 RENAME TO prefs;");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir dir;
        const std::string path = dir / "prefs.sqlite";
        auto store = SqlitePrefs::open(path, c.rowLimit);
        store->setString("note", "saved before");
        // Puts "saved before" on disk first. That gives the later check something a refused write
        // could have overwritten, and the table swap a row to carry over.
        store->flush();
        if (c.meanwhile) c.meanwhile(path);

        testing::internal::CaptureStderr();
        // "a" goes in before the refused row and "b" after it, so a commit that stopped or rolled
        // back at the refusal would lose at least one of them.
        store->setInt("a", 1);
        c.refuse(*store);
        store->setInt("b", 2);
        store->flush();
        store->setInt("a", 3);
        c.refuse(*store);  // refused again: said once
        store->flush();
        const std::string said = testing::internal::GetCapturedStderr();

        // A refused row does not count as being behind: onDisk is true although that row exists
        // only in memory.
        EXPECT_TRUE(store->stats().onDisk);
        EXPECT_GE(store->stats().refusedRows, 1u);
        EXPECT_EQ(diskInt(path, "a"), 3);
        EXPECT_EQ(diskInt(path, "b"), 2);
        EXPECT_EQ(diskText(path, "note"), "saved before");
        EXPECT_EQ(count(said, "refused the value of"), 1) << said;
        EXPECT_NE(said.find(c.key), std::string::npos) << said;
        EXPECT_LT(said.size(), 600u) << "a huge key is shortened in the message";
        // That is the message for a disk that takes nothing at all. One refused row must not be
        // reported as such.
        EXPECT_EQ(count(said, "cannot save"), 0) << said;
    }
}

// ---- one store, one game ------------------------------------------------------------------------

// A child process that opens the store and holds it until killed; returns
// once the store is open.
struct Holder {
    pid_t pid = -1;
    int err = -1;
};
// The child sends one byte over a second pipe once its store is open and flushed. The caller has
// to kill the child and pass both fields to finish.
Holder holdStore(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) return {};
    Child c = startChild([&] {
        close(ready[0]);
        auto store = SqlitePrefs::open(path);
        store->setInt("held", static_cast<int>(getpid()));
        // Flushed before the byte is sent, so the parent can read the pid from disk as soon as
        // holdStore returns.
        store->flush();
        if (write(ready[1], "y", 1) != 1) return 1;
        // Never returning keeps the store, and with it the lock, alive until the process is
        // killed.
        for (;;) pause();
    });
    // With the parent's write end closed, a child that dies before reporting makes the read return
    // 0 instead of blocking forever.
    close(ready[1]);
    char b = 0;
    const bool up = read(ready[0], &b, 1) == 1;
    close(ready[0]);
    if (!up) ADD_FAILURE() << finish(c).stderrText;
    return {c.pid, c.err};
}

TEST(SqlitePrefsLock, ASecondProcessIsToldTheStoreIsInUseAndAKilledHolderLeavesNoLock) {
    testutil::TempDir dir;
    const std::string path = dir / "sub/prefs.sqlite";
    const Holder h = holdStore(path);
    ASSERT_GT(h.pid, 0);

    // A try block rather than EXPECT_THROW, because the text of the message is checked as well.
    try {
        auto store = SqlitePrefs::open(path);
        ADD_FAILURE() << "opened a store another process holds";
    } catch (const engine::StoreInUse& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(path), std::string::npos) << what;
        EXPECT_NE(what.find("process " + std::to_string(h.pid)), std::string::npos) << what;
        EXPECT_NE(what.find("--prefs"), std::string::npos) << what;
    }
    EXPECT_EQ(diskInt(path, "held"), h.pid) << "the refused open left the file alone";

    // SIGKILL leaves the holder no chance to clean up, so the lock must not depend on the holder
    // releasing it.
    kill(h.pid, SIGKILL);
    // Also waits until the process is really gone. Opening right after the kill could still find
    // the lock held.
    EXPECT_EQ(finish({h.pid, h.err}).status, -SIGKILL);
    auto store = SqlitePrefs::open(path);
    EXPECT_EQ(store->getInt("held"), h.pid);
}

// A scripted session's quit opens the store again before the old one closes:
// one process may hold its store twice, and lets go once both are closed.
TEST(SqlitePrefsLock, OneProcessMayOpenItsStoreAgainAndLetsGoWhenAllAreClosed) {
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    const std::string other = dir / "other.sqlite";
    auto first = SqlitePrefs::open(path);
    first->setInt("x", 1);
    auto second = SqlitePrefs::open(path);
    // Closing one of two stores on the same file must not give up the lock the other still relies
    // on.
    first.reset();
    auto third = SqlitePrefs::open(path);
    EXPECT_EQ(third->getInt("x"), 1);
    auto elsewhere = SqlitePrefs::open(other);  // another store: a lock of its own

    second.reset();
    third.reset();
    // This works only because both remaining stores on the path were closed first. With one still
    // open, the child would be refused.
    const Holder h = holdStore(path);  // a new process can take it now
    ASSERT_GT(h.pid, 0);
    // The roles are now reversed: having held the file before gives this process no claim to it.
    EXPECT_THROW(SqlitePrefs::open(path), engine::StoreInUse);
    EXPECT_NO_THROW(SqlitePrefs::open(other));  // still ours
    kill(h.pid, SIGKILL);
    finish({h.pid, h.err});
}

// ---- a disk that refuses writes -------------------------------------------------------------

TEST(SqlitePrefsUnwritable, NoPlaceForTheFileLeavesTheGameOnMemory) {
    testutil::TempDir dir;
    // A plain file in the place of a folder stops root as well, which folder permissions would
    // not.
    testutil::writeFile(dir / "blocker", "a file where the folder should be");
    const std::string path = dir / "blocker/sniper/prefs.sqlite";

    testing::internal::CaptureStderr();
    auto store = SqlitePrefs::open(path);
    store->setInt("energy", 7);
    store->flush();
    store->setString("name", "x");
    store->flush();
    store->setInt("energy", 8);
    // Closing must come back even though this attempt fails too. The two flushes and the close
    // together may produce one message, not three.
    store.reset();  // the last attempt, at close
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(said, "cannot save the preferences"), 1) << said;
    EXPECT_NE(said.find(path), std::string::npos) << said;
}

TEST(SqlitePrefsUnwritable, AReadOnlyFolderKeepsValuesInMemoryAndTheFileIntact) {
    testutil::TempDir dir;
    const std::string folder = dir / "ro";
    const std::string path = folder + "/prefs.sqlite";
    {
        auto store = SqlitePrefs::open(path);
        store->setInt("x", 7);
    }
    // Root ignores folder permissions, so the child becomes "nobody" first.
    fs::permissions(dir.path(), fs::perms(0755));
    // The folder can still be entered and read, but no file can be created in it, including the
    // companion files SQLite needs for writing.
    fs::permissions(folder, fs::perms(0555));

    Finished f = finish(startChild([&] {
        // The group changes first, because after giving up root the process could no longer change
        // it. Exit code 2 keeps a failure here apart from the 1 of CHILD_CHECK.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
        auto store = SqlitePrefs::open(path);
        CHILD_CHECK(store->getInt("x") == 7);  // what was saved still reads
        store->setInt("y", 2);
        store->flush();
        CHILD_CHECK(store->getInt("y") == 2);
        CHILD_CHECK(!store->stats().onDisk);
        store->setInt("y", 3);
        store->flush();
        CHILD_CHECK(store->getInt("y") == 3);
        CHILD_CHECK(store->getInt("x") == 7);
        return 0;
    }));
    // Restored before the first ASSERT, which would leave the test at once. A folder without write
    // permission cannot be emptied when the directory is cleaned up.
    fs::permissions(folder, fs::perms(0755));
    ASSERT_EQ(f.status, 0) << f.stderrText;
    EXPECT_EQ(count(f.stderrText, "cannot save the preferences"), 1) << f.stderrText;
    EXPECT_EQ(diskInt(path, "x"), 7);
    // The child read y back as 3, but from memory only.
    EXPECT_EQ(diskInt(path, "y"), std::nullopt);
}

// Lowers the file-size limit to one byte: every write to a file fails as on a full disk.
void diskFull(bool full) {
    rlimit rl{};
    getrlimit(RLIMIT_FSIZE, &rl);
    // Only the soft limit moves. The hard limit stays as it was, so even a process without
    // privileges may raise the soft one again later.
    rl.rlim_cur = full ? 1 : rl.rlim_max;
    setrlimit(RLIMIT_FSIZE, &rl);
}

int fillTheDisk(const std::string& path, bool dieWhileFull) {
    // Going over the file-size limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write fails with an error the store can handle. Both this and the limit affect
    // the whole process, hence the child.
    signal(SIGXFSZ, SIG_IGN);
    auto store = SqlitePrefs::open(path);
    store->setInt("a", 1);
    // The last state saved before the disk fills up, and what
    // DyingWhileTheDiskIsFullKeepsWhatWasSavedBefore expects to find again.
    store->flush();
    CHILD_CHECK(store->stats().onDisk);

    diskFull(true);
    store->setInt("a", 3);
    store->setInt("b", 2);
    store->flush();
    CHILD_CHECK(!store->stats().onDisk);
    CHILD_CHECK(store->stats().failedAttempts >= 1);
    store->setInt("c", 4);
    store->deleteAll();  // an erase while full, then writes after it
    // The erase has emptied memory too, so the values are set again. When there is room, the erase
    // must be applied before them, or they would be lost.
    store->setInt("a", 3);
    store->setInt("b", 2);
    store->setInt("c", 4);
    store->flush();
    CHILD_CHECK(!store->stats().onDisk);
    CHILD_CHECK(store->getInt("a") == 3 && store->getInt("b") == 2 && store->getInt("c") == 4);
    // Dies with the erase and all later writes still pending.
    if (dieWhileFull) kill(getpid(), SIGKILL);

    diskFull(false);
    store->flush();  // the retry
    CHILD_CHECK(store->stats().onDisk);
    return 0;
}

TEST(SqlitePrefsUnwritable, AFullDiskLosesNothingAndTheWriterCatchesUpWhenThereIsRoom) {
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    {
        auto store = SqlitePrefs::open(path);
        // Gives the erase in fillTheDisk something to remove on disk, so that the final check can
        // tell whether it arrived.
        store->setInt("old", 1);
    }
    Finished f = finish(startChild([&] { return fillTheDisk(path, false); }));
    ASSERT_EQ(f.status, 0) << f.stderrText;
    EXPECT_EQ(count(f.stderrText, "cannot save the preferences"), 1) << f.stderrText;
    // One message for the failure, however many attempts failed, and one when saving works again.
    EXPECT_EQ(count(f.stderrText, "again"), 1) << f.stderrText;
    auto store = SqlitePrefs::open(path);
    EXPECT_EQ(store->getInt("a"), 3);
    EXPECT_EQ(store->getInt("b"), 2);
    EXPECT_EQ(store->getInt("c"), 4);
    EXPECT_FALSE(store->hasKey("old"));  // the erase got there too
}

TEST(SqlitePrefsUnwritable, DyingWhileTheDiskIsFullKeepsWhatWasSavedBefore) {
    testutil::TempDir dir;
    const std::string path = dir / "prefs.sqlite";
    Finished f = finish(startChild([&] { return fillTheDisk(path, true); }));
    ASSERT_EQ(f.status, -SIGKILL) << f.stderrText;
    testing::internal::CaptureStderr();
    auto store = SqlitePrefs::open(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Still the 1 from before the disk was full: neither the erase nor the later 3 reached the
    // file, not even in part.
    EXPECT_EQ(store->getInt("a"), 1);
    EXPECT_FALSE(store->hasKey("b"));
}

}  // namespace
