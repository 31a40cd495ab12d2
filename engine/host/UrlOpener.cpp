/*
 * Checks a web address, hands it to the installed opener and records it once that succeeds. The
 * base class does the checking and recording, and subclasses supply only the hand-over, so the
 * same rules hold for the recording and the system opener.
 */
#include "engine/host/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

bool isOpenableUrl(const std::string& url) {
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) return false;
    // Unsigned, so bytes from 0x80 up are not taken for negative values below 0x20.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f || c == ' ') return false;
    return true;
}

bool UrlOpener::open(const std::string& url) {
    if (!isOpenableUrl(url)) {
        logWarning("not opening \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    if (!hand(url)) return false;
    opened_.push_back(url);
    return true;
}

bool SystemUrlOpener::hand(const std::string& url) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Looks xdg-open up on the PATH. Success means only that the program started; its exit status
    // is not examined.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        logWarning("could not start xdg-open to show " + url);
        return false;
    }
    // Reaped on a side thread so that no zombie stays behind; the game never waits for it.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

namespace {
std::unique_ptr<UrlOpener>& slot() {
    static std::unique_ptr<UrlOpener> opener = std::make_unique<RecordingUrlOpener>();
    return opener;
}
}  // namespace

UrlOpener& urlOpener() {
    return *slot();
}
void setUrlOpener(std::unique_ptr<UrlOpener> opener) {
    // Null leaves the current opener in place, so urlOpener() has an object to return.
    if (opener) slot() = std::move(opener);
}

}  // namespace engine
