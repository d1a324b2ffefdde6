/*
 * Implements the desktop's dialogs, text input, host calls and page opening, mostly through SDL.
 * Message boxes and text input ask first whether SDL's video is up, so they can also be called
 * without a screen. A cancelled input box is answered from poll(), not from inside the call that
 * asked for it.
 */
#include "platform/services/DesktopServices.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/services/UrlPolicy.h"

namespace pf {

void DesktopDialogs::messageBox(const std::string& message, const std::string& title) {
    // Without video, or when SDL cannot show the box, the message falls through to the log and is
    // not lost.
    if (SDL_WasInit(SDL_INIT_VIDEO) &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                 SDL_GL_GetCurrentWindow()) == 0)
        return;
    pf::log("Message: %s: %s", title.c_str(), message.c_str());
}

void DesktopDialogs::textInput(const std::string& title, const std::string& initial, int maxLength, InputDone done) {
    pf::log("DesktopDialogs: no text input box on the desktop; \"%s\" is cancelled", title.c_str());
    m_cancelled.push_back(std::move(done));
}

void DesktopDialogs::poll() {
    std::vector<InputDone> cancelled;
    // The list is emptied before any callback runs: one that asks for input again adds to the
    // fresh m_cancelled and is answered on the next poll, without disturbing this loop.
    cancelled.swap(m_cancelled);
    for (const InputDone& done : cancelled)
        if (done) done(false, std::string());
}

void SdlTextInput::start(float x, float y, float w, float h) {
    // The base class is told even without video; only the SDL part is skipped.
    TextInput::start(x, y, w, h);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Design pixels to window points, for the input method's candidates.
    const Director& director = Director::get();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int windowW = director.frameWidth(), windowH = director.frameHeight();
    if (window) SDL_GetWindowSize(window, &windowW, &windowH);
    // Window width over design width: a 960 point window on a 640 wide design gives 1.5, so x =
    // 100 lands at 150. The floor of 1 avoids dividing by zero.
    const float sx = static_cast<float>(windowW) / std::max(director.designWidth(), 1.0f);
    const float sy = static_cast<float>(windowH) / std::max(director.designHeight(), 1.0f);
    SDL_Rect rect{static_cast<int>(x * sx), static_cast<int>(y * sy), static_cast<int>(w * sx), static_cast<int>(h * sy)};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void SdlTextInput::stop() {
    TextInput::stop();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool LoggingHostRuntime::callStaticVoid(const std::string& classPath, const std::string& method,
                                        const std::string& signature, const int* intArg) {
    if (intArg)
        pf::log("Host call %s.%s%s (%d)", classPath.c_str(), method.c_str(), signature.c_str(), *intArg);
    else
        pf::log("Host call %s.%s%s", classPath.c_str(), method.c_str(), signature.c_str());
    return true;
}

void SdlUrlOpener::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) return;
    if (SDL_OpenURL(url.c_str()) != 0) pf::log("openUrl: cannot open %.200s (%s)", url.c_str(), SDL_GetError());
}

}  // namespace pf
