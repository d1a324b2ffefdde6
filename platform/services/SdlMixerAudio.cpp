/*
 * Plays packaged sounds through SDL_mixer: effects are decoded whole and cached by path, and a
 * single music track streams from bytes held in memory. The constructor settles the mode for the
 * object's life: either the device opens, or m_fallback is set and the playback calls go to it
 * without touching the mixer. Volumes are stored as 0..1 and turned into mixer levels when
 * applied. Each channel's gain is kept so that a new effects volume can reach sounds already
 * playing.
 */
#include "platform/services/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace pf {

namespace {

constexpr int kFrequency = 44100;  // Hz
constexpr int kChunkSamples = 1024;  // per mixing pass: about 23 ms of latency
constexpr int kChannels = 32;       // effects playing at once
constexpr int kPanFull = 255;       // Mix_SetPanning's full level

int mixerLevel(float volume) {
    // MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int g_mixerUsers = 0;  // Mix_Init/Mix_Quit are process-wide, not counted by SDL_mixer

}  // namespace

SdlMixerAudio::SdlMixerAudio(FileSystem& files, const std::string& driver) : m_files(files) {
    // The override priority beats the environment variable; the hint is reset after the init, so
    // it steers this one only and a later instance can choose for itself.
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    bool audioUp = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (audioUp && Mix_OpenAudioDevice(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples, nullptr,
                                       SDL_AUDIO_ALLOW_ANY_CHANGE) == 0) {
        // Counted only once a device has opened, so the first live instance loads the MP3 decoder
        // and the last one unloads it. A missing decoder is logged and setup goes on.
        if (g_mixerUsers++ == 0 && (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
            pf::log("SdlMixerAudio: no MP3 decoder (%s); music files will not play", Mix_GetError());
        Mix_AllocateChannels(kChannels);
        m_channelGain.assign(kChannels, 1.0f);
        Mix_VolumeMusic(mixerLevel(m_musicVolume));
        return;
    }
    pf::log("SdlMixerAudio: no audio device (%s); sound is off for this run", SDL_GetError());
    if (audioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_fallback = std::make_unique<RecordingAudio>();
}

SdlMixerAudio::~SdlMixerAudio() {
    if (m_fallback) return;
    // Playback stops and the sounds are freed while the device is still open; the audio subsystem
    // goes last because the mixer runs on it.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : m_chunks) Mix_FreeChunk(chunk);
    releaseMusic();
    Mix_CloseAudio();
    if (--g_mixerUsers == 0) Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::chunk(const std::string& path) {
    auto found = m_chunks.find(path);
    if (found != m_chunks.end()) return found->second;
    if (m_failed.count(path)) return nullptr;
    std::vector<unsigned char> data;
    Mix_Chunk* loaded = nullptr;
    // Decoding fills the chunk's own buffer, so data may go out of scope; the final 1 makes
    // SDL_mixer close the reader.
    if (m_files.readFile(path, data))
        loaded = Mix_LoadWAV_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
    if (!loaded) {
        pf::log("SdlMixerAudio: cannot load effect %s (%s)", path.c_str(), data.empty() ? "no file" : Mix_GetError());
        // Remembered so later plays return at once without reading the file again; unloadEffect()
        // does not clear it.
        m_failed.insert(path);
        return nullptr;
    }
    m_chunks[path] = loaded;
    return loaded;
}

void SdlMixerAudio::preloadEffect(const std::string& path) {
    if (m_fallback) return m_fallback->preloadEffect(path);
    chunk(path);
}

void SdlMixerAudio::unloadEffect(const std::string& path) {
    if (m_fallback) return m_fallback->unloadEffect(path);
    auto found = m_chunks.find(path);
    if (found == m_chunks.end()) return;
    Mix_FreeChunk(found->second);  // halts the channels still playing it
    m_chunks.erase(found);
}

void SdlMixerAudio::applyChannelVolume(int channel) {
    // Effects volume 0.5 with channel gain 0.5 gives 0.25, which is level 32.
    Mix_Volume(channel, mixerLevel(m_effectsVolume * m_channelGain[static_cast<size_t>(channel)]));
}

unsigned SdlMixerAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (m_fallback) return m_fallback->playEffect(path, loop, pitch, pan, gain);
    // Pitch is not supported by the mixer; effects play at their own rate.
    Mix_Chunk* sound = chunk(path);
    if (!sound) return 0;
    int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the effect is dropped
    m_channelGain[static_cast<size_t>(channel)] = std::clamp(gain, 0.0f, 1.0f);
    applyChannelVolume(channel);
    float p = std::clamp(pan, -1.0f, 1.0f);
    // The side away from the pan is lowered and the other stays full: pan 0.5 gives left 128 and
    // right 255, pan 0 gives 255 on both.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(kPanFull * std::min(1.0f, 1.0f - p))),
                   static_cast<Uint8>(std::lround(kPanFull * std::min(1.0f, 1.0f + p))));
    // A channel started after pauseAllEffects() was not covered by it, so it is held here until
    // resumeAllEffects().
    if (m_effectsPaused) Mix_Pause(channel);
    // Channel 0 gives 1, leaving 0 to mean that nothing was played.
    return static_cast<unsigned>(channel) + 1;
}

void SdlMixerAudio::stopAllEffects() {
    if (m_fallback) return m_fallback->stopAllEffects();
    Mix_HaltChannel(-1);
}

void SdlMixerAudio::pauseAllEffects() {
    if (m_fallback) return m_fallback->pauseAllEffects();
    m_effectsPaused = true;
    Mix_Pause(-1);
}

void SdlMixerAudio::resumeAllEffects() {
    if (m_fallback) return m_fallback->resumeAllEffects();
    m_effectsPaused = false;
    Mix_Resume(-1);
}

void SdlMixerAudio::setEffectsVolume(float volume) {
    if (m_fallback) return m_fallback->setEffectsVolume(volume);
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    for (int channel = 0; channel < kChannels; ++channel) applyChannelVolume(channel);
}

float SdlMixerAudio::effectsVolume() const { return m_fallback ? m_fallback->effectsVolume() : m_effectsVolume; }

void SdlMixerAudio::releaseMusic() {
    // The stream reads from m_musicData, so the music is halted and freed before the bytes are
    // cleared. With no music loaded this only resets the fields.
    if (m_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(m_music);
    }
    m_music = nullptr;
    m_musicPath.clear();
    m_musicData.clear();
}

bool SdlMixerAudio::loadMusic(const std::string& path) {
    // The same track is kept, so preloading it again does not interrupt it; another track stops
    // the current one even if its own load then fails.
    if (m_music && path == m_musicPath) return true;
    releaseMusic();
    if (!m_files.readFile(path, m_musicData)) {
        pf::log("SdlMixerAudio: cannot load music %s (no file)", path.c_str());
        return false;
    }
    // Freed with the music; the bytes stay in m_musicData until then.
    m_music = Mix_LoadMUS_RW(SDL_RWFromConstMem(m_musicData.data(), static_cast<int>(m_musicData.size())), 1);
    if (!m_music) {
        pf::log("SdlMixerAudio: cannot load music %s (%s)", path.c_str(), Mix_GetError());
        m_musicData.clear();
        return false;
    }
    m_musicPath = path;
    return true;
}

void SdlMixerAudio::preloadBackgroundMusic(const std::string& path) {
    if (m_fallback) return m_fallback->preloadBackgroundMusic(path);
    loadMusic(path);
}

void SdlMixerAudio::playBackgroundMusic(const std::string& path, bool loop) {
    if (m_fallback) return m_fallback->playBackgroundMusic(path, loop);
    if (!loadMusic(path)) return;
    // The count is of plays, not repeats: -1 loops until halted and 1 plays once.
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0)
        pf::log("SdlMixerAudio: cannot play music %s (%s)", path.c_str(), Mix_GetError());
}

void SdlMixerAudio::stopBackgroundMusic(bool releaseData) {
    if (m_fallback) return m_fallback->stopBackgroundMusic(releaseData);
    Mix_HaltMusic();
    // Without releaseData the track stays loaded, and playing it again needs no file read.
    if (releaseData) releaseMusic();
}

void SdlMixerAudio::pauseBackgroundMusic() {
    if (m_fallback) return m_fallback->pauseBackgroundMusic();
    Mix_PauseMusic();
}

void SdlMixerAudio::resumeBackgroundMusic() {
    if (m_fallback) return m_fallback->resumeBackgroundMusic();
    Mix_ResumeMusic();
}

void SdlMixerAudio::setBackgroundMusicVolume(float volume) {
    if (m_fallback) return m_fallback->setBackgroundMusicVolume(volume);
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerLevel(m_musicVolume));
}

float SdlMixerAudio::backgroundMusicVolume() const {
    return m_fallback ? m_fallback->backgroundMusicVolume() : m_musicVolume;
}

}  // namespace pf
