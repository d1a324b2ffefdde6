#pragma once

#include <string>

#include "platform/PVRTVec.h"
#include "render/XRenderDESC.h"

class CXRenderShopUI;
struct _tVXSPRITE;

// One row of the shop's ranking list, owned by the shop UI's list.
class CXRenderRanking {
public:
    // Draws the row with its top-left corner at `at` (its laid-out place
    // moved by the list's scroll).
    void OnRender2D(CXRenderShopUI& shop, PVRTVec2 at);

    int m_iRank = 0;  // 1-based; 0 draws no place
    int m_bMe = 0;
    int m_iScore = 0;
    int m_iStage = 0;
    std::string m_strUserID;
    std::string m_strNickName;
    int m_iCharacter = 0;
    int m_iPet = 0;
    PVRTVec3 m_vPos;
    XRenderDESC m_XDesc;
    _tVXSPRITE* m_pSprite = nullptr;  // the shop's slot 0; not owned
};
