#pragma once

#include <optional>

#include "app/CXRenderEngine.h"
#include "desktop/HostApp.h"

namespace benchapp {

// The game as launched, opening `view` instead of the logo.
class ViewApp : public HostApp {
public:
    explicit ViewApp(int view) : HostApp(std::nullopt), m_iView(view) {}
    bool applicationDidFinishLaunching() override {
        if (!HostApp::applicationDidFinishLaunching()) return false;
        CXRenderEngine::NewView(m_iView);
        return true;
    }

private:
    int m_iView;
};

}  // namespace benchapp
