/*
 * Declares the title screen as a set of CXViewEntry overrides; OnLoading and OnRunning stay
 * inherited.
 */
#pragma once

#include "app/CXViewEntry.h"

class CXViewTitle : public CXViewEntry {
public:
    void Initialize() override;
    void Release() override;
    void OnLoadParams() override;
    bool OnLoadTexture() override;
    void OnTransform() override;
    void OnRender2D() override;
};
