#pragma once

#include "app/CXViewEntry.h"

class CXViewBattle : public CXViewEntry {
public:
    void Initialize() override;
    void Release() override;
    void OnLoading() override;
    void OnLoadParams() override;
    void OnTransform() override;
    void OnRender2D() override;
};
