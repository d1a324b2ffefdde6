/*
 * Builds a layer with one text box and turns the confirmed text into the player's nickname.
 * Initialize has to run first: it creates the box, adds it under a tag, and registers the Return
 * handler and the touch listener, which both call back into this layer. The other methods find the
 * box again by its tag through GetEditBox, so no pointer is stored and each caller checks for
 * null. Confirmed text goes through OnReturn to the game server's message and then into the live
 * user info.
 */
#include "net/CXLayerEditBox.h"

#include "net/CXEditBox.h"
#include "net/CXGameServer.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXRenderDevice.h"
#include "save/XServerInfoString.h"

namespace {

// The box's engine anchor is its bottom-left corner, at this design point.
const PVRTVec2 kBoxCorner(360.0f, 480.0f);
const PVRTVec2 kBoxSize(300.0f, 50.0f);
const PVRTVec3 kPlaceHolderColour(81.0f, 38.0f, 2.0f);
const PVRTVec3 kTextColour(255.0f, 255.0f, 255.0f);
constexpr const char* kBoxImage = "ui_editbox.png";

}  // namespace

void CXLayerEditBox::Initialize() {
    const CXGameServer* server = doors::GameServer();
    const std::string nickname = server ? std::string(server->m_XUserInfo.m_szMyNickName) : std::string();
    auto* box = new CXEditBox();
    // The box's bottom-left corner lies at the design point; its top is a box height above.
    box->Initialize(PVRTVec2(kBoxCorner.x, kBoxCorner.y - kBoxSize.y), kBoxSize, kBoxImage);
    box->SetFontColour(kTextColour);
    box->SetPlaceHolderColour(kPlaceHolderColour);
    box->SetPlaceHolder(nickname);
    box->SetMaxLength(ID_NICKNAME_CHARS);
    box->SetReturnHandler([this] { OnReturn(); });
    box->setVisible(true);
    addChild(box, 0, CXEditBox::ID_TAG);
    // Drops the reference that came with new. From here the layer's child list keeps the box
    // alive.
    box->release();
    // Touches come in engine coordinates (y up).
    pf::Director::get().addTouchListener(this, {[this](const std::vector<pf::Touch>& touches) {
                                                    CXEditBox* edit = GetEditBox();
                                                    if (!edit || !isVisible()) return;
                                                    for (const pf::Touch& t : touches) {
                                                        // Works on a copy because OnLandScape changes the
                                                        // point in place and the touch is const.
                                                        pf::Point at = t.location;
                                                        CXRenderDevice::OnLandScape(at);
                                                        edit->OnTouchBegan(PVRTVec2(at.x, at.y));
                                                    }
                                                },
                                                {}, {}, {}});
}

CXEditBox* CXLayerEditBox::GetEditBox() const {
    return dynamic_cast<CXEditBox*>(getChildByTag(CXEditBox::ID_TAG));
}

void CXLayerEditBox::OnReturn() {
    const CXEditBox* box = GetEditBox();
    if (!box) return;
    const std::string text = box->GetText();
    // Tested before the empty check, so a text of nothing but spaces gets the alert, while an
    // empty one returns silently and the old nickname stays.
    if (text.find(' ') != std::string::npos) {
        pf::log("Error Nick Name ");
        pf::Director::get().dialogs().messageBox(kSpaceAlert, kAlertTitle);
        return;
    }
    if (text.empty()) return;
    CXGameServer* server = doors::GameServer();
    if (!server) return;
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_MYNICKNAME, text);
    XUserInfo::CopyText(server->m_XUserInfo.m_szMyNickName, text);
}

void CXLayerEditBox::SetShown(bool shown) {
    setVisible(shown);
    // Hiding the layer does not end an edit in progress, so that is done here. Showing it does not
    // start one.
    if (!shown)
        if (CXEditBox* box = GetEditBox()) box->StopEditing();
}
