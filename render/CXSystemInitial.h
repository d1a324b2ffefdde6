#pragma once

#include <string>

#include "render/CXTextAlignment.h"
#include "platform/PVRTVec.h"

class CXGameReward;
class CXRenderDownload;
class CXRenderFont;
class CXSpriteManager;
class CXSystemFont;
struct XRenderDESC;
struct _tVXSPRITE;

// Resources shared by every screen for the whole run (long-lived registry
// slot 1): the fonts, the loading images, the kept textures, the
// cross-promotion list and the reward rules.
class CXSystemInitial {
public:
    static constexpr int ID_FONT_SYSTEM = -1;
    static constexpr int ID_FONT_MAX = 5;
    static constexpr int ID_LOADING_MAX = 2;

    CXSystemInitial();
    ~CXSystemInitial();
    CXSystemInitial(const CXSystemInitial&) = delete;
    CXSystemInitial& operator=(const CXSystemInitial&) = delete;

    // font -1: the system font, size in points, colour the text colour.
    // font 0-4: a bitmap font, size in percent; a colour other than white
    // tints the string; desc, when given, supplies the mode.
    void DrawString(int font, const std::string& text, PVRTVec2 pos, float size, PVRTVec3 colour, TextHAlignment h,
                    TextVAlignment v, XRenderDESC* desc);
    // The loading screen of a view (the battle's adds its stage label).
    void DrawLoading(int viewID);

    CXSystemFont* m_pSystemFont = nullptr;
    CXRenderFont* m_pFont[ID_FONT_MAX] = {};
    _tVXSPRITE* m_pLoading[ID_LOADING_MAX] = {};
    CXSpriteManager* m_pSpriteManager = nullptr;
    CXRenderDownload* m_pRenderDownload = nullptr;
    CXGameReward* m_pGameReward = nullptr;
};
