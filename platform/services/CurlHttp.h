#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Services.h"

typedef void CURLM;

namespace pf {

// GET requests on libcurl's multi interface, all driven from poll(): each
// poll advances every transfer without waiting and runs the callbacks of
// those that finished, so a slow or silent server never holds up a frame.
// Addresses pass isFetchableUrl (https, or plain http to this machine);
// others are answered as failures on the next poll. https is always
// verified, against the system's CA store or the given CA file. Redirects
// are not followed: a 3xx answer is a failure like any non-2xx.
class CurlHttp : public Http {
public:
    static constexpr long kConnectTimeoutSeconds = 10;
    static constexpr long kTotalTimeoutSeconds = 20;
    static constexpr size_t kMaxBodyBytes = 4u << 20;  // 4 MiB; larger answers fail

    struct Options {
        std::string caFile;  // PEM bundle that verifies https servers; empty: the system's
        long totalTimeoutSeconds = kTotalTimeoutSeconds;
    };

    CurlHttp();
    explicit CurlHttp(Options options);
    // Aborts the transfers in progress; their callbacks are dropped unrun.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void get(const std::string& url, const std::string& tag, Callback done) override;
    void poll() override;

    // Transfers not yet answered (refused ones included until their poll).
    size_t pending() const { return m_active.size() + m_refused.size(); }

    // One request in flight and one answer ready for its callback.
    struct Transfer;
    struct Answer;

private:
    Options m_options;
    CURLM* m_multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> m_active;
    std::vector<std::unique_ptr<Transfer>> m_refused;
};

}  // namespace pf
