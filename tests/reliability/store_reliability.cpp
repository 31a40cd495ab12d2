// Progress that survives, checked on the real game: `sniper --headless
// --script` plays the main menu on a store, buying energy with gold, while
// the script writes a counter, a text and a float, and prints each value it
// wrote as a deliberately failed expectation ("…, actual 1234") on stderr,
// which is unbuffered. The time a line arrives is after the write happened.
//
//   store_reliability kill SNIPER       killed with SIGKILL at random moments,
//                                       KILLS times (default 50) over LANES
//                                       stores at once (default 4); after each
//                                       kill the store must open, pass
//                                       SQLite's integrity check, and hold
//                                       every value written more than a
//                                       second before the kill
//   store_reliability readonly SNIPER   the store's folder read-only
//   store_reliability diskfull SNIPER   the files may not grow past 96 KiB
//   store_reliability twocopies SNIPER  a second copy of the game on a store
//                                       the first one holds is refused with
//                                       a message; once the first is killed,
//                                       the store is free again
//
// In both trouble cases the game plays on, tells the player's log once that
// it cannot save, and the file still holds everything saved before.
// Environment: KILLS, LANES, SEED (random moments; printed), KEEP=1 keeps
// the temporary folders.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string sniperPath;
// The game as "nobody" can reach it: a clone under /root or in a private
// folder is closed to other users, so the read-only test plays a copy of the
// binary and of the mission data inside its own temporary folder.
std::string nobodySniper, nobodyData, nobodyLsanOptions;
std::mutex outMu;

void say(const std::string& s) {
    std::lock_guard lk(outMu);
    std::printf("%s\n", s.c_str());
    std::fflush(stdout);
}

int envInt(const char* name, int def) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : def;
}

// ---- the session --------------------------------------------------------------------

// Each step writes round K, note "step K", aim K.5 and gold K*1000+500; the
// energy shop then takes 200 gold, so the game itself writes K*1000+300.
// Every 40 steps the process quits and launches again on the same store.
// Without `finalQuit` the session ends with the game running (a `quit` would
// also open the store again for the next process, which says its own warning).
std::string sessionScript(int firstStep, int steps, int framesPerStep, int bigTexts = 0,
                          bool finalQuit = true) {
    std::string s;
    auto line = [&](const std::string& l) { s += l + "\n"; };
    auto launch = [&] {
        line("launch");
        line("pref set FirstTime int -1");
        line("pref set init int 1");
        line("frames 1");
        line("press StrtGameBtn");
        line("until scene UI_MainMenu 5");
        line("frames 1");
    };
    launch();
    for (int i = 0; i < steps; ++i) {
        const int k = firstStep + i;
        if (i > 0 && i % 40 == 0) {
            line("quit");
            launch();
        }
        line("pref set round int " + std::to_string(k));
        line("pref set note text \"step " + std::to_string(k) + "\"");
        line("pref set aim float " + std::to_string(k) + ".5");
        line("pref set energy int 9");
        line("pref set gold int " + std::to_string(k * 1000 + 500));
        line("frames 1");
        line("press GetEnergyButton");
        line("press EnergyOnGoldButton");
        for (int b = 0; b < bigTexts; ++b)
            line("pref set big" + std::to_string(b) + " text " + std::string(4000, 'a' + (k + b) % 26));
        line("expect pref energy == 14");
        line("expect pref gold == " + std::to_string(k * 1000 + 300));
        // The two markers: always false, so the runner prints what it read.
        line("expect pref round == -1");
        line("expect pref gold == -1");
        line("frames " + std::to_string(framesPerStep));
    }
    if (finalQuit) line("quit");
    return s;
}

struct Marker {
    Clock::time_point at;
    std::string key;
    long long value;
};

