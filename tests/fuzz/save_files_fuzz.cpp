// The three save files as found on a device: any bytes, any length, or no
// file at all. They are loaded the way a start-up loads them (options with
// their volumes, progress through the game server, the device id); the texts
// come out terminated, and what is saved from the loaded records loads back
// byte for byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

#include "app/CXSystemsGames.h"
#include "fuzz_support.h"
#include "net/CXGameServer.h"
#include "platform/services/Clocks.h"
#include "platform/services/DirFileSystem.h"
#include "platform/services/Recording.h"
#include "registry/CXSlots.h"
#include "save/CXFileIO.h"
#include "save/CXGameReward.h"

namespace {

constexpr std::int64_t kStartTime = 1700000000;  // Unix seconds

// The file as found: absent, or the given bytes.
void Place(const std::string& name, FuzzedDataProvider& in) {
    const std::string path = fuzz::ScratchFolder() + name;
    std::filesystem::remove(path);
    if (!in.ConsumeBool()) return;
    const std::string bytes = in.ConsumeRandomLengthString(1024);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <typename T>
std::array<unsigned char, T::ID_FILE_SIZE> Image(const T& record) {
    std::array<unsigned char, T::ID_FILE_SIZE> image{};
    record.Store(image.data());
    return image;
}

// Saving the loaded record and loading it again changes nothing.
template <typename T>
void CheckRoundTrip(CXFileBase<T>& file) {
    const auto before = Image(*file.m_pData);
    FUZZ_CHECK(file.OnSave());
    CXFileBase<T> again(file.m_strFileName);
    FUZZ_CHECK(again.OnLoad());
    FUZZ_CHECK(Image(*again.m_pData) == before);
}

bool Terminated(const char (&text)[XUserInfo::ID_TEXT_SIZE]) {
    return std::memchr(text, '\0', sizeof text) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static pf::RecordingAudio* audio = [] {
        fuzz::QuietLog();
        pf::Services& services = pf::Director::get().services();
        services.files = std::make_unique<pf::DirFileSystem>(fuzz::ScratchFolder(), fuzz::ScratchFolder());
        services.clock = std::make_unique<pf::TestClock>(kStartTime);
        auto owned = std::make_unique<pf::RecordingAudio>();
        pf::RecordingAudio* raw = owned.get();
        services.audio = std::move(owned);
        services.dialogs = std::make_unique<pf::RecordingDialogs>();
        return raw;
    }();
    audio->calls.clear();  // the record would grow with every input

    FuzzedDataProvider in(data, size);
    for (const char* name : {"xfile_option.xpp", "xfile_gamemoney.xpp", "xfile_gamedata.xpp"}) Place(name, in);

    CXSystemsGames games;
    games.Create(GamesSlot::GameServer);
    games.Create(GamesSlot::FileIO);
    CXFileIO& files = *games.m_pXFileIO;
    files.LoadOptionAndApplyVolume();
    files.m_pFileGameMoney->OnLoad();
    CXGameServer& server = *games.m_pXGameServer;
    server.SetMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0, "");

    FUZZ_CHECK(Terminated(files.m_pFileGameMoney->m_pData->m_szUserID));
    FUZZ_CHECK(Terminated(server.m_XUserInfo.m_szUserID));
    FUZZ_CHECK(Terminated(server.m_XUserInfo.m_szMyNickName));
    CXGameReward reward;
    for (int r = 0; r < CXGameReward::ID_REWARD_MAX; ++r) {
        const int granted = reward.GetReward(r);
        FUZZ_CHECK(granted == 0 || granted == 1);
    }

    CheckRoundTrip(*files.m_pFileOption);
    CheckRoundTrip(*files.m_pFileGameMoney);
    CheckRoundTrip(*files.m_pFileGameData);
    return 0;
}
