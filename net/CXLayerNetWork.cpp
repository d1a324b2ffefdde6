/*
 * Turns numbered game messages into HTTP GET requests and keeps track of which answers are still
 * awaited. Both OnSendMessage overloads lead to SetMessage, which builds the address, may hold the
 * request back, and otherwise hands it to the HTTP service with a callback into OnGetFinished. Two
 * counters are shared by these paths: m_iLoading for the waits shown to the player and
 * m_nUserInfoOut for user-info downloads, which decides when held clock requests may go. Failures
 * of the connection and of the answer's format end in GetResponseData and OnJsonFailure.
 */
#include "net/CXLayerNetWork.h"

#include <algorithm>
#include <memory>

#include "host/CXGameInBilling.h"
#include "net/CXGameServer.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "save/CXFileIO.h"
#include "ui/CXRenderTitleUI.h"

namespace {

struct XRequest {
    int type;
    const char* file;  // script or data file
    bool script;       // under the scripts' folder, else under the data folder
};
// The message types that make a request, and where each goes.
constexpr XRequest kRequests[] = {
    {CXGameServer::ID_USERID_CREATE, "createUserID.php?", true},
    {CXGameServer::ID_USERINFO_DOWNLOAD_ALL, "downloadUserInfo.php?", true},
    {CXGameServer::ID_USERINFO_UPDATE, "updateUserInfo.php?", true},
    {CXGameServer::ID_RANKING_DOWNLOAD, "RankingDownload.php?", true},
    {CXGameServer::ID_MYRANKING_DOWNLOAD, "MyRankingDownload.php?", true},
    {CXGameServer::ID_SEND_UNIXTIME, "GetUnixTime.php?", true},
    {CXGameServer::ID_GET_UNIXTIME, "GetUnixTime.php?", true},
    {CXGameServer::ID_SEND_POINTTIME, "GetPointTime.php?", true},
    {CXGameServer::ID_GET_POINTTIME, "GetPointTime.php?", true},
    {CXGameServer::ID_ADV_DOWNLOAD, "adv_96.txt", false},
    {CXGameServer::ID_GAME_UPDATE, "game_update.txt", false},
    {CXGameServer::ID_SHOP_UPDATE, "shop_update.txt", false},
};
constexpr const char* kTextUpdateScript = "updateUserInfoString.php?";
constexpr const char* kScriptFolder = "torvel/gameserver/rumbolax/";
constexpr const char* kDataFolder = "torvel/ad/rumbolax/";

// A type without a row gives null. GetAddress then returns an empty address and SetMessage sends
// nothing, so a new message type needs a row here before it can go out.
const XRequest* findRequest(int type) {
    for (const XRequest& r : kRequests)
        if (r.type == type) return &r;
    return nullptr;
}

// The device's user id (the user-id record in memory), as the server knows the player.
std::string deviceUserID() {
    CXFileIO* files = doors::FileIO();
    return files ? std::string(files->m_pFileGameMoney->m_pData->m_szUserID) : std::string();
}

// Keeps the layer alive for as long as the HTTP service holds the answer's
// callback: released when the callback is dropped, run or not.
struct XLayerHold {
    // Copying is forbidden because a copied hold would release a reference it never retained.
    // SetMessage shares one hold through a shared_ptr instead, since the callback itself must be
    // copyable.
    explicit XLayerHold(CXLayerNetWork* layer) : m_pLayer(layer) { m_pLayer->retain(); }
    ~XLayerHold() { m_pLayer->release(); }
    XLayerHold(const XLayerHold&) = delete;
    XLayerHold& operator=(const XLayerHold&) = delete;
    CXLayerNetWork* m_pLayer;
};

}  // namespace

CXLayerNetWork::CXLayerNetWork() : m_XSettings(CXNetSettings::Load()) {}

void CXLayerNetWork::Initialize() {
    // The device id first: the user-info download asks for it.
    pf::log("1. 유저 아이디 생성 ");
    const std::string uuid = CXGameInBilling::GetUUID();
    if (CXFileIO* files = doors::FileIO()) {
        // deviceUserID reads this same field whenever an address is built, so the copy in memory
        // has to be set before the download message below. OnSave then keeps it for later runs.
        XUserInfo::CopyText(files->m_pFileGameMoney->m_pData->m_szUserID, uuid);
        files->m_pFileGameMoney->OnSave();
    }
    if (CXGameServer* server = doors::GameServer())
        server->OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
    if (CXRenderTitleUI* title = doors::TitleUI()) title->m_bUserIDRequested = 0;
    pf::log("CXLayerNetWork::Initialize (%s) \n", uuid.c_str());
}