// "FILE:LINE: expected pref round == -1, actual 1234"
std::optional<Marker> parseMarker(const std::string& l, Clock::time_point at) {
    for (const char* key : {"round", "gold"}) {
        const std::string what = std::string("expected pref ") + key + " == -1, actual ";
        const size_t p = l.find(what);
        if (p != std::string::npos) return Marker{at, key, std::atoll(l.c_str() + p + what.size())};
    }
    return std::nullopt;
}

struct Run {
    int status = 0;  // as from waitpid
    bool killed = false;
    std::vector<Marker> markers;
    std::string stderrText;
    Clock::time_point killedAt{};
};

enum class Trouble { None, ReadOnly, DiskFull };

struct Spawned {
    pid_t pid = -1;
    int err = -1;  // read end of its stderr
};

// The game as a process of its own on `script` and `store`.
Spawned spawn(const fs::path& dir, const fs::path& script, const fs::path& store,
              Trouble trouble = Trouble::None, rlim_t sizeLimit = 0) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 2);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);  // no settings of the machine's player
        const char* exe = sniperPath.c_str();
        if (trouble == Trouble::ReadOnly && geteuid() == 0) {
            // Root ignores folder permissions: play as "nobody".
            exe = nobodySniper.c_str();
            setenv("SNIPER_DATA_DIR", nobodyData.c_str(), 1);
            if (!nobodyLsanOptions.empty()) setenv("LSAN_OPTIONS", nobodyLsanOptions.c_str(), 1);
            if (chdir("/") != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(97);
        }
        if (trouble == Trouble::DiskFull) {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails as on a full disk
            rlimit rl{sizeLimit, sizeLimit};
            setrlimit(RLIMIT_FSIZE, &rl);
        }
        execl(exe, exe, "--headless", "--script", script.c_str(), "--prefs", store.c_str(),
              static_cast<char*>(nullptr));
        _exit(98);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Starts the game on `script` and `store`; kills it after `killAfter`, or
// once `killAtMarkers` markers have come, when given.
Run play(const fs::path& dir, const fs::path& script, const fs::path& store,
         std::optional<std::chrono::duration<double>> killAfter, Trouble trouble = Trouble::None,
         rlim_t sizeLimit = 0, size_t killAtMarkers = 0) {
    const auto [pid, err] = spawn(dir, script, store, trouble, sizeLimit);
    int fds[2] = {err, -1};
    Run r;
    const auto start = Clock::now();
    std::string pending;
    bool open = true;
    while (open) {
        int timeoutMs = -1;
        if (killAfter && !r.killed) {
            const auto left = start + *killAfter - Clock::now();
            timeoutMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
            if (timeoutMs <= 0) {
                r.killedAt = Clock::now();
                kill(pid, SIGKILL);
                r.killed = true;
                timeoutMs = -1;
            }
        }
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) continue;
        char buf[65536];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) {
            open = false;
            break;
        }
        const auto now = Clock::now();
        pending.append(buf, static_cast<size_t>(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            const std::string l = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (auto m = parseMarker(l, now))
                r.markers.push_back(*m);
            else if (r.stderrText.size() < 20000)
                r.stderrText += l + "\n";
        }
        // In trouble: once the steps are played and the log has spoken (or 20 s went by).
        const bool told = r.stderrText.find("cannot save") != std::string::npos;
        if (killAtMarkers && !r.killed && r.markers.size() >= killAtMarkers &&
            (told || now - start > std::chrono::seconds(20))) {
            r.killedAt = Clock::now();
            kill(pid, SIGKILL);
            r.killed = true;
        }
    }
    close(fds[0]);
    waitpid(pid, &r.status, 0);
    // A kill that came after the game had already ended is no kill.
    if (r.killed && !(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGKILL)) r.killed = false;
    return r;
}

// ---- reading the store as it is on disk ---------------------------------------------

struct OnDisk {
    std::string problem;  // empty when the file is a sound store
    std::optional<long long> round, gold;
    std::optional<std::string> note;
    std::optional<double> aim;
};

