/*
 * Feeds SDL events to the game: mouse and fingers become touches, keys and controllers go through
 * KeyTouches, and text goes to the director's text input. handle sorts events to the methods that
 * track what is held, so that going to the background can cancel it. Touches, key changes and
 * background changes are also reported to m_recorder when it is set. play feeds such events back
 * into the same methods, while inject turns them into SDL events that come round through handle.
 * Positions depend on the frame size that updateFrameSize gives the director.
 */
#include "platform/desktop/DesktopInput.h"

#include <algorithm>

namespace pf {

namespace {

// Fingers take ids from 1 up, so the mouse never shares an id with one.
constexpr int kMouseTouchId = 0;
constexpr Sint16 kStickDeadZone = 16000;  // of 32767: a stick pushed about half way

// onKey looks up by sym and inject by key, and both take the first match, so neither should appear
// twice.
struct SdlKey {
    SDL_Keycode sym;
    HostKey key;
};
constexpr SdlKey kSdlKeys[] = {
    {SDLK_LEFT, HostKey::Left}, {SDLK_RIGHT, HostKey::Right}, {SDLK_a, HostKey::A},     {SDLK_d, HostKey::D},
    {SDLK_SPACE, HostKey::Space}, {SDLK_UP, HostKey::Up},     {SDLK_w, HostKey::W},     {SDLK_z, HostKey::Z},
    {SDLK_x, HostKey::X},       {SDLK_ESCAPE, HostKey::Escape}, {SDLK_p, HostKey::P},
};

// Besides mapping buttons both ways, the table lists what is let go when a controller is removed.
struct SdlButton {
    Uint8 button;
    HostKey key;
};
constexpr SdlButton kSdlButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, HostKey::PadLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, HostKey::PadRight},
    {SDL_CONTROLLER_BUTTON_A, HostKey::PadA},           {SDL_CONTROLLER_BUTTON_X, HostKey::PadX},
    {SDL_CONTROLLER_BUTTON_START, HostKey::PadStart},
};

}  // namespace

// The window is not destroyed by this object and must outlive it, as later calls use it.
DesktopInput::DesktopInput(SDL_Window* window, AppDelegate& app, KeyTouchSource keyTouches)
    : m_window(window), m_app(app), m_keys(std::move(keyTouches)) {
    // SDL starts with text input on; the game turns it on for its edit box only.
    SDL_StopTextInput();
}

// Has to run while SDL is still up, since the controllers are closed through it.
DesktopInput::~DesktopInput() {
    for (SDL_GameController* controller : m_controllers) SDL_GameControllerClose(controller);
}

// Reading the request clears it, so one press of F12 is reported once, and several presses between
// two reads count as one.
bool DesktopInput::takeScreenshotRequest() {
    const bool requested = m_screenshotRequested;
    m_screenshotRequested = false;
    return requested;
}

// Asks for drawable pixels rather than window points: a window 800 points wide may have a frame of
// 1600 pixels. Touch positions are scaled to this size, so it has to follow each size change.
void DesktopInput::updateFrameSize() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    Director::get().setFrameSize(width, height);
}

