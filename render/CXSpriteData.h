#pragma once

#include "platform/Services.h"

// A loaded texture: a word the game does not use, then the engine texture.
struct _MyBitmap {
    int m_iReserved = 0;
    pf::Texture* m_pTexture = nullptr;

    int Width() const { return m_pTexture ? m_pTexture->width : 0; }
    int Height() const { return m_pTexture ? m_pTexture->height : 0; }
};

// One textured quad of a frame; lengths in texture pixels.
struct _tVXSPRITEMODULE {
    int m_iSrcLeft = 0, m_iSrcTop = 0, m_iSrcRight = 0, m_iSrcBottom = 0;
    int m_iOffsetX = 0, m_iOffsetY = 0;  // from the frame position
    int m_iAngle = 0;                    // degrees, never negative
    int m_iLean = 0;                     // horizontal shift of the top edge
    int m_iMirrorY = 0, m_iMirrorX = 0;
    int m_iColorCode = 0;  // 0, 1, 2000-2999 (fade step), 3000-3999 (additive alpha)
    int m_iScale = 0;      // size change in percent, 0 = none
};

// One frame: drawing values and the attack box the combat code reads.
struct _tVXSPRITEFRAME {
    int m_iOffsetX = 0, m_iOffsetY = 0;
    int m_iFlip = 0;
    int m_iAngle = 0;  // degrees
    int m_iShear = 0;  // lean factor of the module top edges
    int m_iModuleStart = 0, m_iModuleEnd = 0;
    int m_iBoxLeft = 0;
    int m_iShiftX = 0;  // applied after rotation
    int m_iBoxTop = 0;
    int m_iShiftY = 0;
    int m_iBoxRight = 0;
    int m_iScale = 0;  // size change in percent, 0 = none
    int m_iBoxBottom = 0;
    int m_iReserved = 0;
    int m_nModules = 0;
    _tVXSPRITEMODULE* m_pModules = nullptr;
};

struct _tVXSPRITEANI {
    int m_nFrameCount = 0;
    int m_iFrameDelay = 0;  // each frame shows for m_iFrameDelay + 1 game frames
    _tVXSPRITEFRAME* m_pFrame = nullptr;
};

// One loaded sprite definition.
struct _tVXSPRITE {
    static constexpr int kNaturalScale = 100;  // percent

    int m_iID = 0;  // the slot it was loaded under
    _tVXSPRITEANI* m_pAni = nullptr;
    int m_nAni = 0;
    _MyBitmap* m_pBitmap = nullptr;
    int m_iScale = kNaturalScale;  // from the file header
    int m_bLoaded = 0;             // the ".sdf" file was read
};