OnDisk readStore(const fs::path& store) {
    OnDisk d;
    std::error_code ec;
    if (!fs::exists(store, ec)) return d;  // killed before the first open: nothing to hold yet
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        d.problem = std::string("does not open: ") + sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return d;
    }
    auto each = [&](const char* sql, auto&& row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            d.problem = std::string(sql) + ": " + sqlite3_errmsg(db);
            return;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
        if (rc != SQLITE_DONE) d.problem = std::string(sql) + ": " + sqlite3_errmsg(db);
        sqlite3_finalize(st);
    };
    each("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
        const std::string v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (v != "ok") d.problem = "integrity check: " + v;
    });
    // Killed between creating the file and creating its table (a slow start,
    // e.g. under the sanitizers): the store holds nothing yet, which is fine
    // while nothing was due; the value checks below catch anything that was.
    bool hasTable = false;
    if (d.problem.empty())
        each("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
             [&](sqlite3_stmt*) { hasTable = true; });
    if (d.problem.empty() && hasTable) {
        each("SELECT key, kind, value FROM prefs WHERE key IN ('round', 'gold', 'note', 'aim')",
             [&](sqlite3_stmt* st) {
                 const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                 if (key == "round") d.round = sqlite3_column_int64(st, 2);
                 if (key == "gold") d.gold = sqlite3_column_int64(st, 2);
                 if (key == "aim") d.aim = sqlite3_column_double(st, 2);
                 if (key == "note") d.note = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
             });
    }
    sqlite3_close_v2(db);
    return d;
}

