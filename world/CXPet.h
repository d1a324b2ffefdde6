#pragma once

#include "world/CXPlayer.h"

struct XStateAttack;

// The hero's companion (list 10). m_pXTarget is its hero (not owned; the
// hero's removal removes the pet), m_nGauge and m_nGaugeMax its charge in
// frames. Its state record (row 3, id = object id - 113) gives the charge
// maximum (RegenTick), its power (first attack's fAP) and two places beside
// the hero (each attack's fMinDist, fMaxDist as x, y offsets). Enemies and
// their shots never hit a pet (m_bCollide 0) and messages other than the
// removal are ignored. Following, charging and drawing are in CXPet.cpp, the
// shots in CXPetWeapon.cpp.
class CXPet : public CXPlayer {
public:
    // Charge modes.
    static constexpr int ID_PETMODE_MELEE = 0;    // charges, then hits with its attack box
    static constexpr int ID_PETMODE_SHOT = 1;     // charges, then fires
    static constexpr int ID_PETMODE_BEAM = 2;     // charges while the hero holds no beam
    static constexpr int ID_PETMODE_PASSIVE = 3;  // never charges; its gift is applied elsewhere
    // Pet motions.
    static constexpr int ID_MOTION_IDLE = 0;
    static constexpr int ID_MOTION_MOVING = 1;
    static constexpr int ID_MOTION_CHARGED = 2;  // the charge is spent
    static constexpr int ID_MOTION_FIRING = 10;

    // Not a collector or a target from its very first frame, which comes
    // after the items' and enemies' updates of the frame it was made in.
    CXPet() { m_bCollide = 0; }

    // Initialize, OnMove, OnAttack.
    void OnTransform() override;
    void OnRender2D() override;
    void OnAnimation() override;
    // 3 removes the pet; every other message is ignored.
    void OnSendMessage(int msg, CXObj* sender) override;
    // First frame only: state record, level record, charge maximum, power.
    void Initialize() override;
    // Eases towards its place beside the hero, a tenth of the way a frame.
    void OnMove() override;
    // The shots, then the charge of its mode (and the melee hit of modes 0 and 1).
    void OnAttack() override;

    // The shots of the firing motion, on the first tick of their frames.
    void OnPlayerWeapon();
    // The charge bar under the pet.
    void OnRenderUI();

    // The charge maximum the counter runs to; a maximum below 1 counts as 1.
    int GetChargeMax() const;

    int m_iPetMode = ID_PETMODE_MELEE;

private:
    // Attack `k` of the record; the first stands in for a missing second,
    // null when the record has none.
    const XStateAttack* GetPetAttack(int k) const;
    // The hero the pet follows, when it is a character.
    CXPlayer* GetHero() const;
    // One step of the charge; true when it is full and the attack starts.
    bool OnCharge();
};
