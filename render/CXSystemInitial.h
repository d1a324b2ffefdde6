#pragma once

// Resources shared by every screen: fonts, loading images, the
// cross-promotion list and the reward rules.
class CXSystemInitial {
public:
    void DrawLoading(int viewId) {}
};
