/*
 * Logs audio actions through record() and keeps just enough state to answer queries as a player
 * would, without making a sound. Volume setters clamp and store first, then log the stored value,
 * so the log and the getters agree. Later volume changes do not touch entries already logged.
 */
#include <algorithm>

#include "platform/services/Recording.h"

namespace pf {

namespace {
float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

AudioCall& RecordingAudio::record(AudioCall::Kind kind, const std::string& path) {
    // The reference points into calls, so callers fill in their extra fields before anything else
    // is recorded; growth of the vector would leave it dangling.
    AudioCall& call = calls.emplace_back();
    call.kind = kind;
    call.path = path;
    return call;
}

std::vector<AudioCall> RecordingAudio::callsOf(AudioCall::Kind kind) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

void RecordingAudio::preloadEffect(const std::string& path) {
    record(AudioCall::PreloadEffect, path);
    m_effects.insert(path);
}

void RecordingAudio::unloadEffect(const std::string& path) {
    record(AudioCall::UnloadEffect, path);
    m_effects.erase(path);
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    AudioCall& call = record(AudioCall::PlayEffect, path);
    call.loop = loop;
    // Only the product uses the clamped gain: at effects volume 0.5, a gain of 2 logs volume 0.5
    // and gain 2.
    call.volume = m_effectsVolume * clampVolume(gain);
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    m_effects.insert(path);
    return m_nextEffectId++;
}

void RecordingAudio::stopAllEffects() { record(AudioCall::StopAllEffects); }

void RecordingAudio::pauseAllEffects() {
    record(AudioCall::PauseAllEffects);
    m_effectsPaused = true;
}

void RecordingAudio::resumeAllEffects() {
    record(AudioCall::ResumeAllEffects);
    m_effectsPaused = false;
}

void RecordingAudio::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    record(AudioCall::SetEffectsVolume).volume = m_effectsVolume;
}

void RecordingAudio::preloadBackgroundMusic(const std::string& path) {
    record(AudioCall::PreloadMusic, path);
    // Preloading another track replaces and stops the current one; preloading the same track
    // leaves it playing or paused.
    if (path != m_music) {
        m_musicPlaying = m_musicPaused = false;
        m_music = path;
    }
}

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
    AudioCall& call = record(AudioCall::PlayMusic, path);
    call.loop = loop;
    call.volume = m_musicVolume;
    m_music = path;
    m_musicPlaying = true;
    m_musicPaused = false;
    m_musicLoops = loop;
}

void RecordingAudio::stopBackgroundMusic(bool releaseData) {
    record(AudioCall::StopMusic).releaseData = releaseData;
    m_musicPlaying = m_musicPaused = false;
    if (releaseData) m_music.clear();
}

void RecordingAudio::pauseBackgroundMusic() {
    record(AudioCall::PauseMusic);
    // Pausing with nothing playing is logged but leaves the flag false; a paused track still
    // counts as playing.
    if (m_musicPlaying) m_musicPaused = true;
}

void RecordingAudio::resumeBackgroundMusic() {
    record(AudioCall::ResumeMusic);
    m_musicPaused = false;
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    record(AudioCall::SetMusicVolume).volume = m_musicVolume;
}

}  // namespace pf
