/*
 * Pins down the save files byte by byte and what happens to them when loading or saving goes
 * wrong. Tests write raw bytes into the fixture's folder or change the record in memory, run
 * OnLoad, OnSave or a server message, and compare the file, the record and the volumes applied.
 * The failure tests rest on saves going to a ".tmp" file that replaces the real one at the end.
 * The last test needs no files and checks the table of server keys.
 */
#include <filesystem>

#include "save/XServerInfoString.h"
#include "save_testing.h"

namespace {

using savetest::GameFixture;
using savetest::get32;
using savetest::put32;

constexpr const char* kOption = "xfile_option.xpp";
constexpr const char* kProgress = "xfile_gamedata.xpp";
// Despite its name, this is the file in which the device id is stored.
constexpr const char* kUserId = "xfile_gamemoney.xpp";

// A new player's progress file, byte for byte: everything zero except these.
std::vector<unsigned char> newPlayerProgress() {
    struct Field {
        std::size_t offset;
        std::int32_t value;
    };
    const Field fields[] = {
        {72, 5},               // gems
        {80, 5},               // hearts
        {104, 1},              // chosen hero
        {108, 13},             // chosen pet
        {124, 1}, {128, 1},    // hero 1: power and energy level
        {284, 1}, {288, 1},    // pet 13: both integers
    };
    // Two 64 byte texts bound the numbers: the user id at 8-71 and the nickname at 352-415, which
    // ends the file at 416.
    std::vector<unsigned char> bytes(416, 0);
    for (const Field& f : fields) put32(bytes, f.offset, f.value);
    return bytes;
}

class SaveFiles : public GameFixture {
protected:
    // The volumes the options were applied as, once each.
    void expectVolumes(float music, float effects) {
        const auto musicCalls = m_audio->callsOf(pf::AudioCall::SetMusicVolume);
        const auto effectCalls = m_audio->callsOf(pf::AudioCall::SetEffectsVolume);
        // The sizes are asserted before the first entries are read. A failure leaves this helper
        // only; the calling test goes on.
        ASSERT_EQ(musicCalls.size(), 1u);
        ASSERT_EQ(effectCalls.size(), 1u);
        EXPECT_FLOAT_EQ(musicCalls[0].volume, music);
        EXPECT_FLOAT_EQ(effectCalls[0].volume, effects);
    }
};

TEST_F(SaveFiles, FirstStartCreatesTheOptionsAndOnFirstLoadTheProgressFile) {
    files().LoadOptionAndApplyVolume();
    // Eight reserved bytes, then music at 8 and effects at 12, four bytes each. Both start
    // switched on, which gives volume 1.
    std::vector<unsigned char> option(16, 0);
    put32(option, 8, 1);
    put32(option, 12, 1);
    EXPECT_EQ(readBytes(kOption), option);
    expectVolumes(1.0f, 1.0f);
    // Loading the options must not create the progress file; the download message below does that.
    EXPECT_FALSE(std::filesystem::exists(path(kProgress)));

    server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
    EXPECT_EQ(progressBytes(), newPlayerProgress());
    EXPECT_EQ(live().m_iDiamond, 5);
    EXPECT_EQ(live().m_XPetLevel[13].iHPLV, 1);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 2);
}

TEST_F(SaveFiles, OptionsAreReadAndTurnedIntoVolumes) {
    std::vector<unsigned char> option(16, 0xAB);  // the reserved bytes may hold anything
    // Music off and effects on, so a mix-up of the two fields would show in the volumes.
    put32(option, 8, 0);
    put32(option, 12, 1);
    writeBytes(kOption, option);
    files().LoadOptionAndApplyVolume();
    EXPECT_EQ(files().m_pFileOption->m_pData->m_iMusic, 0);
    expectVolumes(0.0f, 1.0f);
    // Saving writes the reserved bytes as zero again.
    ASSERT_TRUE(files().m_pFileOption->OnSave());
    EXPECT_EQ(get32(readBytes(kOption), 0), 0);
    EXPECT_EQ(get32(readBytes(kOption), 8), 0);
}

TEST_F(SaveFiles, ShortProgressFileFillsOnlyItsLeadingBytes) {
    // 100 bytes: the user id and the fields from gems to the best score.
    std::vector<unsigned char> bytes(100, 0xEE);
    std::memcpy(bytes.data() + 8, "player-7", 9);
    // The id and its terminator take bytes 8-16; these 55 zeros run from 17 to 71, up to the gems.
    std::memset(bytes.data() + 17, 0, 55);
    put32(bytes, 72, 42);   // gems
    put32(bytes, 96, 777);  // best score, the last field inside
    writeBytes(kProgress, bytes);
    // Values that differ from zero are placed in fields past the end of the file, so a load that
    // cleared them would be noticed.
    stored().m_iHistage = 9;
    stored().m_iMyRanking = 3;

    ASSERT_TRUE(files().m_pFileGameData->OnLoad());
    EXPECT_STREQ(stored().m_szUserID, "player-7");
    EXPECT_EQ(stored().m_iDiamond, 42);
    EXPECT_EQ(stored().m_iHiscore, 777);
    // Every later field keeps what it had.
    EXPECT_EQ(stored().m_iHistage, 9);
    EXPECT_EQ(stored().m_iMyCharacter, 1);
    EXPECT_EQ(stored().m_XPetLevel[13].iAPLV, 1);
    EXPECT_EQ(stored().m_iMyRanking, 3);
    // A file that opens is not rewritten by loading.
    EXPECT_EQ(readBytes(kProgress).size(), 100u);
}

