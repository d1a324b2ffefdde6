#pragma once

// The start and the per-frame chores both backends share.

#include "platform/Backend.h"

namespace pf {

// Installs `services` in the Director, lets options.configure adjust them,
// applies the seed salt and the frame size, and calls the AppDelegate's
// launch. False (with a log line) when the game refuses to start.
bool launchApp(AppDelegate& app, const RunOptions& options, Services services, int frameWidth, int frameHeight);

// Delivers the answers waiting in the services (HTTP, dialogs).
void pollServices();

// Saves the screenshots the options ask for after `frame`.
void saveScreenshots(const RunOptions& options, unsigned frame, int width, int height);

// Ends a run: the Director (scene, listeners, services) is reset while the
// GL context is still current, and the seed salt is cleared.
void finishRun();

}  // namespace pf
