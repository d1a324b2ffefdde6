#include "platform/desktop/DesktopInput.h"

#include <algorithm>

namespace pf {

namespace {
constexpr int kMouseTouchId = 0;
}  // namespace

void DesktopInput::updateFrameSize() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    Director::get().setFrameSize(width, height);
}

bool DesktopInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // Touches already come as finger events; their mouse copies are dropped.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            if (m_mouseButtons == 0) onMouse(TouchPhase::Began, event.button.x, event.button.y);
            m_mouseButtons |= SDL_BUTTON(event.button.button);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && m_mouseDown)
                onMouse(TouchPhase::Moved, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            // The touch ends with the last button let go.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            m_mouseButtons &= ~SDL_BUTTON(event.button.button);
            if (m_mouseButtons == 0 && m_mouseDown) onMouse(TouchPhase::Ended, event.button.x, event.button.y);
            break;
        case SDL_FINGERDOWN:
            onFinger(TouchPhase::Began, event.tfinger);
            break;
        case SDL_FINGERMOTION:
            onFinger(TouchPhase::Moved, event.tfinger);
            break;
        case SDL_FINGERUP:
            onFinger(TouchPhase::Ended, event.tfinger);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) && !event.key.repeat)
                Director::get().dispatchKey(event.type == SDL_KEYDOWN, kKeyBack);
            break;
        case SDL_WINDOWEVENT:
            onWindow(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        default:
            break;
    }
    return true;
}

void DesktopInput::onMouse(TouchPhase phase, int x, int y) {
    // Window points to drawable pixels (they differ on high-density screens).
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    Director& director = Director::get();
    m_mouse = {kMouseTouchId, static_cast<float>(x) * director.frameWidth() / std::max(windowW, 1),
               static_cast<float>(y) * director.frameHeight() / std::max(windowH, 1)};
    m_mouseDown = phase == TouchPhase::Began || phase == TouchPhase::Moved;
    director.dispatchTouches(phase, {m_mouse});
}

int DesktopInput::freeFingerId() const {
    for (int id = kMouseTouchId + 1;; ++id)
        if (std::none_of(m_fingers.begin(), m_fingers.end(), [id](const Finger& f) { return f.last.id == id; }))
            return id;
}

void DesktopInput::onFinger(TouchPhase phase, const SDL_TouchFingerEvent& event) {
    Director& director = Director::get();
    auto found = std::find_if(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) {
        return f.device == event.touchId && f.finger == event.fingerId;
    });
    if (found == m_fingers.end()) {
        if (phase != TouchPhase::Began) return;  // a finger that went down before the window saw it
        found = m_fingers.insert(m_fingers.end(), {event.touchId, event.fingerId, {freeFingerId()}});
    } else if (phase == TouchPhase::Began) {
        phase = TouchPhase::Moved;  // a repeated down for a finger already down
    }
    found->last.x = event.x * static_cast<float>(director.frameWidth());
    found->last.y = event.y * static_cast<float>(director.frameHeight());
    Director::RawTouch touch = found->last;
    if (phase == TouchPhase::Ended) m_fingers.erase(found);
    director.dispatchTouches(phase, {touch});
}

void DesktopInput::onWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            enterForeground();
            break;
        default:
            break;
    }
}

void DesktopInput::cancelTouches() {
    std::vector<Director::RawTouch> touches;
    if (m_mouseDown) touches.push_back(m_mouse);
    for (const Finger& f : m_fingers) touches.push_back(f.last);
    m_mouseDown = false;
    m_mouseButtons = 0;
    m_fingers.clear();
    Director::get().dispatchTouches(TouchPhase::Cancelled, touches);
}

void DesktopInput::enterBackground() {
    if (m_background) return;
    m_background = true;
    cancelTouches();
    m_app.applicationDidEnterBackground();
}

void DesktopInput::enterForeground() {
    if (!m_background) return;
    m_background = false;
    m_app.applicationWillEnterForeground();
}

}  // namespace pf
