#pragma once

#include "platform/Director.h"

// The engine's entry into the game: launch and the background / foreground
// transitions.
class CXAppDelegate : public pf::AppDelegate {
public:
    static constexpr float kFrameInterval = 1.0f / 30.0f;  // seconds

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
};