TEST_F(SaveFiles, TextWithoutTerminatorIsCutToItsField) {
    std::vector<unsigned char> bytes = newPlayerProgress();
    // All 64 bytes are filled with no zero among them. Loading gives the last one up for the
    // terminator, which leaves 63 letters.
    std::memset(bytes.data() + 8, 'u', 64);
    std::memset(bytes.data() + 352, 'n', 64);
    writeBytes(kProgress, bytes);
    files().m_pFileGameData->OnLoad();
    EXPECT_EQ(std::string(stored().m_szUserID), std::string(63, 'u'));
    EXPECT_EQ(std::string(stored().m_szMyNickName), std::string(63, 'n'));
}

TEST_F(SaveFiles, DeviceIdIsStoredAsAtMost63Characters) {
    struct Case {
        std::size_t length;
        std::size_t kept;
    };
    // 63 is the longest id that fits with its terminator; 64 is the first that loses a character.
    const Case cases[] = {{0, 0}, {10, 10}, {63, 63}, {64, 63}, {200, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string id;
        // Cycling letters make a cut in the wrong place visible, which a run of one letter would
        // hide.
        for (std::size_t i = 0; i < c.length; ++i) id += static_cast<char>('a' + i % 26);
        CXFileBase<CXFileGameMoney>* holder = files().m_pFileGameMoney;
        holder->m_pData->SetUserID(id);
        ASSERT_TRUE(holder->OnSave());
        const std::vector<unsigned char> bytes = readBytes(kUserId);
        // Eight leading bytes and the 64 byte text field.
        ASSERT_EQ(bytes.size(), 72u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 8)), id.substr(0, c.kept));
        // Zero-filled after the text, the terminator included.
        for (std::size_t i = 8 + c.kept; i < 72; ++i) ASSERT_EQ(bytes[i], 0) << i;
    }
}

TEST_F(SaveFiles, FailedSaveKeepsThePreviousFile) {
    const std::vector<unsigned char> before = newPlayerProgress();
    writeBytes(kProgress, before);
    // Each stage of a save is made to fail in turn, up to the rename, the point at which the old
    // file would be replaced.
    const int steps[] = {CXAtomicFile::ID_STEP_OPEN, CXAtomicFile::ID_STEP_WRITE, CXAtomicFile::ID_STEP_SYNC,
                         CXAtomicFile::ID_STEP_RENAME};
    for (int step : steps) {
        SCOPED_TRACE(step);
        std::vector<std::string> lines;
        // The sink refers to a vector local to this round, so it is taken out again before the
        // round ends.
        pf::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
        CXAtomicFile::SetFailingStep(step);
        stored().m_iGold = 123456;
        EXPECT_FALSE(files().m_pFileGameData->OnSave());
        pf::setLogSink(nullptr);
        EXPECT_EQ(progressBytes(), before);
        EXPECT_FALSE(std::filesystem::exists(path(std::string(kProgress) + ".tmp")));
        // One failed save logs one line, and that line names the file concerned.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(kProgress), std::string::npos);
        // The record keeps the value, so the next save that works stores it.
        EXPECT_EQ(stored().m_iGold, 123456);
    }
    // The failing step is static state shared by all saves; left set, it would break the save
    // below and those of later tests.
    CXAtomicFile::SetFailingStep(CXAtomicFile::ID_STEP_NONE);
    ASSERT_TRUE(files().m_pFileGameData->OnSave());
    // Gold lies at offset 76, between gems and hearts.
    EXPECT_EQ(get32(progressBytes(), 76), 123456);
}

TEST_F(SaveFiles, SaveThatCannotCreateItsTemporaryFileKeepsThePreviousFile) {
    // A real refusal: the temporary name is taken by a folder.
    const std::vector<unsigned char> before = newPlayerProgress();
    writeBytes(kProgress, before);
    // A folder cannot be opened for writing as a file, so the save stops at its first step without
    // the failure switch.
    std::filesystem::create_directory(path(std::string(kProgress) + ".tmp"));
    // The expected message is swallowed to keep the test output quiet.
    pf::setLogSink([](const std::string&) {});
    EXPECT_FALSE(files().m_pFileGameData->OnSave());
    pf::setLogSink(nullptr);
    EXPECT_EQ(progressBytes(), before);
}

TEST_F(SaveFiles, MissingFolderIsNotFatal) {
    std::filesystem::remove_all(m_folder);
    pf::setLogSink([](const std::string&) {});
    // Loading falls back to creating, which fails; the record keeps its defaults.
    EXPECT_FALSE(files().m_pFileOption->OnLoad());
    pf::setLogSink(nullptr);
    EXPECT_EQ(files().m_pFileOption->m_pData->m_iMusic, 1);
}

TEST(ServerKeys, KeyTextsAndWhichOfThemNameANumber) {
    struct Case {
        int key;
        const char* text;
        bool number;
    };
    // Heroes take two keys each, so AP of hero 8 is 13 + 2 * 7 = 27; pets take one, so pet 21 is
    // 29 + 20 = 49. Keys 50 and -1 lie just outside the table and give an empty text.
    const Case cases[] = {
        {0, "UserID", false},         {1, "Diamond", true},         {11, "GameReward", true},
        {12, "MyNickName", false},    {13, "CharactorAP1", true},   {14, "CharactorHP1", true},
        {27, "CharactorAP8", true},   {28, "CharactorHP8", true},   {29, "PetAP1", true},
        {49, "PetAP21", true},        {50, "", false},              {-1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(XServerInfoString::Key(c.key), c.text);
        XUserInfo info;
        // Text keys such as 0 and 12 have a name but no number, so they give null just as keys
        // outside the table do.
        EXPECT_EQ(info.GetKeyValue(c.key) != nullptr, c.number);
    }
}

}  // namespace
