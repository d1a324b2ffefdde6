#include "world/CXCreateObj.h"

CXObj* CXCreateObj::Set(int) {
    m_bAddList = 1;
    return nullptr;
}
CXObj* CXCreateObj::SetEx(int) { return nullptr; }
void CXCreateObj::AddList(CXObj*, int) {}
CXObj* CXCreateObj::SetGroup(int, int) { return nullptr; }
