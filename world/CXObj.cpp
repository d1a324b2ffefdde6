#include "world/CXObj.h"

CXObj::CXObj() {
    // alpha 255 once the render description carries it
}

CXObj::~CXObj() {
    delete[] m_pModule;
    delete[] m_pVector;
}

void CXObj::OnTransform() {
    m_vPos += m_vVelocity;
}

void CXObj::OnRender2D() {}
void CXObj::OnAnimation() {}
void CXObj::OnSendMessage(int, CXObj*) {}
void CXObj::CreateModule(int) {}
_tVXSPRITE* CXObj::Create2D(int) { return nullptr; }
void CXObj::SetMotion(int) {}
void CXObj::DrawSprite() {}
