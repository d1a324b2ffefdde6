#include "world/CXFx.h"

#include <utility>

CXFx::CXFx() { m_bCenterY = 1; }
CXFx::~CXFx() = default;

void CXFx::OnTransform() { OnMove(); }
void CXFx::OnRender2D() {}
void CXFx::OnAnimation() {}
void CXFx::OnSendMessage(int msg, CXObj* sender) {
    if (IsDeleted()) return;
    CXObj::OnSendMessage(msg, sender);
}
void CXFx::OnCheckRelease() {}
void CXFx::OnDeactive() {}
void CXFx::OnMove() {}
void CXFx::CheckTarget() {}
void CXFx::OnCreateFx() {}
void CXFx::OnRenderFont() {}

void CXFx::SetFont(int font, std::string text, PVRTVec3 v) {
    m_iFont = font;
    m_strText = std::move(text);
    m_vTextOffset = PVRTVec2(v.x, v.y);
    m_fTextSize = v.z;
}

void CXFx::SetDeleteAlpha(int step) {
    m_bFadeOut = 1;
    m_iFadeStep = step;
}
