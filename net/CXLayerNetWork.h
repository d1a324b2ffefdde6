#pragma once

#include <string>

#include "platform/Node.h"

// The online layer under the game's main layer (tag 105): turns game-server
// messages into HTTP requests and applies the answers.
class CXLayerNetWork : public pf::Layer {
public:
    static constexpr int ID_TAG = 105;

    void Initialize() {}  // run by the title right after it makes or finds the layer
    void ResetEnable();
    virtual void OnSendMessage(int type, int key, int value);
    virtual void OnSendMessage(int type, int key, const std::string& text);

    int m_iLoading = 0;
    int m_bNetAlert = 0;
};
