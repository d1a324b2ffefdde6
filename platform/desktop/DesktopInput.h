#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/Backend.h"
#include "platform/Director.h"
#include "platform/KeyTouches.h"

namespace pf {

// Turns SDL events into the Director's touches and keys and the
// AppDelegate's background and foreground calls. The mouse is one finger
// (touch id 0) while a button is held; real fingers of any touch device get
// ids from 1 up for as long as they are down. The game keys and any game
// controller's d-pad, left stick, A, X and Start are held as virtual
// touches (KeyTouches); F11 toggles fullscreen, F12 asks for a screenshot.
// While the game takes keyboard text (Director::textInput), typed text, the
// input method's composition, Backspace and Return go to it instead, and
// only Escape still acts as a key.
class DesktopInput {
public:
    DesktopInput(SDL_Window* window, AppDelegate& app, KeyTouchSource keyTouches = {});
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    // False once the window was asked to close.
    bool handle(const SDL_Event& event);
    bool inBackground() const { return m_background; }
    // Drawable size into the Director (after a resize, and at start).
    void updateFrameSize();
    // Before every frame: held keys touch again.
    void onFrame() { m_keys.onFrame(); }
    // True once after F12 was pressed.
    bool takeScreenshotRequest();
    // Every touch, key and focus event this input delivers goes to `recorder`
    // as a script event (design coordinates, y down), frame left 0 for the
    // caller to stamp.
    void setRecorder(std::function<void(const ScriptEvent&)> recorder) { m_recorder = std::move(recorder); }
    // Delivers a script event as if a device had made it (the bot in a window).
    void play(const ScriptEvent& event);
    // Puts a script event into SDL's event queue as the device event that
    // makes it (a key, a controller button, the mouse, a focus change, typed
    // text), so that it takes the whole way a real device's does, recording
    // included, when the queue is next read. Every touch is the mouse here.
    void inject(const ScriptEvent& event);

private:
    struct Finger {
        SDL_TouchID device;
        SDL_FingerID finger;
        Director::RawTouch last;
    };
    void onMouse(TouchPhase phase, int x, int y);
    void onFinger(TouchPhase phase, const SDL_TouchFingerEvent& event);
    void onWindow(const SDL_WindowEvent& event);
    void onKey(const SDL_KeyboardEvent& event);
    void pushText(TextInputEvent event);
    void onController(const SDL_Event& event);
    void onStick(Sint16 value);
    void enterBackground();
    void enterForeground();
    void cancelTouches();
    int freeFingerId() const;
    void key(HostKey key, bool down);
    void dispatchTouch(TouchPhase phase, const Director::RawTouch& touch);
    void recordTouch(ScriptEvent::Kind kind, const Director::RawTouch& touch);
    void record(ScriptEvent::Kind kind, HostKey key = HostKey::Left, float x = 0.0f, float y = 0.0f, int id = 0);

    SDL_Window* m_window;
    AppDelegate& m_app;
    KeyTouches m_keys;
    std::vector<SDL_GameController*> m_controllers;  // open, owned
    std::vector<Finger> m_fingers;
    Director::RawTouch m_mouse;
    Uint32 m_mouseButtons = 0;  // SDL_BUTTON masks of the buttons held
    bool m_mouseDown = false;   // a mouse touch is in progress
    bool m_background = false;
    bool m_screenshotRequested = false;
    bool m_stick[2] = {};  // the left stick holds left, right
    std::function<void(const ScriptEvent&)> m_recorder;
};

}  // namespace pf
