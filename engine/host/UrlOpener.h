#pragma once
// Hands a web or store address to the system, which shows it in the browser
// or the store app. Only http(s) addresses are passed on, and never through a
// shell: the address is one argument of the opener program.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address was refused (not http(s), control characters) or
    // the system could not be asked.
    bool open(const std::string& url);
    // Every address handed on so far in this process, in order.
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    virtual bool hand(const std::string& url) = 0;

private:
    std::vector<std::string> opened_;
};

// Only records (headless runs and tests: nothing leaves the process).
class RecordingUrlOpener : public UrlOpener {
protected:
    bool hand(const std::string&) override { return true; }
};

// Starts `xdg-open ADDRESS` without waiting for it (the desktop's opener).
class SystemUrlOpener : public UrlOpener {
protected:
    bool hand(const std::string& url) override;
};

// Is this an address the opener will pass on?
bool isOpenableUrl(const std::string& url);

// The process-wide opener; a recording one until the window installs the system's.
UrlOpener& urlOpener();
void setUrlOpener(std::unique_ptr<UrlOpener> opener);

}  // namespace engine
