// libFuzzer target: fuzzcheck::checkDateText (see FuzzChecks.h) on every input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzChecks.h"

// The bytes go in with their length, so zeros inside the input are kept. Aborting is how libFuzzer
// learns that this input failed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = fuzzcheck::checkDateText({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_datetext: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
