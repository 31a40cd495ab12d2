#pragma once
// Where the tests find the mission data, wherever the build folder is: CTest
// hands every test SNIPER_DATA_DIR (tests/CMakeLists.txt), and a test binary
// run by hand falls back to the source tree it was built from (data_dir.cpp).
// Fixtures that play missions check for the data in SetUp, so a missing
// folder stops them with one clear message instead of a null pointer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "scenes/MissionData.h"

namespace testutil {

inline ::testing::AssertionResult missionDataFound() {
    std::error_code ec;
    if (std::filesystem::is_regular_file(scenes::missionFilePath(1), ec))
        return ::testing::AssertionSuccess();
    const char* env = std::getenv("SNIPER_DATA_DIR");
    return ::testing::AssertionFailure()
           << "no mission data at " << scenes::missionFilePath(1)
           << " (SNIPER_DATA_DIR=" << (env ? env : "unset")
           << "); run the tests through ctest, or set SNIPER_DATA_DIR to the repository";
}

// Keeps the caller's value of an environment variable and puts it back at the
// end of the scope, whatever the test set meanwhile.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace testutil
