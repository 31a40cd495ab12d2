#pragma once
// The bridge to the host application that owns advertising: argument-less
// method calls by name, and one call back by name into a scene object. On
// desktop the host records every call; an Android host replaces it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HostCall {
    std::string method;  // e.g. "ShowStartAD"
    int64_t frame;       // frame count when it was made
};

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // Invokes the host method `method` with no arguments; results are ignored.
    virtual void call(const std::string& method) = 0;
    // Every call made so far in this process (the desktop host records them).
    virtual const std::vector<HostCall>& calls() const = 0;
    // Once a frame: lets the host answer (the desktop host grants a watched
    // video here by calling back into the game).
    virtual void tick() {}
};

HostBridge& hostBridge();
void setHostBridge(std::unique_ptr<HostBridge> bridge);

}  // namespace engine
