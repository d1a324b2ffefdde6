#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services/Clocks.h"
#include "platform/services/DirFileSystem.h"
#include "platform/services/Recording.h"
#include "platform_testing.h"

namespace {

TEST(DirFileSystemTest, ReadsPackagedFilesAndMakesTheWritableFolder) {
    pftest::TempDir dir;
    // The explicit length keeps the zero byte, where a plain literal would end; the read below
    // must return it too.
    dir.write("data/sub/table.txt", std::string("a\0b", 3));
    // Neither folder of "save/deeper" exists yet, so construction has to create both levels.
    pf::DirFileSystem files(dir.file("data"), dir.file("save/deeper"));
    EXPECT_EQ(files.writablePath(), dir.file("save/deeper/"));
    EXPECT_TRUE(std::filesystem::is_directory(files.writablePath()));

    // Old contents show that a successful read replaces the buffer and a failed one empties it.
    std::vector<unsigned char> bytes{9, 9};
    ASSERT_TRUE(files.readFile("sub/table.txt", bytes));
    EXPECT_EQ(bytes, (std::vector<unsigned char>{'a', 0, 'b'}));
    EXPECT_EQ(files.fullPath("sub/table.txt"), dir.file("data/sub/table.txt"));
    EXPECT_FALSE(files.readFile("missing.txt", bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(DirFileSystemTest, NamesThatLeaveTheDataFolderAreRejectedWithOneLogLine) {
    pftest::TempDir dir;
    dir.write("data/ok.txt", "ok");
    dir.write("secret.txt", "secret");
    pf::DirFileSystem files(dir.file("data"), dir.file("save"));
    // Covers climbing out directly or through a subfolder, an absolute path and an empty name.
    // "a/.." would stay inside the data folder but is refused as well, since a ".." part is
    // enough.
    const char* rejected[] = {"../secret.txt", "sub/../../secret.txt", "/etc/passwd", "", "..", "a/.."};
    for (const char* name : rejected) {
        // A new capture for each name, so its count starts at zero; it is checked before fullPath
        // is called.
        pftest::LogCapture log;
        std::vector<unsigned char> bytes;
        EXPECT_FALSE(files.readFile(name, bytes)) << name;
        EXPECT_EQ(log.lines.size(), 1u) << name;
        EXPECT_EQ(files.fullPath(name), "") << name;
    }
    // Dots inside a name are not a parent reference.
    dir.write("data/a..b/..c", "x");
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(files.readFile("a..b/..c", bytes));
    EXPECT_TRUE(files.readFile("./ok.txt", bytes));
}

TEST(TestClockTest, FrameStepsAddUpToWholeSecondsAndTheCalendarIsUtc) {
    pf::TestClock clock(86'400 * 365 - 1);  // 1970-12-31 23:59:59 UTC
    // 29 steps make 29/30 of a second, so the whole-second time must not move until the thirtieth
    // step.
    for (int i = 0; i < 29; ++i) clock.advance(1.0 / 30.0);
    EXPECT_EQ(clock.now(), 86'400 * 365 - 1);
    clock.advance(1.0 / 30.0);
    EXPECT_EQ(clock.now(), 86'400 * 365);
    std::tm day = clock.localTime(clock.now());
    // tm_year counts from 1900 and tm_yday from 0, so this is midnight on 1 January 1971.
    EXPECT_EQ(day.tm_year, 71);
    EXPECT_EQ(day.tm_yday, 0);
    EXPECT_EQ(day.tm_hour, 0);
    // 300 frames of 1/30 s are exactly ten seconds, however the sums round.
    for (int i = 0; i < 300; ++i) clock.advance(1.0 / 30.0);
    EXPECT_EQ(clock.now(), 86'400 * 365 + 10);
    // Two half steps carry over into one whole second: 5 becomes 6.
    clock.set(5);
    clock.advance(0.5);
    clock.advance(0.5);
    EXPECT_EQ(clock.now(), 6);
}

TEST(RecordingAudioTest, RecordsVolumesAtPlayTimeAndTracksTheMusic) {
    pf::RecordingAudio audio;
    audio.setEffectsVolume(0.5f);
    // The recorded volume is the effect's own times the effects volume at that moment: 0.5 * 0.5 =
    // 0.25. The later change must not alter this record.
    audio.playEffect("wave51.wav", false, 1.0f, 0.0f, 0.5f);
    audio.setEffectsVolume(3.0f);  // clamped
    audio.playEffect("wave52.wav", true, 1.0f, 0.0f, 1.0f);
    auto plays = audio.callsOf(pf::AudioCall::PlayEffect);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);
    EXPECT_EQ(plays[1].path, "wave52.wav");
    EXPECT_TRUE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].volume, 1.0f);

    audio.setBackgroundMusicVolume(0.0f);
    audio.playBackgroundMusic("music02.mp3", true);
    audio.pauseBackgroundMusic();
    EXPECT_EQ(audio.currentMusic(), "music02.mp3");
    // Paused music still counts as playing; only stopping clears both states and the current name.
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_TRUE(audio.musicPaused());
    EXPECT_FLOAT_EQ(audio.callsOf(pf::AudioCall::PlayMusic).at(0).volume, 0.0f);
    audio.stopBackgroundMusic(true);
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_FALSE(audio.musicPlaying());
    EXPECT_FALSE(audio.musicPaused());
}

TEST(RecordingServicesTest, HttpAnswersWaitForPollAndDialogAnswersAreCut) {
    pf::RecordingHttp http;
    std::vector<std::string> answered;
    // The callback captures http and answered by reference, so both must outlive the poll that
    // runs it.
    http.get("http://host/a", "first", [&](const std::string& tag, const pf::HttpResponse& r) {
        answered.push_back(tag + ":" + r.body);
        http.get("http://host/b", "second", nullptr);  // a callback may send the next request
    });
    EXPECT_TRUE(http.complete(0, {true, 200, "ok"}));
    // Request 0 already has its answer and index 5 was never requested, so both are refused.
    EXPECT_FALSE(http.complete(0, {true, 200, "again"}));
    EXPECT_FALSE(http.complete(5, {}));
    EXPECT_TRUE(answered.empty());
    // Delivers the queued answer; the request sent from inside the callback is recorded as the
    // second one.
    http.poll();
    EXPECT_EQ(answered, (std::vector<std::string>{"first:ok"}));
    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_EQ(http.requests[1].url, "http://host/b");

    pf::RecordingDialogs dialogs;
    std::string got;
    // The limit of 4 counts characters: the five-syllable answer loses its last one, though the
    // four kept take 12 bytes in UTF-8.
    dialogs.textInput("Nickname", "", 4, [&](bool ok, const std::string& text) { got = (ok ? "ok:" : "no:") + text; });
    EXPECT_TRUE(dialogs.answer(0, true, "가나다라마"));  // four characters, not four bytes
    EXPECT_EQ(got, "ok:가나다라");
    EXPECT_FALSE(dialogs.answer(0, true, "again"));
}

TEST(RecordingServicesTest, HostCallsAndUrlsAreKeptAsAsked) {
    pf::RecordingHostRuntime host;
    // Makes this method look absent: the call returns false but is still recorded, with found
    // unset.
    host.missingMethods = {"ShowAd"};
    int arg = 3;
    EXPECT_TRUE(host.callStaticVoid("com/x/Host", "Buy", "(I)V", &arg));
    EXPECT_FALSE(host.callStaticVoid("com/x/Host", "ShowAd", "()V", nullptr));
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0].intArg, 3);
    // A null argument pointer is recorded as no value, which keeps it distinct from an argument of
    // 0.
    EXPECT_FALSE(host.calls[1].intArg.has_value());
    EXPECT_FALSE(host.calls[1].found);

    pf::RecordingUrlOpener urls;
    pftest::LogCapture log;
    const char* allowed[] = {"http://a.example/x?y=1", "https://a.example", "market://details?id=com.x"};
    // Refused for other schemes, a missing host, a space or line break inside, or no proper scheme
    // at all.
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "http://", "https://a b", "http://a\n",
                             "HTTP//x", "; rm -rf /"};
    for (const char* url : allowed) urls.openUrl(url);
    for (const char* url : refused) urls.openUrl(url);
    EXPECT_EQ(urls.opened, (std::vector<std::string>(std::begin(allowed), std::end(allowed))));
    // One line for each refused URL and none for the allowed ones, which are kept in the order
    // asked.
    EXPECT_EQ(log.lines.size(), std::size(refused));
}

}  // namespace
