/*
 * Takes a run through the shared Director, from installing services and starting the app to
 * per-frame polling and the final reset. launchApp comes first, since pollServices reads the
 * services it installed.
 */
#include "platform/services/Launch.h"

#include "platform/Log.h"
#include "platform/Random.h"

namespace pf {

bool launchApp(AppDelegate& app, const RunOptions& options, Services services, int frameWidth, int frameHeight) {
    Director& director = Director::get();
    director.services() = std::move(services);
    if (options.configure) options.configure(director.services());
    setSeedSalt(options.seedSalt);
    director.setFrameSize(frameWidth, frameHeight);
    director.setAppDelegate(&app);
    // Called last, so the app's start already sees the services, seed salt and frame size set
    // above.
    if (!app.applicationDidFinishLaunching()) {
        pf::log("launch: the application did not start");
        return false;
    }
    return true;
}

void pollServices() {
    Services& services = Director::get().services();
    // Either service may be absent.
    if (services.http) services.http->poll();
    if (services.dialogs) services.dialogs->poll();
}

void saveScreenshots(const RunOptions& options, unsigned frame, int width, int height) {
    for (const Screenshot& shot : options.screenshots)
        if (shot.frame == frame) saveFramebufferPng(shot.file, width, height);
}

void finishRun() {
    Director::get().reset();
    setSeedSalt(0);
}

}  // namespace pf
