#include "engine/host/HostBridge.h"

#include "engine/host/DesktopHost.h"

namespace engine {
namespace {
std::unique_ptr<HostBridge>& installed() {
    static std::unique_ptr<HostBridge> bridge;
    return bridge;
}
}  // namespace

// Until a launch installs one, a desktop host with no scenes and no log
// serves, so a call made before that is recorded rather than lost.
HostBridge& hostBridge() {
    auto& b = installed();
    if (!b) b = std::make_unique<DesktopHost>();
    return *b;
}

void setHostBridge(std::unique_ptr<HostBridge> bridge) {
    installed() = std::move(bridge);
}

}  // namespace engine
