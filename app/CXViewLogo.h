#pragma once

#include "app/CXViewEntry.h"

// The company logo over white for 3 s, or until a tap after the first 20
// frames.
class CXViewLogo : public CXViewEntry {
public:
    static constexpr unsigned kShowTicks = 90;
    static constexpr unsigned kTapAfterTicks = 20;

    void Initialize() override;
    void Release() override;
    bool OnLoadTexture() override;
    void OnTransform() override;
    void OnRender2D() override;
};
