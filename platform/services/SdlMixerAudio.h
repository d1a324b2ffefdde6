#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/services/Recording.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace pf {

// Effects as one decoded chunk per packaged file, played on mixer channels;
// one music track streamed from memory. When no audio device can be opened
// (no sound card, as on CI) it keeps the same state as RecordingAudio and
// plays nothing.
class SdlMixerAudio : public Audio {
public:
    // `driver` empty: SDL's own choice (SDL_AUDIODRIVER, then whatever
    // works). Tests pass "dummy" to load and play files with no sound card.
    explicit SdlMixerAudio(FileSystem& files, const std::string& driver = {});
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // False when the device could not be opened and nothing is played.
    bool deviceOpen() const { return !m_fallback; }
    bool effectLoaded(const std::string& path) const { return m_chunks.count(path) != 0; }
    bool musicLoaded() const { return m_music != nullptr; }

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override;

private:
    Mix_Chunk* chunk(const std::string& path);
    bool loadMusic(const std::string& path);
    void releaseMusic();
    void applyChannelVolume(int channel);

    FileSystem& m_files;
    std::unique_ptr<RecordingAudio> m_fallback;  // set when there is no device
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::set<std::string> m_failed;  // logged once for the run, not on every play or screen
    std::vector<float> m_channelGain;
    Mix_Music* m_music = nullptr;
    std::string m_musicPath;
    std::vector<unsigned char> m_musicData;  // the stream reads from here
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;
    bool m_effectsPaused = false;
};

}  // namespace pf
