// StoreLock: flock() on `<store>.lock`, shared within the process.
#include "engine/prefs/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Every lock this process holds. flock() between two descriptors of one file
// conflicts even within a process, so a second open of a held store must find
// the first one's lock here instead of asking the kernel again.
struct Held {
    std::mutex mu;
    std::vector<std::weak_ptr<StoreLock>> locks;
};
Held& held() {
    static Held h;
    return h;
}

// The process id the holder wrote into the file, or 0.
long holderPid(int fd) {
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    return n > 0 ? std::strtol(buf, nullptr, 10) : 0;
}

void writePid(int fd) {
    const std::string text = std::to_string(static_cast<long>(getpid())) + "\n";
    if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, text.data(), text.size(), 0);
}

}  // namespace

std::shared_ptr<StoreLock> StoreLock::acquire(const std::string& storePath) {
    const std::string lockPath = storePath + ".lock";
    // CLOEXEC: a browser the game starts must not go on holding the store.
    bool writable = true;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        writable = false;
        fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);  // flock() needs no write access
    }
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }

    Held& h = held();
    std::lock_guard lk(h.mu);
    for (const auto& weak : h.locks)
        if (auto mine = weak.lock(); mine && mine->dev_ == st.st_dev && mine->ino_ == st.st_ino) {
            ::close(fd);
            return mine;
        }

    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err != EWOULDBLOCK) {  // a file system without locks: go on as before there were any
            ::close(fd);
            return nullptr;
        }
        const long pid = holderPid(fd);
        ::close(fd);
        throw StoreInUse("the preferences store " + storePath + " is in use by another copy of the game" +
                         (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
                         ". Close that copy first, or give this one a store of its own with --prefs PATH: "
                         "two copies on one store would lose each other's progress.");
    }
    if (writable) writePid(fd);

    std::shared_ptr<StoreLock> lock(
        new StoreLock(fd, static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino)));
    std::erase_if(h.locks, [](const auto& w) { return w.expired(); });
    h.locks.push_back(lock);
    return lock;
}

StoreLock::~StoreLock() {
    // The file stays: removing it would let a third copy lock a new file while
    // a second still waits on the old one.
    ::close(fd_);
}

}  // namespace engine
