#pragma once
// The host application on desktop: there are no adverts, so every method call
// is recorded (for scripted sessions and tests) and, when a log path is given,
// appended to a debug log as "frame <n> <method>". A rewarded video counts as
// watched: the next tick calls the game back by name, as a phone host would
// send its message to the bridge's scene object.
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace engine {

class SceneManager;

class DesktopHost final : public HostBridge {
public:
    // The method whose call the host answers with a call back.
    static constexpr const char* kRewardedVideoMethod = "ShowVideoAD_VideoAD";

    struct Options {
        SceneManager* scenes = nullptr;  // where the call-back object lives; null: no call backs
        std::string callbackObject;      // name of the scene object that receives call backs
        std::string callbackOperation = "CallBack";
        std::string logPath;  // empty: no debug log
    };

    DesktopHost() = default;
    explicit DesktopHost(Options options);

    void call(const std::string& method) override;
    const std::vector<HostCall>& calls() const override { return calls_; }
    // Delivers the call backs owed since the last tick.
    void tick() override;

    int pendingCallBacks() const { return pendingCallBacks_; }

private:
    void appendToLog(const std::string& line) const;
    bool callBack();

    Options options_;
    std::vector<HostCall> calls_;
    int pendingCallBacks_ = 0;
};

// The debug log of host calls: $SNIPER_HOST_LOG when set, otherwise
// "host-calls.log" beside the given preferences file (empty when that is empty).
std::string hostLogPath(const std::string& prefsPath);

}  // namespace engine
