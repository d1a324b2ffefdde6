#include "platform/services/UrlPolicy.h"

#include "platform/Log.h"

namespace pf {

bool isOpenableUrl(const std::string& url) {
    static const char* const kSchemes[] = {"http://", "https://", "market://"};
    bool schemeOk = false;
    for (const char* scheme : kSchemes) {
        const std::string prefix(scheme);
        if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0) schemeOk = true;
    }
    bool plain = true;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) plain = false;
    if (schemeOk && plain) return true;
    pf::log("openUrl: rejected \"%.200s\" (only plain http, https and market addresses)", url.c_str());
    return false;
}

}  // namespace pf
