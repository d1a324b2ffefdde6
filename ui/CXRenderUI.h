#pragma once

#include "ui/CXRenderBaseUI.h"

// The battle HUD.
class CXRenderUI : public CXRenderBaseUI {
public:
    void OnTransform() override;
};
