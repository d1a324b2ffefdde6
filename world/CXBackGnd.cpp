/*
 * Moves a background picture by its full velocity each call, unscaled by elapsed time.
 */
#include "world/CXBackGnd.h"

void CXBackGnd::OnTransform() {
    OnCheck();
    m_vPos += m_vVelocity;
}
