#pragma once

#include "world/CXObj.h"

// A background picture layer that scrolls more slowly than the world (its
// m_vParallax); drawn by the base drawing.
class CXBackGnd : public CXObj {
public:
    CXBackGnd() = default;

    void OnTransform() override;
    void OnCheck() override {}
};
