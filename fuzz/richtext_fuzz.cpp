// libFuzzer target: fuzzcheck::checkRichText (see FuzzChecks.h) on every input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzChecks.h"

// An empty result means the input passed. Otherwise the reason is printed before the abort, which
// libFuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = fuzzcheck::checkRichText({reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_richtext: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
