// The save files through SIGKILL: a child process saves the three files over
// and over, each round with new contents, and is killed at random moments
// and at the moment a temporary file exists. After every kill each file must
// be byte for byte the last whole save or the one being written, and the
// next start of the save code must leave no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/services/DirFileSystem.h"
#include "platform/services/Recording.h"
#include "save/CXFileIO.h"

namespace {

constexpr const char* kNames[] = {"xfile_option.xpp", "xfile_gamemoney.xpp", "xfile_gamedata.xpp"};
constexpr int kFiles = 3;

// The rounds of the suite's run; RUMBOLAX_SAVE_KILL_ROUNDS sets a longer one.
constexpr int kRandomKills = 30;
constexpr int kTargetedKills = 30;
constexpr auto kLongestWait = std::chrono::milliseconds(15);  // before a random kill
constexpr auto kPollLimit = std::chrono::seconds(5);          // for a temporary file to appear

// Written by the child before and after each round of saves.
struct Progress {
    std::atomic<int> begun{0};
    std::atomic<int> done{0};
};

using Bytes = std::vector<unsigned char>;

// Round k's records: every file's contents depend on k.
void Fill(CXFileIO& files, int k) {
    files.m_pFileOption->m_pData->m_iMusic = k;
    files.m_pFileOption->m_pData->m_iSound = -k;
    files.m_pFileGameMoney->m_pData->SetUserID("device-" + std::to_string(k));
    XUserInfo& info = files.m_pFileGameData->m_pData->m_XUserInfo;
    info.m_iGold = k;
    info.m_iDiamond = 7 * k;
    info.m_XPetLevel[XUserInfo::ID_PET_MAX - 1].iHPLV = k;
    XUserInfo::CopyText(info.m_szMyNickName, "player " + std::to_string(k));
}

// What round k leaves on the disk, file by file.
std::vector<Bytes> Images(int k) {
    CXFileIO files;
    Fill(files, k);
    auto image = [](const auto* record) {
        Bytes bytes(std::remove_pointer_t<decltype(record)>::ID_FILE_SIZE, 0);
        record->Store(bytes.data());
        return bytes;
    };
    return {image(files.m_pFileOption->m_pData), image(files.m_pFileGameMoney->m_pData),
            image(files.m_pFileGameData->m_pData)};
}

class SaveKill : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/rumbolax_kill_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = std::string(pattern) + "/";
        pf::Services& services = pf::Director::get().services();
        services.files = std::make_unique<pf::DirFileSystem>(m_folder, m_folder);
        services.audio = std::make_unique<pf::RecordingAudio>();
        pf::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(shared, MAP_FAILED);
        m_progress = new (shared) Progress();
        if (const char* rounds = std::getenv("RUMBOLAX_SAVE_KILL_ROUNDS")) m_rounds = std::atoi(rounds);
    }
    void TearDown() override {
        munmap(m_progress, sizeof(Progress));
        pf::setLogSink(nullptr);
        pf::Director::get().reset();
        std::filesystem::remove_all(m_folder);
    }

    // A child that saves round after round, starting after `first`, until killed.
    pid_t StartWriter(int first) {
        m_first = first;
        m_progress->begun = m_progress->done = first;
        const pid_t pid = fork();
        if (pid != 0) return pid;
        CXFileIO files;
        for (int k = first + 1;; ++k) {
            Fill(files, k);
            m_progress->begun = k;
            files.m_pFileOption->OnSave();
            files.m_pFileGameMoney->OnSave();
            files.m_pFileGameData->OnSave();
            m_progress->done = k;
        }
    }

    bool AnyTemporary() const {
        for (const char* name : kNames)
            if (std::filesystem::exists(m_folder + name + ".tmp")) return true;
        return false;
    }

    Bytes Read(const char* name) const {
        std::ifstream in(m_folder + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Kills the writer and judges every file: each is the round being
    // written, the last whole round, or (when no round was finished) the
    // round it held before. Then starts the save code as the next run
    // would. Returns the last round begun.
    int KillAndCheck(pid_t pid) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const int begun = m_progress->begun, done = m_progress->done;
        if (AnyTemporary()) ++m_killsInWrite;
        for (int f = 0; f < kFiles; ++f) {
            const Bytes bytes = Read(kNames[f]);
            int found = -1;
            // Until the child finishes a round, a file it has not rewritten
            // yet still holds the round it held before.
            for (int k : {begun, done, done == m_first ? m_round[f] : done})
                if (found < 0 && bytes == Images(k)[static_cast<std::size_t>(f)]) found = k;
            if (found < 0) {
                ++m_torn;
                ADD_FAILURE() << kNames[f] << " (" << bytes.size() << " bytes) is no whole save of round " << begun
                              << ", " << done << " or " << m_round[f];
            } else {
                m_round[f] = found;
            }
        }
        CXFileIO next;
        next.LoadOptionAndApplyVolume();
        next.m_pFileGameMoney->OnLoad();
        next.m_pFileGameData->OnLoad();
        EXPECT_FALSE(AnyTemporary()) << "after round " << begun;
        ++m_kills;
        return begun;
    }

    std::string m_folder;
    std::vector<std::string> m_log;
    Progress* m_progress = nullptr;
    int m_rounds = 0;  // 0: the suite's counts
    int m_kills = 0, m_killsInWrite = 0, m_torn = 0;
    int m_first = 0;              // the round the current writer started after
    int m_round[kFiles] = {};     // the round each file was last seen holding
};

TEST_F(SaveKill, EveryFileIsTheOldOrTheNewOneAfterAnyKill) {
    {
        CXFileIO first;
        Fill(first, 0);
        ASSERT_TRUE(first.m_pFileOption->OnSave() && first.m_pFileGameMoney->OnSave() &&
                    first.m_pFileGameData->OnSave());
    }
    const int randomKills = m_rounds > 0 ? m_rounds : kRandomKills;
    const int targetedKills = m_rounds > 0 ? m_rounds : kTargetedKills;
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> wait(0, static_cast<int>(kLongestWait.count() * 1000));
    int round = 0;
    for (int i = 0; i < randomKills; ++i) {
        const pid_t pid = StartWriter(round);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        round = KillAndCheck(pid);
    }
    int caught = 0;
    for (int i = 0; i < targetedKills; ++i) {
        const pid_t pid = StartWriter(round);
        ASSERT_GT(pid, 0);
        const auto limit = std::chrono::steady_clock::now() + kPollLimit;
        while (!AnyTemporary() && std::chrono::steady_clock::now() < limit) {
        }
        caught += AnyTemporary() ? 1 : 0;
        round = KillAndCheck(pid);
    }
    EXPECT_EQ(m_torn, 0);
    // Most targeted kills land while a temporary file exists; the rest just after its rename.
    EXPECT_GT(m_killsInWrite, 0);
    EXPECT_GT(caught, targetedKills / 2);
    // Every temporary file the kills left was cleaned up, each with its line.
    int cleaned = 0;
    for (const std::string& line : m_log) cleaned += line.find("removed an unfinished write") != std::string::npos;
    EXPECT_GE(cleaned, m_killsInWrite);
    std::printf("save kills: %d kills, %d inside a write (%d targeted kills saw a temporary file), %d torn files, "
                "%d rounds saved\n",
                m_kills, m_killsInWrite, caught, m_torn, round);
}

}  // namespace
