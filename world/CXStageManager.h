#pragma once

#include "platform/PVRTVec.h"

// One checkpoint of a stage.
struct XCheckPoint {
    PVRTVec3 m_vPos;    // from the map's checkpoint tile
    int m_bReached = 0;  // the hero touched its trigger
};

// Stage flow: clear, restart, weather.
class CXStageManager {
public:
    static constexpr int ID_CHECKPOINT_MAX = 5;

    // Nothing to prepare before the stage is built.
    void SetParams() {}
    // Once per frame, first of the battle's steps. The stage flow (clear,
    // restart after a fall, weather) comes with the stage rules; until then
    // only the stage's age is counted.
    void OnTransform() { ++m_nStageTick; }

    PVRTVec3 m_vMarker;      // the map's kind-16 marker
    PVRTVec3 m_vRestartPos;  // where the hero was spawned
    XCheckPoint m_XCheckPoint[ID_CHECKPOINT_MAX];
    int m_nStageTick = 0;  // frames since the stage manager was made
};
