#include "net/CXLayerNetWork.h"

#include "platform/Log.h"

void CXLayerNetWork::ResetEnable() {
    m_iLoading = 0;
    m_bNetAlert = 0;
}

void CXLayerNetWork::OnSendMessage(int type, int key, int value) {
    // Requests are built by the HTTP layer; until it exists the message stops here.
    pf::log("CXLayerNetWork::OnSendMessage (%d) (%d) (%d) not sent", type, key, value);
}

void CXLayerNetWork::OnSendMessage(int type, int key, const std::string& text) {
    pf::log("CXLayerNetWork::OnSendMessage (%d) (%d) (%s) not sent", type, key, text.c_str());
}
