/*
 * Checks which audio calls CXMusic makes, using a recording service in place of the player, then
 * loads the packaged sounds in the real mixer. The fixture installs the recorder in the Director
 * and creates the save files, whose options record decides whether effects are played and how loud
 * the music is.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/CXMusic.h"
#include "app/CXSystemsGames.h"
#include "platform/Director.h"
#include "platform/services/DirFileSystem.h"
#include "platform/services/Recording.h"
#include "platform/services/SdlMixerAudio.h"
#include "platform_testing.h"
#include "save/CXFileIO.h"

namespace {

using pf::AudioCall;

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto audio = std::make_unique<pf::RecordingAudio>();
        // Taken before the move, which leaves audio null. The Director owns the recorder, so this
        // pointer is good only until TearDown resets it.
        recording = audio.get();
        pf::Director::get().services().audio = std::move(audio);
        games = new CXSystemsGames();
        games->Create(GamesSlot::FileIO);  // the save files hold the options record
    }
    void TearDown() override {
        // Deleted first, while the Director's services still exist.
        delete games;
        pf::Director::get().reset();
    }
    CXFileOption& option() { return *games->m_pXFileIO->m_pFileOption->m_pData; }

    pf::RecordingAudio* recording = nullptr;
    CXSystemsGames* games = nullptr;
};

TEST_F(MusicTest, PreloadsTheScreensEffectsAndUnloadsThemWithItsMusic) {
    {
        // The inner scope destroys music before the unload and stop checks below.
        CXMusic music;
        EXPECT_EQ(recording->callsOf(AudioCall::PreloadEffect).size(), 54u);
        EXPECT_EQ(recording->callsOf(AudioCall::PreloadEffect).front().path, "wave01.wav");
        EXPECT_EQ(recording->callsOf(AudioCall::PreloadEffect).back().path, "wave54.wav");
        music.SetMusic(CXMusic::ID_MUSIC02, 1);
        EXPECT_EQ(recording->currentMusic(), "music02.mp3");
        EXPECT_TRUE(recording->musicLoops());
    }
    // A screen change stops the music even if the next screen plays it again.
    EXPECT_EQ(recording->callsOf(AudioCall::UnloadEffect).size(), 54u);
    EXPECT_FALSE(recording->musicPlaying());
}

TEST_F(MusicTest, EffectsOptionOffNeverReachesThePlayerButMusicOffStillPlays) {
    CXMusic music;
    music.PlayWave(CXMusic::ID_WAVE_START);
    ASSERT_EQ(recording->callsOf(AudioCall::PlayEffect).size(), 1u);
    EXPECT_EQ(recording->callsOf(AudioCall::PlayEffect)[0].path, "wave53.wav");

    option().m_iSound = 0;
    option().m_iMusic = 0;
    // Called after the fields change, so that the volume follows them.
    option().SetVolume();
    music.PlayWave(CXMusic::ID_WAVE_START);
    // Still 1, the call made before the option went off.
    EXPECT_EQ(recording->callsOf(AudioCall::PlayEffect).size(), 1u);
    music.SetMusic(CXMusic::ID_MUSIC05, 0);
    EXPECT_TRUE(recording->musicPlaying());
    EXPECT_FALSE(recording->musicLoops());  // the defeat jingle plays once
    EXPECT_FLOAT_EQ(recording->backgroundMusicVolume(), 0.0f);
}

// Every packaged effect and track decodes in the real mixer (no sound card:
// SDL's dummy audio driver).
TEST(GeneratedAudio, EveryEffectAndTrackLoadsInTheMixer) {
    pftest::TempDir saves;
    pf::DirFileSystem files(RUMBOLAX_TEST_DATA_DIR, saves.path());
    // Set up before the mixer, so messages from opening the device are caught too.
    pftest::LogCapture log;
    pf::SdlMixerAudio mixer(files, "dummy");
    ASSERT_TRUE(mixer.deviceOpen());
    for (int id = 0; id < CXMusic::ID_WAVE_MAX; ++id) {
        const std::string name = CXMusic::WaveName(id) + ".wav";
        mixer.preloadEffect(name);
        EXPECT_TRUE(mixer.effectLoaded(name)) << name;
    }
    // ID_MUSIC06 is itself a track, hence the inclusive bound, while ID_WAVE_MAX is one past the
    // last effect.
    for (int id = CXMusic::ID_MUSIC01; id <= CXMusic::ID_MUSIC06; ++id) {
        const std::string name = CXMusic::MusicName(id) + ".mp3";
        mixer.preloadBackgroundMusic(name);
        EXPECT_TRUE(mixer.musicLoaded()) << name;
        mixer.stopBackgroundMusic(true);
    }
    // The streamed part runs only on failure, so front() is not reached on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

}  // namespace