void CXLayerNetWork::OnSendMessage(int type, int key, int value) {
    SetMessage(type, key, value, "");
}

void CXLayerNetWork::OnSendMessage(int type, int key, const std::string& text) {
    SetMessage(type, key, 0, text);
}

std::string CXLayerNetWork::UrlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: a UTF-8 byte above 127 would be negative as a signed char, and c
    // >> 4 would then index before kHex. For example, a space (0x20) becomes "%20", and the two
    // bytes C3 A9 become "%C3%A9".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string CXLayerNetWork::GetDataFolder() const {
    return m_XSettings.m_strServerBase.empty() ? std::string() : m_XSettings.m_strServerBase + kDataFolder;
}

std::string CXLayerNetWork::GetAddress(int type, int key, int value, const std::string& text) const {
    const XRequest* request = findRequest(type);
    if (!request) return {};
    std::string address = m_XSettings.m_strServerBase + (request->script ? kScriptFolder : kDataFolder);
    const std::string userID = "UserID=" + UrlEncode(deviceUserID());
    switch (type) {
        case CXGameServer::ID_USERID_CREATE:
        case CXGameServer::ID_USERINFO_DOWNLOAD_ALL:
        case CXGameServer::ID_MYRANKING_DOWNLOAD: return address + request->file + userID;
        // A text picks the string script and is percent-encoded; without one the number is sent.
        // With user id "abc", key 3 and value 7 the address ends in
        // "updateUserInfo.php?UserID=abc&Info=3&Value=7", and with the text "A&B" it ends in
        // "updateUserInfoString.php?UserID=abc&Info=3&Value=A%26B". Without the encoding, that "&"
        // would start a new parameter.
        case CXGameServer::ID_USERINFO_UPDATE:
            return address + (text.empty() ? request->file : kTextUpdateScript) + userID + "&Info=" +
                   std::to_string(key) + "&Value=" + (text.empty() ? std::to_string(value) : UrlEncode(text));
        case CXGameServer::ID_RANKING_DOWNLOAD: return address + request->file + "Value=" + std::to_string(m_iRankingCount);
        default: return address + request->file;
    }
}

bool CXLayerNetWork::IsCounted(int type) {
    // The range relies on the order of the message numbers in CXGameServer: a number placed
    // between these two bounds is counted as well. SetMessage and OnGetFinished both ask here, so
    // that raising and lowering the count match.
    return type == CXGameServer::ID_USERID_CREATE || type == CXGameServer::ID_USERINFO_DOWNLOAD_ALL ||
           (type >= CXGameServer::ID_RANKING_DOWNLOAD && type <= CXGameServer::ID_GET_POINTTIME);
}

void CXLayerNetWork::LowerLoading() {
    // The floor matters because a failure or ResetEnable sets the count to 0 while requests are
    // still out. With three out and one failed, the two late answers leave it at 0 instead of -2.
    m_iLoading = std::max(0, m_iLoading - 1);
}

bool CXLayerNetWork::WaitsForUserInfo(int type) {
    return type >= CXGameServer::ID_SEND_UNIXTIME && type <= CXGameServer::ID_GET_POINTTIME;
}

void CXLayerNetWork::SendHeld() {
    if (m_nUserInfoOut > 0) return;
    std::vector<XHeldMessage> held;
    // The list is moved out first, so the loop walks a vector that SetMessage cannot change, and
    // the member is already empty when the requests go out.
    held.swap(m_vecHeld);
    for (const XHeldMessage& m : held) SetMessage(m.type, m.key, m.value, m.text);
}

