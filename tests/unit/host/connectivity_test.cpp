// The connectivity probe (loopback only: a refused port and a tiny server
// started and stopped here), the URL opener's refusals and the desktop
// installed-app check.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Settings.h"
#include "engine/host/Connectivity.h"
#include "engine/host/InstalledApps.h"
#include "engine/host/UrlOpener.h"

using namespace engine;

namespace {

// Polls like the menu does, once a "frame", until the probe has an answer.
std::optional<bool> pollUntilDone(ConnectivityProbe& probe, int maxPolls = 2000) {
    // The defaults allow 2000 polls with at least 2 ms between them, so about 4 s or more before
    // giving up.
    for (int i = 0; i < maxPolls; ++i) {
        // The condition asks whether there is an answer, not whether it is true: an answer of
        // "offline" (false) ends the loop as well.
        if (auto r = probe.poll()) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Giving up yields an empty optional, which equals neither true nor false, so a probe that
    // hangs fails its test instead of passing as offline.
    return std::nullopt;
}

// A port on 127.0.0.1 that nothing listens on: bound, then closed.
int refusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    // The zeroed address leaves sin_port at 0, which makes bind pick a free port; getsockname then
    // tells which one it was.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    // The socket never listened and is closed before the port is used, so a connection there is
    // refused at once rather than left to time out.
    close(fd);
    return ntohs(a.sin_port);
}

// Answers one request with "200 OK" (or holds it unanswered when `silent`).
struct TinyServer {
    int fd = -1;
    int port = 0;
    std::thread worker;
    // Written by the destructor's thread and read in the worker's waiting loop, hence atomic.
    std::atomic<bool> stop{false};

    explicit TinyServer(bool silent = false) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        // Listening starts before the constructor returns, so a client may connect at once: it
        // queues in the backlog even if the worker has not reached accept yet.
        listen(fd, 4);
        worker = std::thread([this, silent] {
            int c = accept(fd, nullptr, nullptr);
            if (c < 0) return;
            char buf[1024];
            (void)!read(c, buf, sizeof buf);
            // The silent branch keeps the connection open until `stop`, so the client sees neither
            // data nor a hang-up that could count as an answer.
            if (!silent) {
                const char reply[] = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok";
                (void)!write(c, reply, sizeof reply - 1);
            } else {
                while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            close(c);
        });
    }
    ~TinyServer() {
        // The order matters: `stop` releases a silent worker, shutdown wakes one still blocked in
        // accept, and only then can join return. A std::thread destroyed unjoined would end the
        // process.
        stop = true;
        shutdown(fd, SHUT_RDWR);
        close(fd);
        worker.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/probe"; }
};

}  // namespace

TEST(ConnectivityProbe, AnEmptyOrForeignAddressIsOfflineAtOnce) {
    // The very first poll must already say false, so pollUntilDone is not used here.
    for (const char* url : {"", "file:///etc/passwd", "ftp://127.0.0.1/", "127.0.0.1"}) {
        ConnectivityProbe probe(url);
        EXPECT_EQ(probe.poll(), std::optional<bool>(false)) << url;
    }
}

TEST(ConnectivityProbe, ARefusedConnectionIsOffline) {
    ConnectivityProbe probe("http://127.0.0.1:" + std::to_string(refusedPort()) + "/");
    EXPECT_EQ(pollUntilDone(probe), std::optional<bool>(false));
}

TEST(ConnectivityProbe, AnAnsweredRequestIsOnline) {
    TinyServer server;
    ConnectivityProbe probe(server.url());
    EXPECT_EQ(pollUntilDone(probe), std::optional<bool>(true));
}

TEST(ConnectivityProbe, PollingNeverWaitsForTheNetwork) {
    TinyServer server(/*silent=*/true);
    // The long timeout keeps the probe's own expiry from supplying an answer during the twenty
    // polls.
    ConnectivityProbe probe(server.url(), /*timeoutSeconds=*/30);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(probe.poll().has_value()) << "still waiting for the answer";
}  // the probe is dropped unanswered, as when the menu closes first

TEST(UrlOpener, PassesOnlyWebAddresses) {
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.open("https://studio.example.com/privacy"));
    EXPECT_TRUE(opener.open("http://example.com/a?b=c&d=e"));
    for (const char* bad : {"", "--help", "file:///etc/passwd", "javascript:alert(1)", "https://x.example/ a",
                            "https://x.example/\nrm", "mailto:someone@example.com"})
        EXPECT_FALSE(opener.open(bad)) << bad;
    // Only the two accepted addresses are recorded; a refused one leaves no trace.
    EXPECT_EQ(opener.opened().size(), 2u);
}

TEST(InstalledApps, TheDesktopListComesFromTheSettings) {
    Settings s;
    s.installedApps = {"com.example.skarnet"};
    setSettings(s);
    SettingsInstalledApps apps;
    EXPECT_TRUE(apps.isInstalled("com.example.skarnet"));
    EXPECT_FALSE(apps.isInstalled("com.example.pellicor"));
    EXPECT_FALSE(apps.isInstalled(""));
    // The settings are shared by the whole process, so the defaults go back for later tests.
    setSettings(Settings{});
}
