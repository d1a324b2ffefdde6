#pragma once

class CXViewEntry;

// Base of the screens' UI objects: the owning view and a frame counter.
class CXRenderBaseUI {
public:
    virtual ~CXRenderBaseUI() = default;
    virtual void OnTransform() {}
    virtual void OnRender2D() {}
    virtual void Initialize() {}
    virtual void Release() {}
    virtual void SetView(CXViewEntry* view) { m_pView = view; }

    CXViewEntry* m_pView = nullptr;
    unsigned int m_nFrame = 0;
};
