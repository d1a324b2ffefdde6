/*
 * Runs the first stage for 300 frames, notes the hero's state after each one and checks that it
 * has come to rest on the ground. The checks use the notes once the run is over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/CXMapLoader.h"
#include "ui_battle_fixtures.h"
#include "world/CXObjManager.h"
#include "world/CXPlayer.h"

namespace {

// Values are copied, so that the track doesn't depend on the hero outliving the battle.
struct XSeen {
    bool found = false;
    PVRTVec3 pos;
    int motion = -1;
    float fall = 0.0f, rise = 0.0f;
    int visible = 0;
};

XSeen Hero() {
    XSeen seen;
    CXObjManager* objects = battletest::Systems().m_pXObjManager;
    if (!objects) return seen;
    for (CXObj* obj : objects->m_listXObj[CXObjManager::ID_LIST_HERO]) {
        auto* hero = dynamic_cast<CXPlayer*>(obj);
        if (!hero || !hero->m_bPlayer) continue;
        seen = {true, hero->m_vPos, hero->m_XRenderDESC.m_iSprite, hero->m_fJumpDown, hero->m_fJumpUp, hero->m_bVisible};
    }
    return seen;
}

// The first stage as shipped: the hero drops from its spawner onto the
// ground and stays there, on a cell's top edge.
TEST(PlayerOnStage, TheHeroLandsOnTheFirstStagesGroundAndStaysThere) {
    std::vector<XSeen> track;
    float tile = 0.0f;
    battletest::RunBattle({0}, 300, [&](unsigned) {
        // Frames without the systems or the object manager are left out, so the track can be
        // shorter than the run.
        if (!CXSystems::ms_pSingleton || !battletest::Systems().m_pXObjManager) return;
        track.push_back(Hero());
        if (battletest::Systems().m_pXMapLoader) tile = battletest::Systems().m_pXMapLoader->m_fTileSize;
    });
    ASSERT_GT(track.size(), 200u);
    ASSERT_GT(tile, 0.0f);
    const XSeen& last = track.back();
    ASSERT_TRUE(last.found);
    // More than 200 entries were asserted above, so the subtraction cannot wrap below zero.
    for (size_t i = track.size() - 100; i < track.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(track[i].found);
        EXPECT_EQ(track[i].pos.y, last.pos.y);
        EXPECT_EQ(track[i].fall, 0.0f);
        EXPECT_EQ(track[i].rise, 0.0f);
        EXPECT_EQ(track[i].visible, 1);
    }
    // Feet on a cell's top edge.
    EXPECT_EQ(std::fmod(last.pos.y, tile), 0.0f) << last.pos.y;
    std::printf("settled hero at %.2f, %.2f (motion %d)\n", last.pos.x, last.pos.y, last.motion);
}

}  // namespace
