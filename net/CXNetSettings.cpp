/*
 * Builds the network settings in layers: built-in values first, then each field of the packaged
 * JSON file that passes its check, then the host's overrides. Loading runs the whole chain, while
 * reading from a text stops before the overrides. Bad input never makes either fail; a refused
 * field just keeps the value of the layer below. The overrides live in process-wide statics
 * without a lock, so they must be set before the load that should see them.
 */
#include "net/CXNetSettings.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/Director.h"
#include "platform/Log.h"

namespace {

// Used when the packaged file cannot be read: the reference server on this
// machine (there is no public game server).
constexpr const char* kDefaultBase = "http://127.0.0.1:8480/";
constexpr const char* kDefaultMail = "support@torvelsoft.example";
constexpr const char* kDefaultSocial = "https://www.torvelsoft.example/rumbolax";

// The static is made on the first call, so a setter works however early it runs; the returned
// reference lets setter and loader share one object.
std::optional<std::string>& serverOverride() {
    static std::optional<std::string> value;
    return value;
}

bool& onlineStart() {
    static bool value = false;
    return value;
}

XNetSettings defaults() {
    XNetSettings s;
    s.m_strServerBase = kDefaultBase;
    s.m_strContactMail = kDefaultMail;
    s.m_strSocialPage = kDefaultSocial;
    return s;
}

// Bytes are compared as unsigned, so UTF-8 bytes from 0x80 up pass; as signed chars they would be
// negative and count as control characters. Empty text is refused.
bool isPlainToken(const std::string& text) {
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7f) return false;
    return !text.empty();
}

// The string under `key`, when the file has one that passes `check`.
void readField(const nlohmann::json& doc, const char* key, std::string& field, bool (*check)(const std::string&)) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    if (!it->is_string() || !check(it->get<std::string>())) {
        pf::log("Warning: CXNetSettings: \"%s\" is not a usable text; the built-in value stays", key);
        return;
    }
    field = it->get<std::string>();
}

}  // namespace

std::string CXNetSettings::NormalizeBase(const std::string& base, const char* what) {
    std::string scheme;
    for (const char* s : {"http://", "https://"})
        if (base.rfind(s, 0) == 0) scheme = s;
    const bool hasHost = !scheme.empty() && base.size() > scheme.size() && base[scheme.size()] != '/';
    if (!hasHost || !isPlainToken(base)) {
        pf::log("Warning: CXNetSettings: %s \"%.200s\" is not an http:// or https:// address", what, base.c_str());
        return {};
    }
    return base.back() == '/' ? base : base + "/";
}

XNetSettings CXNetSettings::FromText(const std::string& text) {
    XNetSettings s = defaults();
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // With exceptions off, broken syntax gives a discarded value, which is no object either, so
    // both cases end here.
    if (!doc.is_object()) {
        pf::log("Warning: CXNetSettings: %s is not a JSON object; built-in settings", kFileName);
        return s;
    }
    std::string base;
    // The base goes through a local so the missing "/" can be added before it is stored; it stays
    // empty when the key is absent or refused.
    readField(doc, "server", base, [](const std::string& v) { return !NormalizeBase(v, "server").empty(); });
    if (!base.empty()) s.m_strServerBase = NormalizeBase(base, "server");
    readField(doc, "contact", s.m_strContactMail, isPlainToken);
    readField(doc, "social", s.m_strSocialPage, isPlainToken);
    return s;
}

XNetSettings CXNetSettings::Load() {
    XNetSettings s = defaults();
    pf::Services& services = pf::Director::get().services();
    std::vector<unsigned char> bytes;
    if (services.files && services.files->readFile(kFileName, bytes))
        s = FromText(std::string(bytes.begin(), bytes.end()));
    else
        pf::log("Warning: CXNetSettings: cannot read %s; built-in settings", kFileName);
    // The override is taken as given, without NormalizeBase, so the caller must pass a base
    // already in that form.
    if (serverOverride()) s.m_strServerBase = *serverOverride();
    s.m_bOnlineStart = onlineStart() ? 1 : 0;
    return s;
}

// An empty optional removes the override, and the next Load goes back to the file's server.
void CXNetSettings::SetServerOverride(std::optional<std::string> base) {
    serverOverride() = std::move(base);
}

void CXNetSettings::SetOnlineStart(bool online) {
    onlineStart() = online;
}
