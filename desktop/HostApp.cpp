#include "desktop/HostApp.h"

bool HostApp::applicationDidFinishLaunching() {
    const bool launched = CXAppDelegate::applicationDidFinishLaunching();
    // A refused start (logged) leaves the normal start-up running.
    if (launched && m_battle) CXDeveloperStart::StartBattle(*m_battle);
    return launched;
}
