#pragma once

// The desktop's own small services: native message boxes, a host runtime
// that only logs, and a page opener handing URLs to the system.

#include <string>
#include <vector>

#include "platform/Services.h"

namespace pf {

// Message boxes through SDL (logged when there is no video); the text
// input box is not built for the desktop yet: it answers cancel on the next
// poll, with one log line.
class DesktopDialogs : public Dialogs {
public:
    void messageBox(const std::string& message, const std::string& title) override;
    void textInput(const std::string& title, const std::string& initial, int maxLength, InputDone done) override;
    void poll() override;

private:
    std::vector<InputDone> m_cancelled;
};

// There is no host language runtime on the desktop: each call is logged as
// one line and reported as done.
class LoggingHostRuntime : public HostRuntime {
public:
    bool callStaticVoid(const std::string& classPath, const std::string& method, const std::string& signature,
                        const int* intArg) override;
};

// Keyboard text through SDL's text input: the input method opens near the
// box while started. The SDL events themselves arrive at DesktopInput.
class SdlTextInput : public TextInput {
public:
    void start(float x, float y, float w, float h) override;
    void stop() override;
};

// Opens allowed URLs (see isOpenableUrl) with the system's browser or store
// handler; the URL is passed as one argument, never through a shell.
class SdlUrlOpener : public UrlOpener {
public:
    void openUrl(const std::string& url) override;
};

}  // namespace pf
