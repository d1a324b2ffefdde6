#pragma once

#include "world/CXPlayer.h"

// The hero's companion (list 10). m_pXTarget is its hero, m_nGauge and
// m_nGaugeMax its charge.
class CXPet : public CXPlayer {
public:
    // Charge modes.
    static constexpr int ID_PETMODE_MELEE = 0;
    static constexpr int ID_PETMODE_SHOT = 1;
    static constexpr int ID_PETMODE_BEAM = 2;
    static constexpr int ID_PETMODE_PASSIVE = 3;

    CXPet() = default;

    void OnTransform() override;
    void OnRender2D() override;
    void OnAnimation() override;
    void OnSendMessage(int msg, CXObj* sender) override;
    void Initialize() override;
    void OnMove() override;
    void OnAttack() override;

    void OnPlayerWeapon();
    void OnRenderUI();

    int m_iPetMode = ID_PETMODE_MELEE;
};
