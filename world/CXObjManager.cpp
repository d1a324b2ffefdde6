#include "world/CXObjManager.h"

#include "world/CXObj.h"

CXObjManager::CXObjManager() { Initialize(); }
CXObjManager::~CXObjManager() { Release(); }
void CXObjManager::Initialize() {}
void CXObjManager::OnTransform() {}
void CXObjManager::AddObject(CXObj*) {}
void CXObjManager::OnRender2D() {}
void CXObjManager::OBM_SendDelObjMsg(CXObj* obj) { if (obj) m_vecXDelete.push_back(obj); }
void CXObjManager::OBM_MessageProc() {}
void CXObjManager::OnCheckRelease() {}
void CXObjManager::ResetObject() {}
int CXObjManager::IsClipping(CXObj*, CXObj*, PVRTVec2) { return 0; }
int CXObjManager::IsClipping(CXObj*, PVRTVec3, PVRTVec2) { return 0; }
void CXObjManager::Release() {
    for (auto& list : m_listXObj) {
        for (CXObj* obj : list) delete obj;
        list.clear();
    }
    m_vecXDelete.clear();
}
