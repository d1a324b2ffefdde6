#pragma once

class CXViewEntry;
class CXMainScene;

// The current view and the game's engine layer.
class CXRenderEngine {
public:
    static void Initialize();
    static void NewView(int id);
    static void Release();

    static CXViewEntry* m_pView;     // owned; null before start and after exit
    static CXMainScene* m_pLayer;    // not owned
};
