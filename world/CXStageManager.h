#pragma once

#include "render/PVRTVec.h"

// One checkpoint of a stage.
struct XCheckPoint {
    PVRTVec3 m_vPos;    // from the map's checkpoint tile
    int m_bReached = 0;  // the hero touched its trigger
};

// Stage flow: clear, restart, weather.
class CXStageManager {
public:
    static constexpr int ID_CHECKPOINT_MAX = 5;

    PVRTVec3 m_vMarker;      // the map's kind-16 marker
    PVRTVec3 m_vRestartPos;  // where the hero was spawned
    XCheckPoint m_XCheckPoint[ID_CHECKPOINT_MAX];
};
