#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

#include "server/GameServer.h"
#include "server/Options.h"

int main(int argc, char** argv) {
    std::string error;
    const std::optional<server::Options> options =
        server::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "rumbolax-server: %s\n%s", error.c_str(), server::HelpText());
        return 2;
    }
    if (options->help) {
        std::fputs(server::HelpText(), stdout);
        return 0;
    }

    // SIGINT and SIGTERM end the server from a thread of its own, where
    // stopping is safe; every other thread inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    server::GameServer gameServer(*options);
    if (!gameServer.Start()) return 1;
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        gameServer.Stop();
    });
    gameServer.Run();
    // Run() also returns when serving fails; wake the stopper to end it.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}
