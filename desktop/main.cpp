#include <cstdio>
#include <fstream>

#include "desktop/CXGameStatus.h"
#include "platform/Backend.h"
#include "desktop/DesktopHost.h"
#include "desktop/HostApp.h"
#include "desktop/HostFlags.h"

int main(int argc, char** argv) {
    HostFlags flags;
    std::string error;
    if (!ParseHostFlags(argc, argv, flags, error) || !LoadScript(flags, error)) {
        std::fprintf(stderr, "rumbolax: %s\n%s", error.c_str(), HostUsage());
        return 2;
    }
    if (flags.help) {
        std::fputs(HostUsage(), stdout);
        return 0;
    }
    if (flags.run.dataDir.empty()) flags.run.dataDir = FindDataDir();
    flags.run.configure = [&flags](pf::Services& services) {
        InstallDesktopHost(services, flags.completePurchases);
    };

    // The status is taken after every frame, so the last one drawn is kept
    // even though the game is torn down when the run ends.
    nlohmann::json status;
    if (!flags.statusFile.empty()) {
        flags.run.afterFrame = [&status](unsigned frame) {
            status = CollectGameStatus();
            status["frames"] = frame + 1;
        };
    }

    HostApp app(flags.battle);
    const int code = flags.headless ? pf::runHeadless(app, flags.run) : pf::runDesktop(app, flags.run);

    if (!flags.statusFile.empty()) {
        if (status.is_null()) status = {{"view", 0}, {"state", -1}, {"tick", 0}, {"frames", 0}};
        std::ofstream out(flags.statusFile, std::ios::binary | std::ios::trunc);
        out << status.dump(2) << '\n';
        if (!out) {
            std::fprintf(stderr, "rumbolax: cannot write status '%s'\n", flags.statusFile.c_str());
            return code ? code : 1;
        }
    }
    return code;
}
