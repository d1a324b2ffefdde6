/*
 * Checks the desktop host: a device id kept in a file, a country code taken from locale variables,
 * a runtime that answers static host calls, and the installer that joins them. The id tests
 * prepare a file in a temporary folder, call LoadDeviceId, then compare the returned id, the file
 * left behind and the number of log lines. The runtime tests follow a request from the call to the
 * purchase queue in CXGameInBilling. That queue and the failing step of CXAtomicFile are
 * process-wide, so the fixture clears them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/CXGameInBuy.h"
#include "platform/Log.h"
#include "desktop/DesktopHost.h"
#include "save/CXAtomicFile.h"

namespace fs = std::filesystem;

namespace {

// Accepts exactly 32 lower-case hex digits; a line end or an upper-case letter fails.
bool isHexId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Reads in binary so that line ends compare byte for byte. A file that cannot be opened gives an
// empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read right after.
void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A fresh save folder and a log capture for each test.
class DesktopHost : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rumbolax-host-XXXXXX").string();
        // mkdtemp writes the generated name over the X characters in place, which is why it gets
        // the string's own buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        pf::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        CXGameInBilling::TakePurchases();
    }
    void TearDown() override {
        // Done here and not only in the test, because a failed ASSERT leaves the test early with
        // the failing step still set.
        CXAtomicFile::SetFailingStep(CXAtomicFile::ID_STEP_NONE);
        pf::setLogSink(nullptr);
        CXGameInBilling::TakePurchases();
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing out of the teardown.
        fs::remove_all(m_dir, ec);
    }

    fs::path m_dir;
    std::vector<std::string> m_log;
};

TEST_F(DesktopHost, DeviceIdIsMadeOnTheFirstRunAndKept) {
    // The first call finds no file, makes an id and stores it with a line end; the second call
    // must return that same id. Neither logs anything, since a missing file is normal on a first
    // run.
    const std::string id = LoadDeviceId(m_dir.string());
    EXPECT_TRUE(isHexId(id)) << id;
    EXPECT_EQ(readFile(m_dir / kDeviceIdFile), id + "\n");
    EXPECT_EQ(LoadDeviceId(m_dir.string()), id);
    EXPECT_TRUE(m_log.empty());
    EXPECT_FALSE(fs::exists(m_dir / (std::string(kDeviceIdFile) + ".tmp")));
    // Another folder, another device.
    fs::create_directory(m_dir / "other");
    EXPECT_NE(LoadDeviceId((m_dir / "other").string()), id);
}

TEST_F(DesktopHost, DamagedDeviceIdFileIsReplacedWithOneLogLine) {
    const std::string good = "0123456789abcdef0123456789abcdef";
    struct Case {
        const char* name;
        std::string text;
    };
    // The cases separate the conditions: the "not hex" text has the right length of 32 but wrong
    // characters, the next two have good digits but 31 and 33 of them, and the last holds all 32
    // digits with a line end after the sixteenth.
    const Case cases[] = {
        {"empty", ""},
        {"not hex", "this is not a device id at all!!"},
        {"one digit short", good.substr(1)},
        {"one digit long", good + "0"},
        {"upper case", "0123456789ABCDEF0123456789ABCDEF"},
        {"cut inside", good.substr(0, 16) + "\n" + good.substr(16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        writeFile(m_dir / kDeviceIdFile, c.text);
        const std::string id = LoadDeviceId(m_dir.string());
        EXPECT_TRUE(isHexId(id)) << id;
        // The one line reports the damage; the successful replacement adds none.
        EXPECT_EQ(m_log.size(), 1u);
        EXPECT_EQ(readFile(m_dir / kDeviceIdFile), id + "\n");
    }
    // A Windows line end is not damage.
    writeFile(m_dir / kDeviceIdFile, good + "\r\n");
    m_log.clear();
    // The id comes back without its "\r\n" and no line is logged, so the file was accepted as it
    // stood.
    EXPECT_EQ(LoadDeviceId(m_dir.string()), good);
    EXPECT_TRUE(m_log.empty());
}

// The id file is replaced the way the save files are: a write that fails at
// any step leaves the file as it was and no temporary file.
TEST_F(DesktopHost, AnIdWriteThatFailsAtAnyStepKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const std::string good = "0123456789abcdef0123456789abcdef";
    const fs::path file = m_dir / kDeviceIdFile;
    const fs::path temp = m_dir / (std::string(kDeviceIdFile) + ".tmp");
    // Runs parallel to stepNames: a failure at steps[i] must be logged with the text stepNames[i].
    const int steps[] = {CXAtomicFile::ID_STEP_OPEN, CXAtomicFile::ID_STEP_WRITE, CXAtomicFile::ID_STEP_SYNC,
                         CXAtomicFile::ID_STEP_RENAME};
    const char* stepNames[] = {"create failed", "write failed", "sync failed", "rename failed"};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(stepNames[i]);
        // The failing step affects only writes through CXAtomicFile; the writeFile helper uses a
        // plain stream and can still prepare the file.
        CXAtomicFile::SetFailingStep(steps[i]);
        // A stored id is read, never written again.
        writeFile(file, good + "\n");
        m_log.clear();
        EXPECT_EQ(LoadDeviceId(m_dir.string()), good);
        EXPECT_TRUE(m_log.empty());

        // A damaged file that cannot be replaced stays as it is; the new id serves this run.
        writeFile(file, "damaged");
        m_log.clear();
        // The returned id exists only in memory here, as the unchanged file shows.
        EXPECT_TRUE(isHexId(LoadDeviceId(m_dir.string())));
        EXPECT_EQ(readFile(file), "damaged");
        EXPECT_FALSE(fs::exists(temp));
        ASSERT_EQ(m_log.size(), 2u);  // the damage, then the failed write with its step
        EXPECT_NE(m_log[1].find(stepNames[i]), std::string::npos) << m_log[1];

        // On a first run nothing is left behind either.
        fs::remove(file);
        EXPECT_TRUE(isHexId(LoadDeviceId(m_dir.string())));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(temp));
    }
    // Once the disk takes it again, the id is stored and kept.
    CXAtomicFile::SetFailingStep(CXAtomicFile::ID_STEP_NONE);
    // The last round removed the file, so this load is a first run again, now with a working
    // write.
    const std::string id = LoadDeviceId(m_dir.string());
    EXPECT_EQ(readFile(file), id + "\n");
    EXPECT_EQ(LoadDeviceId(m_dir.string()), id);
}

TEST_F(DesktopHost, WithoutAPlaceToKeepItTheIdServesOneRun) {
    writeFile(m_dir / "plain-file", "x");
    // Two ways to have no folder: no path at all, and a path below a regular file, where no folder
    // can be created.
    for (const std::string& dir : {std::string(), (m_dir / "plain-file" / "saves").string()}) {
        SCOPED_TRACE(dir);
        m_log.clear();
        EXPECT_TRUE(isHexId(LoadDeviceId(dir)));
        EXPECT_EQ(m_log.size(), 1u);
    }
}

// The order is LC_ALL, LC_MESSAGES, LANG. The first one that is neither null nor empty decides
// even when it is not Korean: "en_GB.UTF-8" in LC_ALL gives "us" although both others say
// "ko_KR.UTF-8". A bare "ko" is enough for "kr", while "k" is too short.
TEST(DesktopLocale, KoreanLocalesGiveKrAndTheFirstSetVariableDecides) {
    struct Case {
        const char *lcAll, *lcMessages, *lang, *expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "us"},
        {nullptr, nullptr, "ko_KR.UTF-8", "kr"},
        {nullptr, nullptr, "en_US.UTF-8", "us"},
        {"ko_KR.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "kr"},
        {"en_GB.UTF-8", "ko_KR.UTF-8", "ko_KR.UTF-8", "us"},
        {nullptr, "ko_KR.EUC-KR", "en_US.UTF-8", "kr"},
        {"", "", "ko", "kr"},  // an empty variable counts as unset
        {"C", nullptr, "ko_KR.UTF-8", "us"},
        {nullptr, nullptr, "kok_IN", "kr"},
        {nullptr, nullptr, "k", "us"},
    };
    for (const Case& c : cases) {
        // Null entries are shown as "-", because a std::string must not be built from or joined
        // with a null pointer.
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " / " + (c.lcMessages ? c.lcMessages : "-") + " / " +
                     (c.lang ? c.lang : "-"));
        EXPECT_EQ(LanguageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
    }
}

// A call is found only when class, method, signature and argument all agree. OnRequest with "(I)V"
// and 2 passes, but the same signature without an argument is refused, and so is OnShowBanner with
// an integer.
TEST_F(DesktopHost, RuntimeAnswersTheHostClassMethods) {
    struct Case {
        const char* classPath;
        const char* method;
        const char* signature;
        std::optional<int> arg;
        bool found;
    };
    const char* host = CXGameInBilling::kHostClass;
    const Case cases[] = {
        {host, "OnShowBanner", "()V", std::nullopt, true},
        {host, "OnHideBanner", "()V", std::nullopt, true},
        {host, "OnInterstitial", "()V", std::nullopt, true},
        {host, "OnRequest", "(I)V", 2, true},
        {host, "OnRequest", "(I)V", std::nullopt, false},
        {host, "OnRequest", "()V", std::nullopt, false},
        {host, "OnShowBanner", "(I)V", 1, false},
        {host, "OnRate", "()V", std::nullopt, false},
        {"com/example/other", "OnShowBanner", "()V", std::nullopt, false},
    };
    // False means that the store does not sell, so the accepted OnRequest below must leave the
    // purchase queue empty.
    DesktopHostRuntime runtime(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classPath) + "." + c.method + c.signature);
        m_log.clear();
        EXPECT_EQ(runtime.callStaticVoid(c.classPath, c.method, c.signature, c.arg ? &*c.arg : nullptr), c.found);
        // Found or not, each call leaves one log line.
        EXPECT_EQ(m_log.size(), 1u);
    }
    // Requests stay open unless the store is told to sell.
    EXPECT_TRUE(CXGameInBilling::TakePurchases().empty());
}

TEST_F(DesktopHost, CompletedRequestsArriveThroughThePurchaseQueue) {
    pf::Services services;
    // Installs into a local set of services with selling switched on; only the host is then moved
    // into the Director, where the bridge looks it up.
    InstallDesktopHost(services, true);
    ASSERT_NE(services.host, nullptr);
    std::unique_ptr<pf::HostRuntime> saved = std::move(pf::Director::get().services().host);
    pf::Director::get().services().host = std::move(services.host);
    {
        // The bridge lives in its own scope so that it is gone before the saved host returns.
        CXGameInBuy buy;
        EXPECT_TRUE(buy.OnRequest(8));
        EXPECT_TRUE(buy.OnRequest(1));
        std::vector<int> bought;
        // The runtime does not call back directly: both requests wait in the queue until this call
        // hands them over in the order they were made.
        EXPECT_EQ(buy.DeliverPurchases([&bought](int n) { bought.push_back(n); }), 2);
        EXPECT_EQ(bought, (std::vector<int>{8, 1}));
    }
    pf::Director::get().services().host = std::move(saved);
}

// Only the writable folder is used.
class SaveFolderOnly : public pf::FileSystem {
public:
    explicit SaveFolderOnly(std::string dir) : m_dir(std::move(dir)) {}
    // Reports each file as not readable and empties the output, so nothing can come from packaged
    // data.
    bool readFile(const std::string&, std::vector<unsigned char>& out) override {
        out.clear();
        return false;
    }
    std::string fullPath(const std::string& name) override { return name; }
    std::string writablePath() override { return m_dir; }

private:
    std::string m_dir;
};

TEST_F(DesktopHost, InstallDeliversTheIdAndTheLanguageBeforeLaunch) {
    const char* saved = std::getenv("LC_ALL");
    // Copied at once, because the setenv call below may invalidate the pointer that getenv
    // returned.
    const std::string savedValue = saved ? saved : "";
    // LC_ALL outranks the other locale variables, so the settings of the machine running the test
    // do not matter.
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    pf::Services services;
    services.files = std::make_unique<SaveFolderOnly>(m_dir.string() + "/");
    InstallDesktopHost(services, false);
    // Restored before the checks. A variable that was unset is removed again instead of being left
    // behind as an empty one.
    if (saved)
        setenv("LC_ALL", savedValue.c_str(), 1);
    else
        unsetenv("LC_ALL");

    EXPECT_NE(dynamic_cast<DesktopHostRuntime*>(services.host.get()), nullptr);
    EXPECT_EQ(CXGameInBilling::GetCountryCode(), "kr");
    const std::string id = CXGameInBilling::GetUUID();
    EXPECT_TRUE(isHexId(id));
    EXPECT_EQ(readFile(m_dir / kDeviceIdFile), id + "\n");
    // Constructed after the install on purpose: the bridge copies the country code at
    // construction, so an earlier one would have missed "kr".
    CXGameInBuy buy;
    EXPECT_EQ(buy.m_strCountryCode, "kr");
    EXPECT_EQ(buy.OnDeviceID(), id);
}

}  // namespace
