#pragma once

#include <string>

// Background music and sound effects by small integer ids. Created with
// every screen's registry: the effects are preloaded per screen and
// unloaded, with the music stopped, when the screen ends.
class CXMusic {
public:
    static constexpr int ID_MUSIC01 = 0;  // title
    static constexpr int ID_MUSIC02 = 1;  // shop
    static constexpr int ID_MUSIC03 = 2;  // battle, first zone
    static constexpr int ID_MUSIC04 = 3;  // battle, later zones
    static constexpr int ID_MUSIC05 = 4;  // defeat jingle, played once
    static constexpr int ID_MUSIC06 = 5;  // boss
    static constexpr int ID_WAVE_MAX = 54;

    // Interface sounds.
    static constexpr int ID_WAVE_BUTTON = 50;
    static constexpr int ID_WAVE_BACK = 51;
    static constexpr int ID_WAVE_START = 52;
    static constexpr int ID_WAVE_BUY = 53;

    CXMusic();
    ~CXMusic();

    void Initialize();
    void Release();

    void LoadFx(const std::string& name);
    void ReleaseFx(const std::string& name);
    void LoadMusic(const std::string& name);
    void SetMusic(int id, int loop);
    void PlayMusic(int loop);
    void ReleaseMusic();
    void PlayWave(int id);
    void SetVolumeMusic(float volume);
    void SetVolumeFx(float volume);
    void PauseMusic(int pause);

    const std::string& CurrentMusic() const { return m_strMusic; }

    // "wave%02d" / "music%02d" of id + 1; ids are not range-checked.
    static std::string WaveName(int id);
    static std::string MusicName(int id);

private:
    std::string m_strMusic;  // file name of the current track, "" until set
};
