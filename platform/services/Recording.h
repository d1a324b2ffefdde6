#pragma once

// Services that do nothing outside the process but remember every call, so
// tests (and headless runs) can check what the game asked for: sounds
// played, requests sent, dialogs shown, host methods called, pages opened.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace pf {

struct AudioCall {
    enum Kind {
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        SetEffectsVolume,
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
    } kind = PreloadEffect;
    std::string path;          // effect or track, where the call names one
    bool loop = false;         // PlayEffect, PlayMusic
    bool releaseData = false;  // StopMusic
    // PlayEffect: effects volume x gain at the time of the call; PlayMusic:
    // the music volume; Set*Volume: the new volume (clamped to 0..1).
    float volume = 0.0f;
    float pitch = 1.0f, pan = 0.0f, gain = 1.0f;  // PlayEffect
};

class RecordingAudio : public Audio {
public:
    std::vector<AudioCall> calls;

    // The calls of one kind, in order.
    std::vector<AudioCall> callsOf(AudioCall::Kind kind) const;

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return m_effectsVolume; }

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return m_musicVolume; }

    // The loaded track ("" when none or released), whether it is playing
    // (also while paused), paused, and looping.
    const std::string& currentMusic() const { return m_music; }
    bool musicPlaying() const { return m_musicPlaying; }
    bool musicPaused() const { return m_musicPaused; }
    bool musicLoops() const { return m_musicLoops; }
    bool effectsPaused() const { return m_effectsPaused; }
    bool effectLoaded(const std::string& path) const { return m_effects.count(path) != 0; }

private:
    AudioCall& record(AudioCall::Kind kind, const std::string& path = {});

    std::set<std::string> m_effects;
    std::string m_music;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;
    unsigned m_nextEffectId = 1;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    bool m_musicLoops = false;
    bool m_effectsPaused = false;
};

// Requests wait until a test completes them; completions arrive on poll().
class RecordingHttp : public Http {
public:
    struct Request {
        std::string url;
        std::string tag;
        Callback done;
        bool completed = false;
    };
    std::vector<Request> requests;

    void get(const std::string& url, const std::string& tag, Callback done) override;
    void poll() override;
    // Queues the answer to request `index`; false for an unknown or already
    // completed request.
    bool complete(std::size_t index, HttpResponse response);

private:
    struct Completion {
        std::size_t index;
        HttpResponse response;
    };
    std::vector<Completion> m_ready;
};

class RecordingDialogs : public Dialogs {
public:
    struct Message {
        std::string message;
        std::string title;
    };
    struct Input {
        std::string title;
        std::string initial;
        int maxLength = 0;
        InputDone done;
        bool answered = false;
    };
    std::vector<Message> messages;
    std::vector<Input> inputs;

    void messageBox(const std::string& message, const std::string& title) override;
    void textInput(const std::string& title, const std::string& initial, int maxLength, InputDone done) override;
    // Answers input `index` at once, as the player would; the text is cut to
    // the box's maximum length in characters. False for an unknown or
    // already answered input.
    bool answer(std::size_t index, bool ok, const std::string& text);
};

class RecordingHostRuntime : public HostRuntime {
public:
    struct Call {
        std::string classPath;
        std::string method;
        std::string signature;
        std::optional<int> intArg;
        bool found = true;
    };
    std::vector<Call> calls;
    // Methods reported as missing (by name), or every method.
    std::set<std::string> missingMethods;
    bool allMissing = false;

    bool callStaticVoid(const std::string& classPath, const std::string& method, const std::string& signature,
                        const int* intArg) override;
};

// Remembers where the game last opened the keyboard; scripts (and tests)
// push what the player types.
class RecordingTextInput : public TextInput {
public:
    struct Box {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    };
    int starts = 0;
    int stops = 0;
    Box box;

    void start(float x, float y, float w, float h) override;
    void stop() override;
};

// Keeps the pages the desktop opener would open (the same URL rules apply).
class RecordingUrlOpener : public UrlOpener {
public:
    std::vector<std::string> opened;
    void openUrl(const std::string& url) override;
};

}  // namespace pf
