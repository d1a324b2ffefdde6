#pragma once

// Small helpers shared by the character's combat files (CXPlayerCombat*.cpp).

#include "app/CXMusic.h"
#include "platform/Random.h"
#include "registry/CXDoors.h"
#include "world/CXFx.h"
#include "world/CXObjManager.h"
#include "world/CXStageManager.h"

namespace combat {

constexpr int kBlendAdd = 3;  // additive blend of sparks and flashes

inline void PlayWave(int id) {
    if (CXMusic* music = doors::Music()) music->PlayWave(id);
}

// The stage is being played. Without a stage manager (a world built by
// hand) nothing stops play.
inline bool IsPlaying() {
    const CXStageManager* stage = doors::StageManager();
    return !stage || stage->m_bPlaying != 0;
}

inline bool IsCharacterList(int listType) {
    return listType == CXObjManager::ID_LIST_ENEMY || listType == CXObjManager::ID_LIST_HERO;
}

// r mod n for a fresh random number r; 0 when n is not positive (a zero
// collision size), still drawing r so the sequence stays the same.
inline int RandomBelow(int n) {
    const int r = pf::rand();
    return n > 0 ? r % n : 0;
}

// A general effect drawn from `slot` in `motion`, facing like `flip`.
inline CXFx* MakeFx(int slot, int motion, PVRTVec3 pos, PVRTVec3 scale, int blend, int flip) {
    CXFx* fx = CXFx::MakeSprite(slot, motion, pos, scale, blend);
    if (fx) fx->m_XRenderDESC.m_iFlip = flip;
    return fx;
}

}  // namespace combat