bool anyDamagedFile(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "sniper-reliability-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
        fs::permissions(path, fs::perms(0755));
    }
    ~TempDir() {
        std::error_code ec;
        if (envInt("KEEP", 0)) return;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto& e : fs::recursive_directory_iterator(path, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
};

// ---- kill -------------------------------------------------------------------------------

struct LaneResult {
    int kills = 0, checkedValues = 0, endedEarly = 0;
    std::vector<std::string> failures;
};

// One store, killed again and again; each run continues the counters upwards.
void lane(int id, int kills, uint32_t seed, std::atomic<int>& done, int total, LaneResult& out) {
    TempDir dir;
    const fs::path store = dir.path / "sniper" / "prefs.sqlite";
    const fs::path script = dir.path / "kill.script";
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> delay(0.02, 3.0);
    long long needRound = -1, needGold = -1;  // the least the store must hold
    for (int run = 0; out.kills < kills; ++run) {
        const int first = run * 1000;  // above every earlier value of this store; gold stays an int32
        writeText(script, sessionScript(first, 999, 2000));
        const double after = delay(rng);
        Run r = play(dir.path, script, store, std::chrono::duration<double>(after));
        std::string where = "lane " + std::to_string(id) + " run " + std::to_string(run) + " (killed after " +
                            std::to_string(after) + " s)";
        if (r.stderrText.find("damaged") != std::string::npos ||
            r.stderrText.find("cannot save") != std::string::npos)
            out.failures.push_back(where + ": the game complained about its store:\n" + r.stderrText);
        if (!r.killed) {
            ++out.endedEarly;
            if (WIFEXITED(r.status) && WEXITSTATUS(r.status) != 1)  // 1: the markers failed, as meant
                out.failures.push_back(where + ": the session ended on its own with status " +
                                       std::to_string(r.status) + ":\n" + r.stderrText);
            continue;
        }
        ++out.kills;
        done.fetch_add(1);
        for (const Marker& m : r.markers) {
            if (r.killedAt - m.at <= std::chrono::seconds(1)) continue;
            long long& need = m.key == "round" ? needRound : needGold;
            need = std::max(need, m.value);
        }
        const OnDisk d = readStore(store);
        if (!d.problem.empty()) out.failures.push_back(where + ": the store is damaged: " + d.problem);
        if (anyDamagedFile(store.parent_path()))
            out.failures.push_back(where + ": a damaged file was set aside");
        auto check = [&](const char* key, std::optional<long long> got, long long need) {
            if (need < 0) return;
            ++out.checkedValues;
            if (!got || *got < need)
                out.failures.push_back(where + ": " + key + " on disk is " +
                                       (got ? std::to_string(*got) : std::string("absent")) + ", but " +
                                       std::to_string(need) + " was written over a second before");
        };
        check("round", d.round, needRound);
        check("gold", d.gold, needGold);
        if (needRound >= 0) {
            // Written before the round's marker, so at least as new as it.
            const long long noteStep =
                d.note && d.note->rfind("step ", 0) == 0 ? std::atoll(d.note->c_str() + 5) : -1;
            if (noteStep < needRound)
                out.failures.push_back(where + ": note on disk is '" + d.note.value_or("") + "'");
            if (!d.aim || *d.aim < needRound + 0.5)
                out.failures.push_back(where + ": aim on disk is " +
                                       (d.aim ? std::to_string(*d.aim) : "absent"));
        }
        if (out.kills % 10 == 0 || done.load() == total)
            say("kill: " + std::to_string(done.load()) + " of " + std::to_string(total) + " kills done");
    }
}

int killTest() {
    const int kills = envInt("KILLS", 50);
    const int lanes = std::max(1, std::min(envInt("LANES", 4), kills));
    const uint32_t seed =
        static_cast<uint32_t>(envInt("SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
    say("kill: " + std::to_string(kills) + " kills over " + std::to_string(lanes) +
        " stores, SEED=" + std::to_string(seed));
    const auto start = Clock::now();
    std::vector<LaneResult> results(lanes);
    std::vector<std::thread> threads;
    std::atomic<int> done{0};
    for (int i = 0; i < lanes; ++i) {
        const int mine = kills / lanes + (i < kills % lanes ? 1 : 0);
        threads.emplace_back(lane, i, mine, seed + static_cast<uint32_t>(i) * 7919u, std::ref(done), kills,
                             std::ref(results[i]));
    }
    for (auto& t : threads) t.join();
    int total = 0, checked = 0, early = 0, failures = 0;
    for (auto& r : results) {
        total += r.kills;
        checked += r.checkedValues;
        early += r.endedEarly;
        for (auto& f : r.failures) {
            say("FAIL " + f);
            ++failures;
        }
    }
    const double secs = std::chrono::duration<double>(Clock::now() - start).count();
    char line[256];
    std::snprintf(line, sizeof line,
                  "kill: %d kills, %d values checked against what was written over 1 s before, "
                  "%d sessions ended before their kill, %d failures, %.1f s",
                  total, checked, early, failures, secs);
    say(line);
    return failures == 0 && total == kills ? 0 : 1;
}

// ---- read-only folder and full disk ----------------------------------------------------

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// Saves steps 1-3 normally, then plays steps from 100 in trouble. The game must
// play at least 40 (every expectation but the markers holds: the values live in
// memory), say once that it cannot save, and leave steps 1-3 intact. It is
// killed after the last step, as a player may end it: the scripted session's
// own end would open the store once more for a next process, which would say
// its own warning.
int troubleTest(Trouble trouble) {
    const char* name = trouble == Trouble::ReadOnly ? "readonly" : "diskfull";
    TempDir dir;
    const fs::path folder = dir.path / "sniper";
    const fs::path store = folder / "prefs.sqlite";
    const fs::path script = dir.path / "session.script";
    int failures = 0;
    auto fail = [&](const std::string& what) {
        say(std::string("FAIL ") + name + ": " + what);
        ++failures;
    };

    if (trouble == Trouble::ReadOnly && geteuid() == 0) {
        std::error_code ec;
        const char* env = std::getenv("SNIPER_DATA_DIR");
        const fs::path data = fs::path(env && *env ? env : fs::current_path().string()) / "data";
        nobodySniper = (dir.path / "sniper-as-nobody").string();
        nobodyData = (dir.path / "game").string();
        fs::create_directories(nobodyData);
        fs::copy(data, fs::path(nobodyData) / "data", fs::copy_options::recursive, ec);
        if (!ec) fs::copy_file(sniperPath, nobodySniper, ec);
        if (ec) {
            fail("cannot copy the game where \"nobody\" can reach it: " + ec.message());
            return 1;
        }
        // The sanitizer build reads its leak suppressions as "nobody" too.
        if (const char* lsan = std::getenv("LSAN_OPTIONS")) {
            std::string options = lsan;
            const std::string key = "suppressions=";
            if (const size_t at = options.find(key); at != std::string::npos) {
                const size_t from = at + key.size(), to = std::min(options.find(':', from), options.size());
                const std::string copy = nobodyData + "/lsan.supp";
                fs::copy_file(options.substr(from, to - from), copy, ec);
                if (!ec) options.replace(from, to - from, copy);
                ec.clear();
            }
            nobodyLsanOptions = options;
        }
        for (const auto& e : fs::recursive_directory_iterator(nobodyData))
            fs::permissions(e.path(), e.is_directory() ? fs::perms(0755) : fs::perms(0644));
        fs::permissions(nobodyData, fs::perms(0755));
        fs::permissions(nobodySniper, fs::perms(0755));
    }
    writeText(script, sessionScript(1, 3, 10));
    Run before = play(dir.path, script, store, std::nullopt);
    OnDisk saved = readStore(store);
    if (!saved.problem.empty() || saved.round != 3) {
        fail("the first session did not save round 3: " + saved.problem + "\n" + before.stderrText);
        return 1;
    }

    // Round numbers 100.., with big texts so the files must grow. More steps
    // than are awaited, so the game is still playing when it is ended.
    writeText(script, sessionScript(100, 400, 2000, trouble == Trouble::DiskFull ? 8 : 0, false));
    if (trouble == Trouble::ReadOnly) {
        fs::permissions(script, fs::perms(0644));
        fs::permissions(folder, fs::perms(0555));
        fs::permissions(store, fs::perms(0444));
    }
    const rlim_t limit = 96 * 1024;
    const Run r = play(dir.path, script, store, std::nullopt, trouble, limit, 80);
    const int steps = static_cast<int>(r.markers.size()) / 2;
    if (trouble == Trouble::ReadOnly) {
        fs::permissions(folder, fs::perms(0755));
        fs::permissions(store, fs::perms(0644));
    }

    // Every step played, with only the markers failed (2 a step): everything else held.
    const int markers = static_cast<int>(r.markers.size());
    if (!r.killed || markers < 80 || r.stderrText.find("expected") != std::string::npos)
        fail("the session did not play to its end (status " + std::to_string(r.status) + ", " +
             std::to_string(markers) + " markers):\n" + r.stderrText);
    const int told = countOf(r.stderrText, "cannot save the preferences");
    if (told != 1) fail("the player's log was told " + std::to_string(told) + " times:\n" + r.stderrText);

    const OnDisk after = readStore(store);
    if (!after.problem.empty()) fail("the store is damaged: " + after.problem);
    if (anyDamagedFile(folder)) fail("the store was set aside as damaged");
    if (trouble == Trouble::ReadOnly && after.round != 3)
        fail("round on disk is " + std::to_string(after.round.value_or(-1)) + ", not the 3 saved before");
    if (trouble == Trouble::DiskFull && (!after.round || *after.round < 3))
        fail("round on disk is " + std::to_string(after.round.value_or(-1)) + ", below the 3 saved before");
    std::error_code ec;
    say(std::string(name) + ": the game played " + std::to_string(steps) +
        " steps, said once that it cannot save (" + std::to_string(told) + "), and the store holds round " +
        std::to_string(after.round.value_or(-1)) +
        (trouble == Trouble::DiskFull ? " (file " + std::to_string(fs::file_size(store, ec)) + " bytes)"
                                      : ""));
    return failures ? 1 : 0;
}

// ---- two copies on one store -------------------------------------------------------------

// The first copy plays on; a second one started on the same store must say
// so and end without touching it, and must play normally once the first has
// been killed (a crashed game leaves no lock behind).
int twoCopiesTest() {
    TempDir dir;
    const fs::path store = dir.path / "sniper" / "prefs.sqlite";
    const fs::path firstScript = dir.path / "first.script";
    const fs::path secondScript = dir.path / "second.script";
    int failures = 0;
    auto fail = [&](const std::string& what) {
        say("FAIL twocopies: " + what);
        ++failures;
    };
    writeText(firstScript, sessionScript(1, 400, 2000, 0, false));
    writeText(secondScript, sessionScript(5000, 3, 10));

    // The first copy holds the store once its first marker has come.
    const Spawned first = spawn(dir.path, firstScript, store);
    std::string firstSaid;
    {
        char buf[4096];
        for (ssize_t n; firstSaid.find("expected pref round") == std::string::npos &&
                        (n = read(first.err, buf, sizeof buf)) > 0;)
            firstSaid.append(buf, static_cast<size_t>(n));
    }
    if (firstSaid.find("expected pref round") == std::string::npos) {
        kill(first.pid, SIGKILL);
        waitpid(first.pid, nullptr, 0);
        fail("the first copy did not start:\n" + firstSaid);
        return 1;
    }

    const Run refused = play(dir.path, secondScript, store, std::nullopt);
    const std::string told =
        "is in use by another copy of the game (process " + std::to_string(first.pid) + ")";
    if (!WIFEXITED(refused.status) || WEXITSTATUS(refused.status) == 0)
        fail("the second copy ended with status " + std::to_string(refused.status) + ", not an error");
    if (!refused.markers.empty()) fail("the second copy played on a store another copy holds");
    if (refused.stderrText.find(told) == std::string::npos)
        fail("the second copy did not say the store is in use:\n" + refused.stderrText);

    kill(first.pid, SIGKILL);
    waitpid(first.pid, nullptr, 0);
    close(first.err);
    // Only the first copy's rounds (1..) may be there: the second wrote nothing.
    const OnDisk between = readStore(store);
    if (!between.problem.empty() || between.round.value_or(0) >= 5000)
        fail("the store after the refused copy: " + between.problem + " round " +
             std::to_string(between.round.value_or(-1)));
    const Run after = play(dir.path, secondScript, store, std::nullopt);
    const OnDisk saved = readStore(store);
    if (after.markers.size() != 6 || saved.round != 5002)
        fail("after the first copy was killed, the second played " +
             std::to_string(after.markers.size() / 2) + " steps and saved round " +
             std::to_string(saved.round.value_or(-1)) + ":\n" + after.stderrText);
    std::string message = refused.stderrText.substr(0, refused.stderrText.find('\n'));
    say("twocopies: the second copy was refused (status " + std::to_string(WEXITSTATUS(refused.status)) +
        ") saying: " + message);
    say("twocopies: once the first was killed, the second played and saved round " +
        std::to_string(saved.round.value_or(-1)));
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: store_reliability kill|readonly|diskfull|twocopies SNIPER\n");
        return 2;
    }
    sniperPath = fs::absolute(argv[2]).string();
    const std::string what = argv[1];
    if (what == "kill") return killTest();
    if (what == "readonly") return troubleTest(Trouble::ReadOnly);
    if (what == "diskfull") return troubleTest(Trouble::DiskFull);
    if (what == "twocopies") return twoCopiesTest();
    std::fprintf(stderr, "store_reliability: unknown test '%s'\n", what.c_str());
    return 2;
}
