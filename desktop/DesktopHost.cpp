/*
 * Stands in for the phone's host on the desktop: it answers the game's host calls and supplies the
 * device id and country code. InstallDesktopHost is the entry point and expects the file service
 * to be in place already, since the save folder comes from it. The id is read from that folder, or
 * created and stored there on the first run, while the country code comes from the locale
 * variables. Host calls arrive as class, method and signature strings, and all three must match
 * for a call to be handled.
 */
#include "desktop/DesktopHost.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <system_error>

#include "host/CXGameInBilling.h"
#include "platform/Log.h"
#include "save/CXAtomicFile.h"

namespace {

constexpr std::size_t kDeviceIdLength = 32;  // hex digits: 128 random bits

// Host methods the desktop answers by logging only.
struct LoggedCall {
    const char* method;
    const char* text;
};
// Each row answers one method without arguments or result, signature "()V"; a new row is enough to
// answer another.
constexpr LoggedCall kLoggedCalls[] = {
    {"OnShowBanner", "Desktop host: banner shown"},
    {"OnHideBanner", "Desktop host: banner hidden"},
    {"OnInterstitial", "Desktop host: interstitial shown"},
};

// Accepts exactly what newDeviceId produces, lower-case digits only. An id with capitals or of 31
// digits counts as damaged, and LoadDeviceId replaces it.
bool isDeviceId(const std::string& text) {
    if (text.size() != kDeviceIdLength) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string newDeviceId() {
    static const char kHex[] = "0123456789abcdef";
    std::random_device source;
    std::string id;
    while (id.size() < kDeviceIdLength) {
        unsigned word = source();
        // Each random word gives up to eight digits, lowest four bits first, so 0x1234abcd adds
        // "dcba4321". Four 32-bit words fill the id, and the size test stops it at the exact
        // length.
        for (int i = 0; i < 8 && id.size() < kDeviceIdLength; ++i, word >>= 4) id += kHex[word & 0xF];
    }
    return id;
}

// The file's text without its line end; empty when it cannot be read.
std::string readIdFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string id = text.str();
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    return id;
}

// Replaced whole, like the save files, so a broken write never leaves a
// half id that would replace the player's id on the next run.
bool writeIdFile(const std::filesystem::path& file, const std::string& id, std::string& error) {
    const std::string text = id + '\n';
    return CXAtomicFile::Write(file.string(), reinterpret_cast<const unsigned char*>(text.data()), text.size(), error);
}

}  // namespace

bool DesktopHostRuntime::callStaticVoid(const std::string& classPath, const std::string& method,
                                        const std::string& signature, const int* intArg) {
    if (classPath == CXGameInBilling::kHostClass) {
        for (const LoggedCall& call : kLoggedCalls) {
            if (method == call.method && signature == "()V") {
                pf::log("%s", call.text);
                return true;
            }
        }
        // A request without its argument is not handled here; it falls through to the "no method"
        // line and returns false.
        if (method == "OnRequest" && signature == "(I)V" && intArg) {
            pf::log("Desktop host: purchase of item %d requested%s", *intArg,
                    m_bCompletePurchases ? ", sold" : ", left open");
            // The sale is reported directly, while the game's own request call is still running,
            // so the purchase handling must cope with being entered from inside the request.
            if (m_bCompletePurchases) CXGameInBilling::OnPurchased(*intArg);
            return true;
        }
    }
    pf::log("Desktop host: no method %s.%s%s", classPath.c_str(), method.c_str(), signature.c_str());
    return false;
}

std::string LoadDeviceId(const std::string& saveDir) {
    if (saveDir.empty()) {
        pf::log("Desktop host: no save folder; the device id is kept for this run only");
        return newDeviceId();
    }
    const std::filesystem::path file = std::filesystem::path(saveDir) / kDeviceIdFile;
    std::error_code ec;
    // With the error code passed in, a failed check gives false instead of throwing, and the code
    // goes on to make a new id.
    const bool exists = std::filesystem::exists(file, ec);
    if (exists) {
        std::string id = readIdFile(file);
        // An unreadable file yields an empty text, which fails this test just like a damaged one.
        if (isDeviceId(id)) return id;
        pf::log("Desktop host: device id file %s is damaged; a new id replaces it", file.c_str());
    }
    std::string id = newDeviceId();
    // The result is not checked here: if the folder cannot be made, the write below fails and logs
    // it. The new id is returned either way, so the game always has one.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (std::string error; !writeIdFile(file, id, error))
        pf::log("Desktop host: cannot write %s (%s); the device id is kept for this run only", file.c_str(),
                error.c_str());
    return id;
}

std::string LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* locale : {lcAll, lcMessages, lang}) {
        // An empty variable counts as unset, and the first one with a value decides alone. LC_ALL
        // "C" with LANG "ko_KR.UTF-8" gives "us"; with LC_ALL empty and LC_MESSAGES unset the same
        // LANG gives "kr".
        if (!locale || !*locale) continue;
        // These are the codes GetLanguage compares, so their spelling and case must match
        // LanguageCodes.
        return std::string(locale).starts_with("ko") ? "kr" : "us";
    }
    return "us";
}

void InstallDesktopHost(pf::Services& services, bool completePurchases) {
    services.host = std::make_unique<DesktopHostRuntime>(completePurchases);
    // Without a file service the folder is empty, and LoadDeviceId then makes an id that lasts for
    // this run only.
    const std::string saveDir = services.files ? services.files->writablePath() : std::string();
    CXGameInBilling::SetUUID(LoadDeviceId(saveDir));
    CXGameInBilling::SetCountryCode(
        LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
}
