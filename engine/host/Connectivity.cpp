/*
 * Runs one web request through curl's multi interface, a step per poll, and keeps the outcome. The
 * constructor either settles the result as offline at once or sets up the handles and takes the
 * first step. Later polls drive the transfer until it ends, then free the handles and go on
 * returning the stored result.
 */
#include "engine/host/Connectivity.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// The answer's body is not needed: only whether the request completed.
size_t discardBody(char*, size_t size, size_t count, void*) {
    // Curl treats any other count as a write error and would fail the transfer, so the whole block
    // is reported as consumed.
    return size * count;
}

}  // namespace

struct ConnectivityProbe::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    ~Transfer() {
        // The easy handle has to leave the multi handle before either is cleaned up.
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }
};

ConnectivityProbe::ConnectivityProbe(const std::string& url, long timeoutSeconds) {
    if (url.empty() || !isWebAddress(url)) {
        result_ = false;
        return;
    }
    initCurlOnce();
    transfer_ = std::make_unique<Transfer>();
    transfer_->multi = curl_multi_init();
    transfer_->easy = curl_easy_init();
    if (!transfer_->multi || !transfer_->easy) {
        transfer_.reset();
        result_ = false;
        return;
    }
    CURL* e = transfer_->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which matters in a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, timeoutSeconds);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, discardBody);
    curl_multi_add_handle(transfer_->multi, e);
    poll();  // the first step happens at once, as the request starts
}

ConnectivityProbe::~ConnectivityProbe() = default;

std::optional<bool> ConnectivityProbe::poll() {
    if (result_ || !transfer_) return result_;
    int running = 0;
    if (curl_multi_perform(transfer_->multi, &running) != CURLM_OK) {
        result_ = false;
    } else if (running == 0) {
        int left = 0;
        bool ok = false;
        // Only one transfer was added, so its completion message alone decides the result. A 404
        // answer still gives CURLE_OK, because curl is not told to fail on HTTP errors.
        while (CURLMsg* msg = curl_multi_info_read(transfer_->multi, &left))
            if (msg->msg == CURLMSG_DONE) ok = msg->data.result == CURLE_OK;
        result_ = ok;
    }
    if (result_) transfer_.reset();
    return result_;
}

}  // namespace engine
