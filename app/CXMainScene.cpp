/*
 * Connects the engine's callbacks to the current view. init() registers the layer, starts the game
 * objects and subscribes to touches and keys; draw() then runs once per frame, handling exit
 * first, then a view change, then the view's loading or running step. Touches go into the
 * CXSystemDevice between frames, the view reads them during its step, and draw() empties the
 * device afterwards. The view itself belongs to CXRenderEngine.
 */
#include "app/CXMainScene.h"

#include "app/CXRenderEngine.h"
#include "app/CXSystemDevice.h"
#include "app/CXViewEntry.h"
#include "host/CXGameInBuy.h"
#include "platform/Director.h"
#include "registry/CXDoors.h"
#include "ui/CXRenderShopUI.h"
#include "ui/CXRenderTitleUI.h"

// The caller receives the scene's creation reference and must release it once the director runs
// the scene. If init() fails, the scene comes back without the layer.
pf::Scene* CXMainScene::scene() {
    auto* scene = new pf::Scene();
    auto* layer = new CXMainScene();
    if (layer->init())
        scene->addChild(layer);
    layer->release();
    return scene;
}

CXMainScene::~CXMainScene() {
    // Cleared only if it still points here, so a newer layer's registration survives.
    if (CXRenderEngine::m_pLayer == this) CXRenderEngine::m_pLayer = nullptr;
}

bool CXMainScene::init() {
    if (!pf::Layer::init()) return false;
    // Must precede Initialize(), which starts the logo view: CXViewEntry::Initialize looks for the
    // network layer among this layer's children.
    CXRenderEngine::m_pLayer = this;
    CXRenderEngine::Initialize();
    // The renderer binds its own position-texture-colour program per draw.
    if (CXGameInBuy* buy = doors::HostBridge()) buy->OnCreateAdView(this);
    pf::Director& director = pf::Director::get();
    director.addTouchListener(this, {[this](const auto& t) { onTouchesBegan(t); },
                                     [this](const auto& t) { onTouchesMoved(t); },
                                     [this](const auto& t) { onTouchesEnded(t); },
                                     [this](const auto& t) { onTouchesCancelled(t); }});
    director.addKeyListener(this, {[this](int key) { onKeyPressed(key); },
                                   [this](int key) { onKeyReleased(key); }});
    return true;
}

void CXMainScene::draw() {
    CXViewEntry* view = CXRenderEngine::m_pView;
    if (!view) return;
    // Purchases the host completed since the last frame.
    if (CXGameInBuy* buy = doors::HostBridge()) buy->DeliverPurchases();
    // Exit is tested before a view change, so no new view is built just to be deleted.
    if (view->m_bExit) {
        ExitProgram();
        return;
    }
    if (view->m_bChangeView) {
        CXRenderEngine::NewView(view->m_iViewID);
        // NewView deletes the old view, so the local pointer has to be read again. The new view is
        // in its loading state and takes its first loading step in this same frame.
        view = CXRenderEngine::m_pView;
    }
    if (view->m_iState == CXViewEntry::ID_STATE_LOADING)
        view->OnLoading();
    else if (view->m_iState == CXViewEntry::ID_STATE_RUNNING)
        view->OnRunning();
    // End of frame: this frame's touches are spent.
    if (CXSystemDevice* device = doors::SystemDevice())
        device->Release();
}

// Reached from draw() and again from applicationWillTerminate. The null m_pView left by the first
// call keeps the view from being freed twice.
void CXMainScene::ExitProgram() {
    pf::Audio& audio = pf::Director::get().audio();
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
    pf::Director::get().end();
    if (CXGameInBuy* buy = doors::HostBridge()) buy->OnVisibleAdView(0);
    if (CXViewEntry* view = CXRenderEngine::m_pView) {
        view->Release();
        delete view;
        CXRenderEngine::m_pView = nullptr;
    }
}

void CXMainScene::deliverTouches(int phase, const std::vector<pf::Touch>& touches) {
    const CXViewEntry* view = CXRenderEngine::m_pView;
    // Touches are dropped, not queued, while the view is leaving or has its buttons disabled.
    if (!view || view->m_bExit || !view->m_bEnableButtons || view->IsNextView()) return;
    CXSystemDevice* device = doors::SystemDevice();
    // A view whose registry has no device slot gets no touches.
    if (!device) return;
    for (const pf::Touch& t : touches)
        device->Set(phase, {t.location.x, t.location.y}, {t.previous.x, t.previous.y});
}

void CXMainScene::onTouchesBegan(const std::vector<pf::Touch>& touches) {
    deliverTouches(XTouchControl::ID_TOUCH_BEGAN, touches);
}

void CXMainScene::onTouchesMoved(const std::vector<pf::Touch>& touches) {
    deliverTouches(XTouchControl::ID_TOUCH_MOVED, touches);
}

void CXMainScene::onTouchesEnded(const std::vector<pf::Touch>& touches) {
    deliverTouches(XTouchControl::ID_TOUCH_ENDED, touches);
}

void CXMainScene::onTouchesCancelled(const std::vector<pf::Touch>& touches) {
    // A cancelled touch is an ended one for the game.
    deliverTouches(XTouchControl::ID_TOUCH_ENDED, touches);
}

// Acts on release and does not look at the key code. It only raises m_bBackKey for the view to
// handle, and only where no popup is open.
void CXMainScene::onKeyReleased(int) {
    CXViewEntry* view = CXRenderEngine::m_pView;
    if (!view || view->m_bExit) return;
    if (view->m_iViewID == CXViewEntry::ID_VIEW_SHOP) {
        const CXRenderShopUI* shop = doors::ShopUI();
        if (shop && shop->IsMainPageWithoutPopup()) view->m_bBackKey = 1;
    } else if (view->m_iViewID == CXViewEntry::ID_VIEW_TITLE) {
        const CXRenderTitleUI* title = doors::TitleUI();
        if (title && !title->IsPopupOpen()) view->m_bBackKey = 1;
    }
}
