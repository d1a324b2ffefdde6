#include "platform/services/UrlPolicy.h"

#include "platform/Log.h"

namespace pf {

namespace {

bool isPlainToken(const std::string& url) {
    // Unsigned, so that UTF-8 bytes above 0x7f do not turn negative and count as control
    // characters.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// 127.0.0.0/8 written as four decimal parts.
bool isLoopbackV4(const std::string& host) {
    int parts = 0;
    // -1 means no digit seen yet in this part, which makes "127..0.1" and a trailing dot fail.
    int value = -1;
    int first = -1;
    for (size_t i = 0; i <= host.size(); ++i) {
        // The loop runs one step past the end so that the last part is closed like the others.
        if (i == host.size() || host[i] == '.') {
            if (value < 0 || value > 255) return false;
            if (parts == 0) first = value;
            ++parts;
            value = -1;
        } else if (host[i] >= '0' && host[i] <= '9') {
            value = (value < 0 ? 0 : value * 10) + (host[i] - '0');
            // Checked at each digit, so a long run of digits cannot overflow value.
            if (value > 255) return false;
        } else {
            return false;
        }
    }
    return parts == 4 && first == 127;
}

bool isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || isLoopbackV4(host);
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
    static const char* const kSchemes[] = {"http://", "https://", "market://"};
    bool schemeOk = false;
    for (const char* scheme : kSchemes) {
        const std::string prefix(scheme);
        if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0) schemeOk = true;
    }
    if (schemeOk && isPlainToken(url)) return true;
    pf::log("openUrl: rejected \"%.200s\" (only plain http, https and market addresses)", url.c_str());
    return false;
}

std::string urlHost(const std::string& url) {
    size_t start = 0;
    if (startsWith(url, "http://"))
        start = 7;
    else if (startsWith(url, "https://"))
        start = 8;
    else
        return {};
    const size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A user part or a backslash is read differently by different parsers: no host then.
    if (authority.find_first_of("@\\") != std::string::npos) return {};
    // A bracketed IPv6 host contains colons, so it is cut at the bracket, not at the port colon:
    // "[::1]:80" gives "::1".
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool isFetchableUrl(const std::string& url) {
    const std::string host = urlHost(url);
    const char* refusal = nullptr;
    if (!isPlainToken(url) || host.empty())
        refusal = "not an http:// or https:// address with a host";
    else if (startsWith(url, "http://") && !isLoopbackHost(host))
        refusal = "plain http only to this machine; use https";
    if (!refusal) return true;
    pf::log("CurlHttp: refused \"%.200s\" (%s)", url.c_str(), refusal);
    return false;
}

}  // namespace pf
