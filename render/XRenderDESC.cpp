/*
 * Grows the owned key array by exactly one per append, moving it to new memory, so a copy taken
 * earlier must not use its old pointer.
 */
#include "render/XRenderDESC.h"

#include <algorithm>

void XRenderDESC::AppendModule(PVRTVec2 key) {
    auto* grown = new PVRTVec2[m_nModules + 1];
    if (m_pModules) std::copy(m_pModules, m_pModules + m_nModules, grown);
    grown[m_nModules] = key;
    delete[] m_pModules;
    m_pModules = grown;
    ++m_nModules;
}

void XRenderDESC::Release() {
    delete[] m_pModules;
    m_pModules = nullptr;
    m_nModules = 0;
}
