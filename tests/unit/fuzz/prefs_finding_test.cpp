// Found by fuzz_prefs: a store file whose header SQLite refuses with
// "unsupported file format". The store once took it for a disk that refuses
// writes, never set it aside and never saved again, losing every later change
// of the player's progress. It is damaged: set aside, a fresh store begun,
// and the next write on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs/Prefs.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzFindingPrefs, AFileOfAnUnsupportedFormatIsSetAsideAndTheGameSavesAgain) {
    const fs::path dir = fs::temp_directory_path() / "sniper-prefs-finding";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.sqlite").string();
    fs::copy_file(fs::path(SNIPER_SOURCE_DIR) / "tests/unit/fuzz/open/prefs/unsupported-file-format.sqlite",
                  path);
    {
        auto store = engine::SqlitePrefs::open(path);
        store->setInt("energy", 7);
        store->flush();
        EXPECT_TRUE(store->stats().onDisk);
    }
    bool setAside = false;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) setAside = true;
    EXPECT_TRUE(setAside);
    EXPECT_EQ(engine::SqlitePrefs::open(path)->getInt("energy"), 7);
    fs::remove_all(dir);
}

}  // namespace
