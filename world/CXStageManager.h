#pragma once

#include "platform/PVRTVec.h"

// One checkpoint of a stage.
struct XCheckPoint {
    PVRTVec3 m_vPos;    // from the map's checkpoint tile
    int m_bReached = 0;  // the hero touched its trigger
};

// Stage flow: clear, restart, weather; the results of the run.
// Others write m_iGameOverType (the hero's death, the goal, the HUD),
// m_nRestart (the pit), the checkpoints, the restart point and the marker;
// this class turns them into the stage advance, the result report (once),
// the return from a pit and the end timer the HUD times its screens by.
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

    static constexpr int kRestartFrames = 50;  // frames a hero that fell into a pit waits
    static constexpr int kRainStage = 10;      // 0-based index of the rainy stage
    static constexpr int kLastStage = 25;      // 0-based; a clear never advances past it

    // Nothing to prepare before the stage is built.
    void SetParams() {}
    // Once per frame, first of the battle's steps.
    void OnTransform();
    // The end of the stage: the advance after a clear, the lapse of a
    // continue offer with none left, the result report on leaving for the
    // shop, the end timer.
    void CheckStageClear();
    // The return from a pit once m_nRestart has run its course.
    void CheckRestart();
    // One raindrop a frame around the camera's target while m_bWeather is set.
    void SetWeather();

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

private:
    // Where the hero comes back: the restart point, or the highest reached
    // checkpoint that has a position.
    PVRTVec3 RestartPoint() const;
    // Leaving for the shop: the pet's gold into the run and the three bookings.
    void SendResults();
};
