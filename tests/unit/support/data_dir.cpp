// A test binary run by hand, outside ctest, still finds the mission data of
// the source tree it was built from. A caller's own SNIPER_DATA_DIR wins.
#include <cstdlib>

namespace {

const bool kDataDirSet = [] {
    setenv("SNIPER_DATA_DIR", SNIPER_SOURCE_DIR, 0);
    return true;
}();

}  // namespace
