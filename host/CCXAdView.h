#pragma once

#include "platform/Node.h"

// The banner's place in the scene: an empty layer; the host draws the
// banner itself over the game's surface.
class CCXAdView : public pf::Layer {
public:
    // The host shows or hides its banner; false when the host lacks the
    // method.
    bool SetShown(bool show);

protected:
    ~CCXAdView() override = default;
};
