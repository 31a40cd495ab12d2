// Replays what the fuzzers know through the same checks they make
// (fuzz/FuzzChecks.h), in the ordinary build: every seed of fuzz/corpus/<target>/
// and every input a fuzzer once found, kept in tests/unit/fuzz/findings/<target>/.
// A finding goes in that folder (named after what it broke) when it is fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzChecks.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    std::string (*check)(std::string_view);
};

const Target kTargets[] = {
    {"script", fuzzcheck::checkScript},     {"mission", fuzzcheck::checkMission},
    {"settings", fuzzcheck::checkSettings}, {"datetext", fuzzcheck::checkDateText},
    {"richtext", fuzzcheck::checkRichText}, {"prefs", fuzzcheck::checkPrefs},
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<fs::path> inputsOf(const std::string& target) {
    std::vector<fs::path> out;
    for (const fs::path& dir : {fs::path(SNIPER_SOURCE_DIR) / "fuzz/corpus" / target,
                                fs::path(SNIPER_SOURCE_DIR) / "tests/unit/fuzz/findings" / target}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file()) out.push_back(e.path());
    }
    return out;
}

class FuzzReplay : public testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, EverySeedAndFindingPassesTheFuzzersChecks) {
    const Target& t = GetParam();
    const auto inputs = inputsOf(t.name);
    ASSERT_FALSE(inputs.empty()) << "no seed corpus for " << t.name;
    for (const fs::path& p : inputs) EXPECT_EQ(t.check(readAll(p)), "") << p;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
