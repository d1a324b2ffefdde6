#pragma once

// The desktop's stand-in for the phone host. It answers the game's host
// calls, and before launch delivers the device id and the language through
// the same functions the phone host's entry points use.

#include <string>

#include "platform/Director.h"

// The banner and the interstitial are only logged. A purchase request is
// logged and left open (as a store that never answers), unless
// `completePurchases` asks for every request to be sold at once; the sale
// then arrives through the same queue as a phone host's purchases.
class DesktopHostRuntime : public pf::HostRuntime {
public:
    explicit DesktopHostRuntime(bool completePurchases) : m_bCompletePurchases(completePurchases) {}

    bool callStaticVoid(const std::string& classPath, const std::string& method, const std::string& signature,
                        const int* intArg) override;

private:
    bool m_bCompletePurchases;
};

// The file in the save folder that keeps the desktop's device id.
inline constexpr const char* kDeviceIdFile = "device_id.txt";

// The device id stored in `saveDir`: 32 lowercase hex digits. Made from the
// system's random source and stored on the first run, and again when the
// file is damaged (one log line). Without a save folder, or when the file
// cannot be written, the new id serves this run only.
std::string LoadDeviceId(const std::string& saveDir);

// "kr" when the locale (the first of LC_ALL, LC_MESSAGES, LANG that is set
// and not empty) starts with "ko", else "us".
std::string LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// Installs the desktop host runtime into `services` and delivers the device
// id (kept in the services' writable folder) and the environment's language.
void InstallDesktopHost(pf::Services& services, bool completePurchases);
