// Preferences store costs. Goals: a read or a write under 200 ns on the game
// thread; at most one disk commit a second while a value changes every frame.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/prefs/Prefs.h"

namespace {

// A store in a fresh temporary folder, filled with the game's keys.
struct BenchStore {
    std::string dir;
    std::unique_ptr<engine::SqlitePrefs> store;

    BenchStore() {
        char pattern[] = "/tmp/sniper-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        store = engine::SqlitePrefs::open(dir + "/prefs.sqlite");
        for (const char* k :
             {"FirstTime", "quality", "practice", "nextmission", "currentmission", "deathCount", "energy",
              "firstenergy", "cash", "gold", "xp", "xplevel", "init", "ingamesniper", "ingamescope",
              "selectedgun", "BonusDay", "bonustaken", "first"})
            store->setInt(k, 1);
        for (int i = 1; i <= 31; ++i) store->setInt("mission" + std::to_string(i), 1);
        for (int i = 1; i <= 9; ++i) store->setInt("gun" + std::to_string(i), 1);
        store->setFloat("sensitivity", 5.f);
        store->setFloat("volume", 1.f);
        store->setString("energyTime", "8/16/2017 2:23:00 PM");
        store->setString("DailyBonus", "8/16/2017 2:23:00 PM");
        store->flush();
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The value of `key` as the disk has it, through a connection of its own.
int64_t diskInt(const std::string& path, const char* key) {
    sqlite3* db = nullptr;
    int64_t out = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

void BM_SqlitePrefs_GetInt(benchmark::State& state) {
    BenchStore b;
    const std::string key = "currentmission";
    for (auto _ : state) benchmark::DoNotOptimize(b.store->getInt(key));
}
BENCHMARK(BM_SqlitePrefs_GetInt);

void BM_SqlitePrefs_GetString(benchmark::State& state) {
    BenchStore b;
    const std::string key = "energyTime";
    for (auto _ : state) benchmark::DoNotOptimize(b.store->getString(key));
}
BENCHMARK(BM_SqlitePrefs_GetString);

// Every write a change, so every write is queued for the disk.
void BM_SqlitePrefs_SetInt(benchmark::State& state) {
    BenchStore b;
    const std::string key = "energy";
    int v = 0;
    for (auto _ : state) b.store->setInt(key, ++v);
}
BENCHMARK(BM_SqlitePrefs_SetInt);

void BM_SqlitePrefs_SetFloatUnchanged(benchmark::State& state) {
    BenchStore b;
    const std::string key = "volume";
    for (auto _ : state) b.store->setFloat(key, 1.f);  // the menu's every-frame volume write
}
BENCHMARK(BM_SqlitePrefs_SetFloatUnchanged);

void BM_SqlitePrefs_SetString(benchmark::State& state) {
    BenchStore b;
    const std::string key = "energyTime";
    const std::string texts[2] = {"8/16/2017 2:23:00 PM", "8/16/2017 2:23:01 PM"};
    int i = 0;
    for (auto _ : state) b.store->setString(key, texts[++i & 1]);
}
BENCHMARK(BM_SqlitePrefs_SetString);

// Through the process-wide access point, with a literal key as the game writes it.
void BM_PrefsAccessPoint_GetSetInt(benchmark::State& state) {
    auto b = std::make_unique<BenchStore>();
    engine::Prefs::install(std::move(b->store));
    int v = 0;
    for (auto _ : state) {
        engine::Prefs::setInt("energy", ++v);
        benchmark::DoNotOptimize(engine::Prefs::getInt("energy"));
    }
    engine::Prefs::install(nullptr);
}
BENCHMARK(BM_PrefsAccessPoint_GetSetInt);

// A 60-frames-a-second game that changes two values every frame for a few
// seconds: how many commits reach the disk, the shortest gap between two of
// them, and how late the last frame's value gets there.
void BM_SqlitePrefs_CommitsWhileChangingEveryFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto runFor = std::chrono::seconds(state.range(0));
    for (auto _ : state) {
        BenchStore b;
        const uint64_t before = b.store->stats().commits;
        uint64_t seen = before;
        Clock::time_point lastCommit{};
        double shortestGap = 1e9;
        const auto start = Clock::now();
        auto nextFrame = start;
        int lastFrame = -1;
        for (int frame = 0; Clock::now() - start < runFor; ++frame) {
            b.store->setInt("energy", frame);
            lastFrame = frame;
            b.store->setFloat("volume", static_cast<float>(frame % 100) / 100.f);
            nextFrame += std::chrono::microseconds(16667);
            // Watch the commit count closely while waiting for the next frame.
            while (Clock::now() < nextFrame) {
                const uint64_t c = b.store->stats().commits;
                if (c != seen) {
                    const auto now = Clock::now();
                    if (seen != before)
                        shortestGap =
                            std::min(shortestGap, std::chrono::duration<double>(now - lastCommit).count());
                    lastCommit = now;
                    seen = c;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
        // The last frame's value: how long after its write the disk has it.
        const auto lastWrite = nextFrame - std::chrono::microseconds(16667);
        while (diskInt(b.dir + "/prefs.sqlite", "energy") != lastFrame &&
               Clock::now() - lastWrite < std::chrono::seconds(3))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double lastValueLag = std::chrono::duration<double>(Clock::now() - lastWrite).count();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const uint64_t commits = b.store->stats().commits - before;
        state.counters["commits"] = static_cast<double>(commits);
        state.counters["commits_per_s"] = static_cast<double>(commits) / seconds;
        state.counters["shortest_gap_s"] = shortestGap;
        state.counters["last_value_lag_s"] = lastValueLag;
    }
}
BENCHMARK(BM_SqlitePrefs_CommitsWhileChangingEveryFrame)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
