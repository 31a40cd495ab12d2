/*
 * Prints each message as one prefixed line on stderr; the quiet flag holds back info lines only,
 * so warnings and errors show either way.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
bool quiet = false;
}

void setQuietLog(bool q) {
    quiet = q;
}
void logInfo(const std::string& m) {
    if (!quiet) std::fprintf(stderr, "sniper: %s\n", m.c_str());
}
void logWarning(const std::string& m) {
    std::fprintf(stderr, "sniper: warning: %s\n", m.c_str());
}
void logError(const std::string& m) {
    std::fprintf(stderr, "sniper: error: %s\n", m.c_str());
}

}  // namespace engine
