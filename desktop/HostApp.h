#pragma once

#include <optional>

#include "app/CXAppDelegate.h"
#include "desktop/CXDeveloperStart.h"

// The game as the desktop host launches it: the core's own launch, then,
// when the flags ask for it, the developer start straight into a battle.
class HostApp : public CXAppDelegate {
public:
    explicit HostApp(std::optional<XBattleStart> battle) : m_battle(battle) {}

    bool applicationDidFinishLaunching() override;

private:
    std::optional<XBattleStart> m_battle;
};