void CXLayerNetWork::SetMessage(int type, int key, int value, const std::string& text) {
    const std::string address = GetAddress(type, key, value, text);
    if (address.empty()) return;
    if (m_nUserInfoOut > 0 && WaitsForUserInfo(type)) {
        // The first held message of a type stays and later ones of that type are dropped, so
        // repeated requests during a slow download send one request afterwards. Its address is
        // built anew when SendHeld passes it back in.
        const bool already = std::any_of(m_vecHeld.begin(), m_vecHeld.end(),
                                         [type](const XHeldMessage& m) { return m.type == type; });
        if (!already) m_vecHeld.push_back({type, key, value, text});
        return;
    }
    pf::log("CXLayerNetWork::OnGetConnect: \n%s \n\n", address.c_str());
    if (type == CXGameServer::ID_USERID_CREATE) pf::log("ID_USERID_CREATE ");
    if (type == CXGameServer::ID_USERINFO_DOWNLOAD_ALL) pf::log("ID_USERINFO_DOWNLOAD_ALL ");
    pf::Services& services = pf::Director::get().services();
    // Checked before the counters are raised: without a service no callback would ever lower them
    // again, and the waits would not end.
    if (!services.http) {
        pf::log("Error CXLayerNetWork::SetMessage: no HTTP service; request %d dropped", type);
        return;
    }
    if (IsCounted(type)) ++m_iLoading;
    // Kept apart from m_iLoading, which ResetEnable clears on a new view. The download is still
    // out then, and clock requests must go on waiting for it.
    if (type == CXGameServer::ID_USERINFO_DOWNLOAD_ALL) ++m_nUserInfoOut;
    auto hold = std::make_shared<XLayerHold>(this);
    services.http->get(address, kRequestTag, [hold, type](const std::string&, const pf::HttpResponse& response) {
        CXLayerNetWork* layer = hold->m_pLayer;
        // The answer is applied before the counter drops and the held requests go. In the other
        // order a clock request could leave while the live block still held the old values. A
        // failed download passes through here too, so it also lets the held requests go.
        layer->OnGetFinished(type, &response);
        if (type != CXGameServer::ID_USERINFO_DOWNLOAD_ALL) return;
        layer->m_nUserInfoOut = std::max(0, layer->m_nUserInfoOut - 1);
        layer->SendHeld();
    });
}

void CXLayerNetWork::ResetEnable() {
    m_iLoading = 0;
    m_bNetAlert = 0;
    m_setShown.clear();
}

void CXLayerNetWork::ResetLoading() {
    if (m_bNetAlert) m_iLoading = 0;
}

void CXLayerNetWork::ShowMessage(const std::string& message, const std::string& title) {
    // The title and the message together form the key. A second insert of the same pair fails
    // until ResetEnable clears the set, so several failed answers in one view raise one box.
    if (!m_setShown.insert(title + '\n' + message).second) return;
    pf::Services& services = pf::Director::get().services();
    if (services.dialogs) services.dialogs->messageBox(message, title);
}

// An empty result can mean a failure or a successful answer with an empty body. A caller that must
// tell them apart has to look at response->success itself, as OnGetFinished does.
std::string CXLayerNetWork::GetResponseData(const pf::HttpResponse* response) {
    if (!response) {
        pf::log("CXLayerNetWork::GetResponseData: no response");
        return {};
    }
    pf::log("response code: %d \n", response->status);
    if (response->success) {
        pf::log("Http Test, dump data:\n %.512s", response->body.c_str());
        return response->body;
    }
    m_iLoading = 0;
    if (!m_bNetAlert) {
        // Set in single-player mode as well, where no box appears. ResetLoading depends on this
        // flag, and a later failure in the same view then stays silent even if the mode has
        // changed. Without a game server the mode counts as not single-player.
        m_bNetAlert = 1;
        CXGameServer* server = doors::GameServer();
        if (!server || !server->IsMode(CXGameServer::ID_MODE_SINGLE))
            ShowMessage("Your internet connection is unstable. \nSingle-player mode is ready \nfor the game.",
                        "NETWORK");
    }
    return {};
}

// Separates an answer that is no JSON at all from JSON without the expected items. The parser name
// goes into both the log and the box, so a ranking answer without items shows "Internet Needed.
// OnDownloadRanking".
void CXLayerNetWork::OnJsonFailure(int type, bool notJson, const char* parser) {
    if (notJson) {
        if (type == CXGameServer::ID_USERINFO_DOWNLOAD_ALL) {
            // An unknown user: the title creates the id, without a box.
            if (CXRenderTitleUI* title = doors::TitleUI()) title->OnConfirmUserID();
            return;
        }
        ShowMessage("Your account is not valid. Your ID is \n" + deviceUserID() + "\nPlease Contact us. \n" +
                        m_XSettings.m_strContactMail,
                    "Error");
        return;
    }
    pf::log("CXLayerNetWork::%s: the answer has no items", parser);
    ShowMessage(std::string("Internet Needed. ") + parser, "Alert");
}
