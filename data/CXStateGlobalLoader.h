#pragma once

// The global settings table.
class CXStateGlobalLoader {
public:
    // Fade length in frames when no settings table is loaded.
    static constexpr float kDefaultFadeTick = 15.0f;

    float GetFadeTick() const { return m_fFadeTick; }

    float m_fFadeTick = kDefaultFadeTick;
};
