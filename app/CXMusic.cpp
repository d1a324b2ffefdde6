/*
 * Turns small sound ids into file names and passes them to the engine's audio object. Construction
 * preloads the effects and destruction unloads them and stops the music, so the object's lifetime
 * bounds both. Only the current music file name is remembered here.
 */
#include "app/CXMusic.h"

#include <cstdio>

#include "platform/Director.h"
#include "registry/CXDoors.h"
#include "save/CXFileIO.h"

namespace {

pf::Audio& audio() { return pf::Director::get().audio(); }

// With no file registry or no option data this is false, so PlayWave stays silent.
bool effectsOn() {
    const CXFileIO* files = doors::FileIO();
    const CXFileOption* option = files ? files->m_pFileOption->m_pData : nullptr;
    return option && option->m_iSound != 0;
}

}  // namespace

CXMusic::CXMusic() {
    Initialize();
}

CXMusic::~CXMusic() {
    Release();
}

// Names count from 1 while ids count from 0: id 0 gives "wave01" and id 53, the last one
// preloaded, gives "wave54".
std::string CXMusic::WaveName(int id) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "wave%02d", id + 1);
    return buffer;
}

std::string CXMusic::MusicName(int id) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "music%02d", id + 1);
    return buffer;
}

void CXMusic::Initialize() {
    for (int id = 0; id < ID_WAVE_MAX; ++id) LoadFx(WaveName(id));
}

void CXMusic::Release() {
    for (int id = 0; id < ID_WAVE_MAX; ++id) ReleaseFx(WaveName(id));
    ReleaseMusic();
}

void CXMusic::LoadFx(const std::string& name) {
    if (name.empty()) return;
    audio().preloadEffect(name + ".wav");
}

void CXMusic::ReleaseFx(const std::string& name) {
    if (name.empty()) return;
    audio().unloadEffect(name + ".wav");
}

void CXMusic::LoadMusic(const std::string& name) {
    // Stored with its extension, so PlayMusic can start the track again without an id.
    m_strMusic = name + ".mp3";
    audio().preloadBackgroundMusic(m_strMusic);
}

void CXMusic::SetMusic(int id, int loop) {
    LoadMusic(MusicName(id));
    PlayMusic(loop);
}

void CXMusic::PlayMusic(int loop) {
    if (m_strMusic.empty()) return;
    audio().playBackgroundMusic(m_strMusic, loop != 0);
}

// m_strMusic is kept, so a later PlayMusic starts the same track.
void CXMusic::ReleaseMusic() {
    audio().stopBackgroundMusic(true);
}

void CXMusic::PlayWave(int id) {
    // Effects switched off are never started (music off only mutes).
    if (!effectsOn()) return;
    audio().playEffect(WaveName(id) + ".wav", false, 1.0f, 0.0f, 1.0f);
}

void CXMusic::SetVolumeMusic(float volume) {
    audio().setBackgroundMusicVolume(volume);
}

void CXMusic::SetVolumeFx(float volume) {
    audio().setEffectsVolume(volume);
}

void CXMusic::PauseMusic(int pause) {
    if (pause)
        audio().pauseBackgroundMusic();
    else
        audio().resumeBackgroundMusic();
}
