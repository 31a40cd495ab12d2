#pragma once
// The connectivity probe: one web request to the probe address, run in the
// background so that no frame waits for the network. The menus poll it once
// a frame and count a failed request, or an empty address, as offline.
#include <memory>
#include <optional>
#include <string>

namespace engine {

class ConnectivityProbe {
public:
    // Starts the request at once. An empty address (the shipped default) or one
    // that is not http(s) finishes at once as offline, without any request.
    explicit ConnectivityProbe(const std::string& url, long timeoutSeconds = 10);
    ~ConnectivityProbe();
    ConnectivityProbe(const ConnectivityProbe&) = delete;
    ConnectivityProbe& operator=(const ConnectivityProbe&) = delete;

    // Advances the request without blocking; once it has ended, tells whether
    // it completed without an error (any HTTP answer counts as online).
    std::optional<bool> poll();

private:
    struct Transfer;
    std::unique_ptr<Transfer> transfer_;
    std::optional<bool> result_;
};

}  // namespace engine
