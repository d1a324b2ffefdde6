#include "world/CXObject.h"

void CXObject::OnTransform() {}
void CXObject::OnRender2D() {
    if (m_bDraw) CXObj::OnRender2D();
}
void CXObject::SetObj(CXObj*) {}
void CXObject::OnCreateRegen() {}
