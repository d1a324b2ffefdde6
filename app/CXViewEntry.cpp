/*
 * Drives the life of a view: loading, running and fading to the next one. While loading, OnLoading
 * repeats each frame until textures and objects are ready; OnRunning then does logic, drawing and
 * the fade. Setting m_iNextViewID starts a fade-out, and when it is done m_bChangeView tells
 * CXMainScene::draw to build the next view. The per-screen registry is also built and deleted
 * here.
 */
#include "app/CXViewEntry.h"

#include <algorithm>
#include <ctime>

#include "app/CXMainScene.h"
#include "app/CXMusic.h"
#include "app/CXRenderEngine.h"
#include "app/CXSystems.h"
#include "data/CXStateGlobalLoader.h"
#include "host/CXGameInBuy.h"
#include "net/CXLayerNetWork.h"
#include "platform/Director.h"
#include "platform/Random.h"
#include "registry/CXDoors.h"
#include "render/CXRender2D.h"
#include "render/CXSystemInitial.h"
#include "save/CXFileIO.h"

namespace {

// The main layer's child that carries the network layer.
constexpr int kNetworkLayerTag = 105;

// Views without a GlobalSettings slot use the default length.
float fadeLength() {
    const CXStateGlobalLoader* global = doors::GlobalSettings();
    return global ? global->GetFadeTick() : CXStateGlobalLoader::kDefaultFadeTick;
}

bool musicOn() {
    const CXFileIO* files = doors::FileIO();
    const CXFileOption* option = files ? files->m_pFileOption->m_pData : nullptr;
    return option && option->m_iMusic != 0;
}

}  // namespace

void CXViewEntry::Initialize() {
    pf::srand(static_cast<unsigned>(pf::Director::get().clock().now()));
    if (CXRenderEngine::m_pLayer) {
        if (auto* net = dynamic_cast<CXLayerNetWork*>(CXRenderEngine::m_pLayer->getChildByTag(kNetworkLayerTag)))
            net->ResetEnable();
    }
}

void CXViewEntry::SetViewID(int id, int change) {
    m_iViewID = id;
    if (change) m_bChangeView = 1;
}

void CXViewEntry::OnLoading() {
    OnLoadParams();
    // The && keeps OnLoadObjects from running until OnLoadTexture has succeeded. If either returns
    // false, all three hooks are called again next frame.
    if (OnLoadTexture() && OnLoadObjects()) {
        m_iState = ID_STATE_RUNNING;
        // The previous view's textures this one did not load again.
        if (const auto& textures = pf::Director::get().services().textures) textures->dropKeptImages();
    }
    ++m_nTick;
}

void CXViewEntry::OnRunning() {
    OnTransform();   // the view's logic
    OnRender2D();    // its drawing
    OnState();       // the fade, over everything drawn
    ++m_nTick;
}

void CXViewEntry::OnState() {
    int mode;
    // A pending next view takes priority, so a fade-in still running turns into a fade-out.
    if (m_iNextViewID != 0) {
        m_bFade = 1;
        mode = ID_FADE_OUT;
    } else if (m_bFade) {
        mode = ID_FADE_IN;
    } else {
        return;
    }
    const bool done = DrawFade(mode);
    if (mode == ID_FADE_OUT && done) {
        m_bChangeView = 1;
        // draw() passes m_iViewID to NewView on the next frame, so it must already hold the new
        // id.
        m_iViewID = m_iNextViewID;
    }
}

bool CXViewEntry::DrawFade(int mode) {
    const float length = fadeLength();
    // 0 means no fade has started. Loading advances m_nTick, so a running view's tick is already
    // past 0 here.
    if (m_nFadeStart == 0) m_nFadeStart = m_nTick;
    const float elapsed = static_cast<float>(m_nTick - m_nFadeStart);
    float alpha = 0.0f;
    bool done = false;
    if (mode == ID_FADE_OUT) {
        // With length 20 and start tick 100, alpha is 0.5 at tick 110 and 1.0 at tick 120; done
        // comes at tick 121, so one fully black frame is drawn before the end.
        alpha = elapsed / length;
        done = alpha > 1.0f;
        if (done) alpha = 1.0f;
        // The music fades with the picture.
        if (CXMusic* music = doors::Music(); music && musicOn())
            music->SetVolumeMusic(std::max(0.0f, (length - elapsed) / length));
    } else if (mode == ID_FADE_IN) {
        alpha = (length - elapsed) / length;
        // Clearing the start tick lets the next fade latch its own.
        if (alpha < 0.0f) {
            m_nFadeStart = 0;
            m_bFade = 0;
            done = true;
            alpha = 0.0f;
        }
    } else {
        return false;
    }
    CXRender2D::DrawRect(0.0f, 0.0f, 1280.0f, 720.0f, PVRTVec4(0.0f, 0.0f, 0.0f, alpha), nullptr);
    return done;
}

// Slots are constructed in the order listed, so one whose constructor needs another must come
// after it. The old registry is deleted first.
void CXViewEntry::BuildSystems(std::initializer_list<SystemsSlot> slots) {
    ReleaseSystems();
    auto* systems = new CXSystems();
    for (SystemsSlot slot : slots) systems->Create(slot);
}

void CXViewEntry::ReleaseSystems() {
    delete CXSystems::ms_pSingleton;
}

void CXViewEntry::OnLoadingBehindScreen() {
    if (CXSystemInitial* shared = doors::SystemInitial())
        shared->DrawLoading(m_iViewID);
    // The first call only draws the loading picture, so it can reach the screen before the loading
    // work holds up a frame.
    if (m_bShowLoading) {
        // The qualified name picks the base version, so a view's own OnLoading can call this
        // function without recursing.
        CXViewEntry::OnLoading();
        if (CXGameInBuy* buy = doors::HostBridge()) buy->OnVisibleAdView(0);
    }
    m_bShowLoading = 1;
}
