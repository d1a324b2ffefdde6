#pragma once

#include "world/CXPlayer.h"

// One cell of the stage's ground, walls and markers; its position is its
// top-left corner. Tiles are updated only through the stage map's grids.
class CXMapTile : public CXPlayer {
public:
    CXMapTile() = default;

    void OnTransform() override;
    void OnRender2D() override;
    void Initialize() override {}
    void OnVector() override;

    int m_iTileKind = 0;    // what collisions read
    int m_bTileHidden = 0;  // markers and triggers: never drawn
    int m_bTileSecond = 0;  // icy
};
