#include "world/CXObj.h"

#include "registry/CXDoors.h"
#include "render/CXGeometry.h"
#include "render/CXSprite.h"
#include "world/CXObjManager.h"

CXObj::CXObj() {
    m_XRenderDESC.m_fAlpha = 255.0f;
}

CXObj::~CXObj() {
    delete[] m_pModule;
    delete[] m_pVector;
}

void CXObj::OnTransform() {
    m_vPos += m_vVelocity;
}

void CXObj::OnRender2D() {
    if (!IsDeleted()) DrawSprite();
}

void CXObj::OnAnimation() {
    if (!m_bAnimate || m_nFrameCount < 2) return;
    // Paced by the object's own tick, so the first change can come early.
    if (m_nFrameDelay != 0 && m_nCurTick % m_nFrameDelay != 0) {
        ++m_nFrameWait;
        return;
    }
    m_nFrameWait = 0;
    ++m_XRenderDESC.m_iFrame;
}

void CXObj::OnSendMessage(int msg, CXObj*) {
    if (msg != ID_MSG_DELETE || IsDeleted()) return;
    // Only marked here: the manager destroys it at the end of the frame.
    if (CXObjManager* objects = doors::ObjManager()) objects->OBM_SendDelObjMsg(this);
    m_iObjState = ID_OBJSTATE_DELETED;
}

void CXObj::CreateModule(int n) {
    if (n <= 0) return;
    delete[] m_pModule;
    m_pModule = new PVRTVec2[n]();
    m_nModule = n;
}

_tVXSPRITE* CXObj::Create2D(int slot) {
    CXSprite* sprites = doors::Sprite();
    m_pVXSprite = sprites ? sprites->GetAppendSDF(slot) : nullptr;
    return m_pVXSprite;
}

void CXObj::SetMotion(int motion) {
    if (!m_pVXSprite) return;
    if (motion != m_XRenderDESC.m_iSprite) m_XRenderDESC.m_iFrame = 0;
    m_XRenderDESC.m_iSprite = motion;
    if (!m_pVXSprite->m_pAni) return;
    // A motion the definition lacks has no frames to step through.
    if (motion < 0 || motion >= m_pVXSprite->m_nAni) {
        m_nFrameCount = 0;
        return;
    }
    const _tVXSPRITEANI& ani = m_pVXSprite->m_pAni[motion];
    m_nFrameCount = ani.m_nFrameCount;
    m_nFrameDelay = ani.m_iFrameDelay;
}

void CXObj::DrawSprite() {
    if (!m_pVXSprite) return;
    XRenderDESC desc = m_XRenderDESC;
    // Away from the resting depth the camera zooms: draw through the projection.
    if (CXGeometry::PROJ_AXIS_Z != CXGeometry::PROJ_AXIS_Z_REST) {
        desc.m_bProj = 1;
        desc.m_fProjZ = CXGeometry::PROJ_AXIS_Z_REST;
    }
    if (!m_pVXSprite->m_bLoaded) {
        // A plain texture: m_fTexRect holds the destination size and the source rectangle.
        desc.m_pBitmap = m_pVXSprite->m_pBitmap;
        CXRender2D::DrawSprite(m_vPos.x, m_vPos.y, m_fTexRect[0], m_fTexRect[1], m_fTexRect[2], m_fTexRect[3],
                               m_fTexRect[4], m_fTexRect[5], &desc, PVRTVec3());
        return;
    }
    const bool appends = m_bModule && m_pModule && m_nModule > 0;
    if (appends) {
        // The copy gets keys of its own: appending frees the array it grows
        // from, which the object's description would otherwise still hold.
        desc.m_pModules = nullptr;
        desc.m_nModules = 0;
        for (int i = 0; i < m_XRenderDESC.m_nModules; ++i) desc.AppendModule(m_XRenderDESC.m_pModules[i]);
        for (int i = 0; i < m_nModule; ++i) desc.AppendModule(m_pModule[i]);
    }
    CXRender2D::DrawSpriteSDF(m_pVXSprite, m_vPos, m_vRot, m_vScale, &desc);
    if (appends) desc.Release();
}
