#include "world/CXItem.h"

CXItem::CXItem() { m_bCenterY = 1; }
CXItem::~CXItem() = default;

void CXItem::OnTransform() {
    OnCurve();
    OnMove();
    OnCollide();
    OnTrace();
}
void CXItem::OnRender2D() {}
void CXItem::OnAnimation() {}
void CXItem::OnSendMessage(int, CXObj*) {}
void CXItem::OnMove() {}
void CXItem::OnCollide() {}
void CXItem::Release() {}
void CXItem::OnCurve() {}
void CXItem::OnTrace() {}
void CXItem::OnDeactiveFx(CXObj*) {}
