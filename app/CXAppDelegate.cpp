#include "app/CXAppDelegate.h"

#include "app/CXMainScene.h"
#include "app/CXRenderEngine.h"
#include "platform/Log.h"
#include "render/CXRenderDevice.h"
#include "render/CXRenderPipeline.h"

bool CXAppDelegate::applicationDidFinishLaunching() {
    pf::Director& director = pf::Director::get();
    const float frameHeight = static_cast<float>(director.frameHeight());
    director.setDesignResolution(CXRenderDevice::m_vScreenSize.x, CXRenderDevice::m_vScreenSize.y);
    CXRenderDevice::m_fScale = frameHeight / CXRenderDevice::m_vScreenSize.y;
    director.setContentScaleFactor(CXRenderDevice::m_fScale);
    pf::log("CXRenderDevice::m_fScale = %.2f \n", CXRenderDevice::m_fScale);
    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);
    pf::Scene* scene = CXMainScene::scene();
    director.runWithScene(scene);
    scene->release();
    return true;
}

void CXAppDelegate::applicationDidEnterBackground() {
    pf::Director& director = pf::Director::get();
    director.audio().stopAllEffects();
    director.audio().pauseBackgroundMusic();
    director.stopAnimation();
    // The phone may take the GL context away while in the background: no
    // texture set aside for a view change may outlive this context.
    if (const auto& textures = director.services().textures) textures->dropKeptImages();
}

void CXAppDelegate::applicationWillEnterForeground() {
    pf::Director& director = pf::Director::get();
    director.startAnimation();
    director.audio().resumeAllEffects();
    director.audio().resumeBackgroundMusic();
}

void CXAppDelegate::applicationWillTerminate() {
    // Whatever the way out (exit confirmed, window closed, frame limit), the
    // view and both registries are freed while the engine still runs.
    CXMainScene::ExitProgram();
    CXRenderEngine::Release();
    // The renderer's GL objects belong to the context that is about to go.
    CXRenderPipeline::ReleaseGL();
}
