#pragma once
// One store, one game: a second copy of the game on the same store would lose
// the first one's progress (each writes its own memory over the other's keys).
// A store is held through an advisory lock on `<store>.lock`, beside it. The
// kernel drops the lock with the last descriptor, so a crashed or killed game
// never leaves a stale one behind.
//
// Within one process the lock is shared: the scripted sessions' `quit` opens
// the store again before the old one has closed, and that is the same game.
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Thrown by SqlitePrefs::open when another live process holds the store.
// The message says which store, which process, and what to do.
class StoreInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StoreLock {
public:
    // Holds `storePath` for this process until the last handle is gone.
    // Throws StoreInUse when another process holds it. When the lock file
    // cannot be made or opened at all (a read-only folder), the store goes
    // on unlocked: such a store cannot be written anyway.
    static std::shared_ptr<StoreLock> acquire(const std::string& storePath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    StoreLock(int fd, unsigned long dev, unsigned long ino) : fd_(fd), dev_(dev), ino_(ino) {}
    int fd_;
    unsigned long dev_, ino_;
};

}  // namespace engine
