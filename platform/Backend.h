#pragma once

// The two backends that drive the Director: a desktop window and a headless
// GL context. Both install the same kinds of services and call the game's
// AppDelegate the same way; only the window, the timing and the input source
// differ.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Director.h"
#include "platform/KeyTouches.h"
#include "platform/Services.h"

namespace pf {

// One scripted input event, design coordinates with y pointing down.
// Background and Foreground play the application going to the background
// and coming back (the AppDelegate's callbacks); KeyDown and KeyUp a key
// held as on the desktop (KeyTouches); Text, Compose, Backspace and Return
// what the player types into the game's edit box (Director::textInput).
struct ScriptEvent {
    unsigned frame = 0;  // delivered just before this frame (0-based) is drawn
    enum Kind {
        Began, Moved, Ended, Cancelled, Back, Background, Foreground, KeyDown, KeyUp,
        Text, Compose, Backspace, Return
    } kind = Began;
    float x = 0.0f, y = 0.0f;
    int touchId = 0;
    HostKey key = HostKey::Left;  // KeyDown and KeyUp
    std::string text = {};        // Text and Compose
};

struct Screenshot {
    unsigned frame = 0;  // saved right after this frame is drawn
    std::string file;
};

struct RunOptions {
    std::string dataDir;               // packaged files
    std::string saveDir;               // writable folder; empty: the platform default
    int frameWidth = 1280;             // headless framebuffer / initial window size
    int frameHeight = 720;
    std::optional<unsigned> maxFrames;  // stop after this many frames
    std::vector<ScriptEvent> script;
    std::vector<Screenshot> screenshots;
    std::optional<std::int64_t> clock;  // fixed start time; advances 1/30 s per frame
    unsigned seedSalt = 0;
    unsigned decodeThreads = 0;  // image decoding while a screen loads; 0: one a hardware thread
    // Where held keys and gamepad buttons touch the screen, asked when a
    // control is taken; empty: keys hold nothing and Escape is the back key.
    KeyTouchSource keyTouches;
    // Asked before every frame, after the script's events of that frame:
    // the events of a live player (the bot), delivered as script events are.
    std::function<std::vector<ScriptEvent>(unsigned frame)> liveInput;
    // Told every touch, key and focus event the run delivers, from the script,
    // the live player or the devices, stamped with the frame it precedes; the
    // lines formatScriptEvent makes of them replay the run.
    std::function<void(const ScriptEvent&)> recordInput;
    // Called after every drawn frame with its 0-based number.
    std::function<void(unsigned frame)> afterFrame;
    // Called once the services are installed, before launch: the host uses it
    // to replace or wrap services (its host runtime, test flags). The audio,
    // text and texture services read through the installed `files`: replace
    // them too when replacing it.
    std::function<void(Services&)> configure;
};

// Both return the process exit code. The Director is reset on return.
int runDesktop(AppDelegate& app, const RunOptions& options);
int runHeadless(AppDelegate& app, const RunOptions& options);

// Reads the current GL framebuffer (frameWidth x frameHeight) and writes it
// as PNG; false on failure.
bool saveFramebufferPng(const std::string& file, int width, int height);
// The current GL framebuffer as RGBA8, rows top to bottom; false (one log
// line) on a bad size or a GL error.
bool readFramebuffer(int width, int height, std::vector<unsigned char>& rgba);
// Writes RGBA8 pixels (rows top to bottom) as PNG; false (one log line) on failure.
bool writePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba);

// Parses a script text, one event a line, '#' starting a comment:
//   FRAME began|moved|ended|cancelled X Y [TOUCH_ID]
//   FRAME back|background|foreground [X Y]   (a position here is ignored)
//   FRAME keydown|keyup NAME                 (NAME as hostKeyName gives it)
//   FRAME text STRING | compose [STRING]     (the rest of the line after one space, UTF-8;
//                                             \# \n \r \\ write '#', LF, CR and '\', any
//                                             other backslash makes the line bad)
//   FRAME backspace|return
// On a bad line returns false with a message naming the line.
bool parseScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error);
// One script line (no line end) that parseScript reads back as `event`;
// positions keep every bit of their float.
std::string formatScriptEvent(const ScriptEvent& event);

// The standard service set on files of the given folders; the backends use
// it and tests build their own environments from it.
Services makeDefaultServices(const std::string& dataDir, const std::string& saveDir, unsigned decodeThreads = 0);

// The headless set: the same files, text, textures and HTTP, with the
// recording audio, dialogs, host runtime and URL opener of
// platform/services/Recording.h, and a TestClock from `clockStart` (else the
// system clock).
Services makeHeadlessServices(const std::string& dataDir, const std::string& saveDir,
                              std::optional<std::int64_t> clockStart, unsigned decodeThreads = 0);

}  // namespace pf
