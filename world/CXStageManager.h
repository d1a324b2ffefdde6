#pragma once

#include "platform/PVRTVec.h"

// One checkpoint of a stage.
struct XCheckPoint {
    PVRTVec3 m_vPos;    // from the map's checkpoint tile
    int m_bReached = 0;  // the hero touched its trigger
};

// Stage flow: clear, restart, weather; the results of the run.
class CXStageManager {
public:
    static constexpr int ID_CHECKPOINT_MAX = 5;

    // Game-over types (m_iGameOverType).
    static constexpr int ID_GAMEOVER_NONE = 0;      // the stage is being played
    static constexpr int ID_GAMEOVER_LEAVE = 1;     // leave the run for the shop (the HUD)
    static constexpr int ID_GAMEOVER_CONTINUE = 2;  // the hero died with no extra life: continue offer
    static constexpr int ID_GAMEOVER_OVER = 3;      // no continue left
    static constexpr int ID_GAMEOVER_LIFE = 4;      // the hero died with an extra life: restart
    static constexpr int ID_GAMEOVER_CLEAR = 5;     // the goal was reached
    static constexpr int ID_GAMEOVER_CLEAR2 = 6;    // never set; treated like a clear
    static constexpr int kResultDelayStart = 40;    // frames before the HUD reacts to the end

    // Nothing to prepare before the stage is built.
    void SetParams() {}
    // Once per frame, first of the battle's steps.
    void OnTransform() { ++m_nStageTick; }

    PVRTVec3 m_vMarker;      // the map's kind-16 marker
    PVRTVec3 m_vRestartPos;  // where the hero was spawned
    XCheckPoint m_XCheckPoint[ID_CHECKPOINT_MAX];
    int m_nRestart = 0;      // 1 to 50 while a hero that fell into a pit waits to come back
    int m_bPlaying = 1;      // 0 once the stage has ended and while the hero waits to come back
    int m_bZoneEnd = 0;      // a boss zone finished the stage; nothing sets it
    int m_nResultFrame = 0;  // the end timer, frames
    int m_nResultDelay = kResultDelayStart;
    int m_bResultSent = 0;   // the stage advance and the results were sent
    int m_iGameOverType = ID_GAMEOVER_NONE;
    int m_nStageTick = 0;    // frames since the stage manager was made
    int m_bWeather = 0;      // rain is falling
};
