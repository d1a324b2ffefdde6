#include "world/CXMapTile.h"

void CXMapTile::OnTransform() {
    Initialize();
    m_vPos += m_vVelocity;
    OnVector();
    // Collisions hide or re-blend a tile for one frame only.
    m_bVisible = 1;
    m_XRenderDESC.m_iBlend = 0;
}

void CXMapTile::OnRender2D() {
    if (m_bVisible && !m_bTileHidden) CXObj::OnRender2D();
}

void CXMapTile::OnVector() {
    GetVector();
}
