#pragma once

#include <optional>
#include <string>

// Where the game server lives and whom players write to: the packaged
// settings file "net_settings.json", which the host may override. Read
// again each time the online layer is made, so a host override given before
// launch always wins over the packaged file.
struct XNetSettings {
    std::string m_strServerBase;   // "http://host:port/..." ending with "/"
    std::string m_strContactMail;  // shown in the account error box
    std::string m_strSocialPage;   // the game's social-network page
    int m_bOnlineStart = 0;        // the title's start enters the online mode (0) instead of single-player
};

class CXNetSettings {
public:
    static constexpr const char* kFileName = "net_settings.json";

    // The packaged file through the engine's file reader, then the host's
    // overrides. A missing or broken file, or a bad value, logs one line and
    // keeps the built-in value of that field.
    static XNetSettings Load();
    // The same from a text, for the reader's tests.
    static XNetSettings FromText(const std::string& text);

    // The host's choices (desktop flags); they last for the process.
    static void SetServerOverride(std::optional<std::string> base);
    static void SetOnlineStart(bool online);

    // A server base as the layer needs it: http:// or https://, a host, no
    // spaces or control characters, and a trailing "/" added when missing.
    // Empty (with one log line naming `what`) for anything else.
    static std::string NormalizeBase(const std::string& base, const char* what);
};