// False means quit and comes only from SDL_QUIT; event types without a case are ignored and give
// true.
bool DesktopInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // Touches already come as finger events; their mouse copies are dropped.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            // Tested before the new bit is added, so only the first button begins a touch. Left
            // alone gives mask 1; right pressed as well makes it 5 and sends nothing.
            if (m_mouseButtons == 0) onMouse(TouchPhase::Began, event.button.x, event.button.y);
            m_mouseButtons |= SDL_BUTTON(event.button.button);
            break;
        case SDL_MOUSEMOTION:
            // Without a button down the mouse only hovers, and there is no touch to move.
            if (event.motion.which != SDL_TOUCH_MOUSEID && m_mouseDown)
                onMouse(TouchPhase::Moved, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            // The touch ends with the last button let go.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            m_mouseButtons &= ~SDL_BUTTON(event.button.button);
            // m_mouseDown is false if cancelTouches ended the touch while the button was still
            // down; the release then sends nothing.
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
            onKey(event.key);
            break;
        case SDL_TEXTINPUT:
            pushText({TextInputEvent::Text, event.text.text});
            break;
        case SDL_TEXTEDITING:
            pushText({TextInputEvent::Composition, event.edit.text});
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            onController(event);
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

void DesktopInput::onKey(const SDL_KeyboardEvent& event) {
    if (event.repeat) return;  // auto-repeat is not another press
    const bool down = event.type == SDL_KEYDOWN;
    const SDL_Keycode sym = event.keysym.sym;
    // Back goes past both the text box and the key table. Only its press is recorded, because play
    // sends a press and a release for one Back event.
    if (sym == SDLK_AC_BACK) {
        if (down) record(ScriptEvent::Back);
        Director::get().dispatchKey(down, kKeyBack);
        return;
    }
    // Just the press is taken here; the release falls through and matches no row of kSdlKeys.
    if (sym == SDLK_F11 && down) {
        // SDL's desktop fullscreen flag contains the plain fullscreen bit, so either kind of
        // fullscreen counts and goes back to a window.
        const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    if (sym == SDLK_F12 && down) {
        m_screenshotRequested = true;
        return;
    }
    if (TextInput* text = Director::get().textInput(); text && text->isActive()) {
        // Typing: the editing keys go to the box, the letters come as text.
        if (!down) return;
        if (sym == SDLK_BACKSPACE) pushText({TextInputEvent::Backspace, {}});
        else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) pushText({TextInputEvent::Return, {}});
        if (sym != SDLK_ESCAPE) return;
    }
    for (const SdlKey& k : kSdlKeys) {
        if (k.sym != sym) continue;
        key(k.key, down);
        return;
    }
}

// Without a text input service the event is dropped, and TextInput::push drops it too while no
// edit is active.
void DesktopInput::pushText(TextInputEvent event) {
    if (TextInput* text = Director::get().textInput()) text->push(std::move(event));
}

void DesktopInput::onController(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For this event which is a device index, unlike the instance id of later events. A
            // controller that fails to open is left out of the list.
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
                m_controllers.push_back(controller);
            return;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // event.cdevice.which is the instance id here.
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
            auto found = std::find(m_controllers.begin(), m_controllers.end(), gone);
            if (found == m_controllers.end()) return;
            SDL_GameControllerClose(*found);
            m_controllers.erase(found);
            // What it held is let go.
            for (const SdlButton& b : kSdlButtons) key(b.key, false);
            // Zero lies inside the dead zone, so a stick direction still held is released.
            onStick(0);
            return;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) onStick(event.caxis.value);
            return;
        // What remains of the types handle sends here is button down and button up.
        default:
            for (const SdlButton& b : kSdlButtons) {
                if (b.button != event.cbutton.button) continue;
                key(b.key, event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return;
    }
}

// Treats each direction as a key of its own. A value of 20000 presses StickRight and 5000 after it
// lets go; exactly 16000 is not yet a press. A jump from 20000 to -20000 presses StickLeft first
// and then releases StickRight.
void DesktopInput::onStick(Sint16 value) {
    // Only changes count: the stick reports every small motion.
    const bool held[2] = {value < -kStickDeadZone, value > kStickDeadZone};
    const HostKey keys[2] = {HostKey::StickLeft, HostKey::StickRight};
    for (int i = 0; i < 2; ++i) {
        if (held[i] == m_stick[i]) continue;
        m_stick[i] = held[i];
        key(keys[i], held[i]);
    }
}

// Keyboard, pad, stick and replayed keys all pass through here. The event is recorded before
// KeyTouches filters it, so a recording also holds presses and releases that changed no touch.
void DesktopInput::key(HostKey key, bool down) {
    record(down ? ScriptEvent::KeyDown : ScriptEvent::KeyUp, key);
    if (down) m_keys.keyDown(key);
    else m_keys.keyUp(key);
}

void DesktopInput::dispatchTouch(TouchPhase phase, const Director::RawTouch& touch) {
    // Indexed by the phase, so the kinds must stand in the order of TouchPhase's values.
    static constexpr ScriptEvent::Kind kKindOf[] = {ScriptEvent::Began, ScriptEvent::Moved, ScriptEvent::Ended,
                                                    ScriptEvent::Cancelled};
    recordTouch(kKindOf[static_cast<int>(phase)], touch);
    Director::get().dispatchTouches(phase, {touch});
}

// Design units make a recording independent of the window size: pixel 480 of a frame 1920 wide,
// with a design 960 wide, is stored as 240, and play puts it at pixel 320 of a frame 1280 wide.
// The key passed along is only a filler, as play does not read it for touches.
void DesktopInput::recordTouch(ScriptEvent::Kind kind, const Director::RawTouch& touch) {
    const Director& director = Director::get();
    // Design coordinates as the director works them out, y kept pointing down.
    record(kind, HostKey::Left, touch.x * director.designWidth() / static_cast<float>(director.frameWidth()),
           touch.y * director.designHeight() / static_cast<float>(director.frameHeight()), touch.id);
}

void DesktopInput::record(ScriptEvent::Kind kind, HostKey key, float x, float y, int id) {
    if (!m_recorder) return;
    ScriptEvent event;
    event.kind = kind;
    event.key = key;
    event.x = x;
    event.y = y;
    event.touchId = id;
    m_recorder(event);
}

// Skips SDL and calls the methods live input uses, so what is played is recorded again if a
// recorder is set.
void DesktopInput::play(const ScriptEvent& event) {
    switch (event.kind) {
        case ScriptEvent::KeyDown: key(event.key, true); return;
        case ScriptEvent::KeyUp: key(event.key, false); return;
        case ScriptEvent::Back:
            // One recorded Back stands for the whole press, so both halves are sent.
            record(ScriptEvent::Back);
            Director::get().dispatchKey(true, kKeyBack);
            Director::get().dispatchKey(false, kKeyBack);
            return;
        case ScriptEvent::Background: enterBackground(); return;
        case ScriptEvent::Foreground: enterForeground(); return;
        default: break;
    }
    const Director& director = Director::get();
    // The reverse of recordTouch's scaling; y still points down, and the director flips it on
    // dispatch.
    const Director::RawTouch touch{event.touchId, event.x * director.frameWidth() / director.designWidth(),
                                   event.y * director.frameHeight() / director.designHeight()};
    // Indexed by the event's kind, so Began, Moved, Ended and Cancelled must keep the values 0 to
    // 3.
    static constexpr TouchPhase kPhaseOf[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                              TouchPhase::Cancelled};
    dispatchTouch(kPhaseOf[event.kind], touch);
}

// Takes the long way round: the events wait in SDL's queue until the event loop passes them to
// handle, so the SDL mapping runs as well. Nothing has reached the game when this returns.
void DesktopInput::inject(const ScriptEvent& event) {
    SDL_Event e;
    // The zeroes matter: repeat 0 makes a key event a real press for onKey, and which 0 is not
    // SDL_TOUCH_MOUSEID, so handle does not drop the mouse events.
    SDL_zero(e);
    const bool down = event.kind == ScriptEvent::KeyDown;
    // SDL_PushEvent copies the event, so the same e can be refilled for a release straight after a
    // press.
    auto pushKey = [&e](SDL_Keycode sym, bool press) {
        e.type = press ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = press ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        SDL_PushEvent(&e);
    };
    switch (event.kind) {
        case ScriptEvent::KeyDown:
        case ScriptEvent::KeyUp:
            for (const SdlKey& k : kSdlKeys)
                if (k.key == event.key) return pushKey(k.sym, down);
            for (const SdlButton& b : kSdlButtons) {
                if (b.key != event.key) continue;
                e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
                e.cbutton.button = b.button;
                e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
                SDL_PushEvent(&e);
                return;
            }
            if (event.key == HostKey::StickLeft || event.key == HostKey::StickRight) {
                e.type = SDL_CONTROLLERAXISMOTION;
                e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
                // Full tilt clears the dead zone in onStick, and 0 falls inside it. Both
                // directions share one axis, so releasing either centres the stick.
                e.caxis.value = !down ? 0 : event.key == HostKey::StickLeft ? -32767 : 32767;
                SDL_PushEvent(&e);
            }
            return;
        case ScriptEvent::Back:
            pushKey(SDLK_AC_BACK, true);
            pushKey(SDLK_AC_BACK, false);
            return;
        case ScriptEvent::Background:
        case ScriptEvent::Foreground:
            // onWindow turns these into enterBackground and enterForeground, as for a real focus
            // change; the window's actual focus does not change.
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = SDL_GetWindowID(m_window);
            e.window.event = event.kind == ScriptEvent::Background ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
            SDL_PushEvent(&e);
            return;
        case ScriptEvent::Text:
        case ScriptEvent::Compose: {
            e.type = event.kind == ScriptEvent::Text ? SDL_TEXTINPUT : SDL_TEXTEDITING;
            char* text = event.kind == ScriptEvent::Text ? e.text.text : e.edit.text;
            // The two events have separate text arrays, so the limit is taken from the one being
            // filled; longer text is cut to fit.
            const size_t room = event.kind == ScriptEvent::Text ? sizeof(e.text.text) : sizeof(e.edit.text);
            SDL_strlcpy(text, event.text.c_str(), room);
            SDL_PushEvent(&e);
            return;
        }
        // No release is needed, because onKey handles the editing keys on the press alone.
        case ScriptEvent::Backspace: pushKey(SDLK_BACKSPACE, true); return;
        case ScriptEvent::Return: pushKey(SDLK_RETURN, true); return;
        default: break;
    }
    // Touches: the mouse, at the window point of the design point.
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    const Director& director = Director::get();
    // Window points, as SDL reports the mouse; onMouse scales them to pixels. With a design 960
    // wide and a window of 480 points, x 100 becomes 50, and a frame of 960 pixels brings it back
    // to 100. Fractions of a point are lost.
    const int x = static_cast<int>(event.x * static_cast<float>(windowW) / director.designWidth());
    const int y = static_cast<int>(event.y * static_cast<float>(windowH) / director.designHeight());
    if (event.kind == ScriptEvent::Moved) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(m_window);
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        // A mouse has no cancel, so Cancelled is sent as a button release like Ended. The event's
        // touch id is not used either: the touch arrives under the mouse's id.
        e.type = event.kind == ScriptEvent::Began ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(m_window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = event.kind == ScriptEvent::Began ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void DesktopInput::onMouse(TouchPhase phase, int x, int y) {
    // Window points to drawable pixels (they differ on high-density screens).
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    Director& director = Director::get();
    // A click at point 100 of a window 800 wide lands on pixel 200 of a frame 1600 wide. The max
    // keeps a window of size zero from dividing by zero.
    m_mouse = {kMouseTouchId, static_cast<float>(x) * director.frameWidth() / std::max(windowW, 1),
               static_cast<float>(y) * director.frameHeight() / std::max(windowH, 1)};
    // Together with m_mouse this lets cancelTouches end the touch at its last position.
    m_mouseDown = phase == TouchPhase::Began || phase == TouchPhase::Moved;
    dispatchTouch(phase, m_mouse);
}

// Gives the smallest id not in use: with 1 and 3 down the next finger gets 2. The search ends
// because m_fingers is finite.
int DesktopInput::freeFingerId() const {
    for (int id = kMouseTouchId + 1;; ++id)
        if (std::none_of(m_fingers.begin(), m_fingers.end(), [id](const Finger& f) { return f.last.id == id; }))
            return id;
}

void DesktopInput::onFinger(TouchPhase phase, const SDL_TouchFingerEvent& event) {
    Director& director = Director::get();
    // Both ids are compared, so equal finger ids on two touch devices stay two fingers.
    auto found = std::find_if(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) {
        return f.device == event.touchId && f.finger == event.fingerId;
    });
    if (found == m_fingers.end()) {
        if (phase != TouchPhase::Began) return;  // a finger that went down before the window saw it
        // The id is picked before the entry goes in and stays with the finger until it is lifted
        // or cancelled.
        found = m_fingers.insert(m_fingers.end(), {event.touchId, event.fingerId, {freeFingerId()}});
    } else if (phase == TouchPhase::Began) {
        phase = TouchPhase::Moved;  // a repeated down for a finger already down
    }
    // SDL gives finger positions as fractions of the window: 0.5 on a frame 1920 wide is pixel
    // 960.
    found->last.x = event.x * static_cast<float>(director.frameWidth());
    found->last.y = event.y * static_cast<float>(director.frameHeight());
    // Copied because the erase below invalidates found. The finger is gone from the list before
    // listeners run, so a cancelTouches they set off would not cancel it as well.
    Director::RawTouch touch = found->last;
    if (phase == TouchPhase::Ended) m_fingers.erase(found);
    dispatchTouch(phase, touch);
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

// Lets go of everything held, keys first and then the mouse and fingers, each at its last
// position.
void DesktopInput::cancelTouches() {
    // These cancels are not recorded one by one; on replay the Background event brings them about
    // again through this method.
    m_keys.cancelAll();
    std::vector<Director::RawTouch> touches;
    if (m_mouseDown) touches.push_back(m_mouse);
    for (const Finger& f : m_fingers) touches.push_back(f.last);
    // Cleared before the dispatch, so listeners that lead back here find nothing left to cancel. A
    // finger or button lifted later no longer matches a touch and is ignored.
    m_mouseDown = false;
    m_mouseButtons = 0;
    m_fingers.clear();
    for (const Director::RawTouch& touch : touches) recordTouch(ScriptEvent::Cancelled, touch);
    // With nothing held the list is empty and the director returns at once.
    Director::get().dispatchTouches(TouchPhase::Cancelled, touches);
}

void DesktopInput::enterBackground() {
    // Minimising a window can bring a focus loss as well; the app is told only of the first until
    // it comes back.
    if (m_background) return;
    m_background = true;
    // Touches end before the app is told, so none stays open across the pause, and their Cancelled
    // events are recorded ahead of Background.
    cancelTouches();
    record(ScriptEvent::Background);
    m_app.applicationDidEnterBackground();
}

void DesktopInput::enterForeground() {
    // A window can gain focus without having lost it, as when it first opens; the app hears of a
    // return only after enterBackground.
    if (!m_background) return;
    m_background = false;
    record(ScriptEvent::Foreground);
    m_app.applicationWillEnterForeground();
}

}  // namespace pf
