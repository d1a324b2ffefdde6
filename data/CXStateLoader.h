#pragma once

#include <memory>
#include <string>

// One attack of a state record.
struct XStateAttack {
    int wID = 0;
    float fAP = 0.0f;       // attack power: the damage of a hit or of a shot it makes
    float fPP = 0.0f;       // push power: knock-back given to the target (0: none)
    float fMinDist = 0.0f;  // distance window, world units, in which the attack may start
    float fMaxDist = 0.0f;  // (pets: their place beside the hero, x and y offsets)
    int iDelayInit = 0;     // frames: the period on the first frame the target is in range
    int iDelay = 0;         // frames between later tries
    int iRate = 0;          // percent chance that a try starts the attack
};

// The numbers of one kind of hero, enemy, breakable object or pet.
struct XStatePlayer {
    int iID = 0;
    float fHP = 0.0f;
    float fSpeed = 0.0f;       // world units per frame
    float fSpeedAfter = 0.0f;  // kept; nothing reads it
    float fDirecAfter = 0.0f;  // heroes: the gauge maximum (truncated)
    int RegenTick = 0;         // enemies, objects: spawner period in frames (0: once); pets: charge maximum
    int Attack = 0;            // attack records in pXAttack; 0 or less: none
    std::unique_ptr<XStateAttack[]> pXAttack;  // null when there are none

    // Attack k, or null when the record has no such attack.
    const XStateAttack* GetAttack(int k) const {
        return (k >= 0 && k < Attack && pXAttack) ? &pXAttack[k] : nullptr;
    }
};

// The five state tables, read from the packaged files in the constructor.
// Pointers handed out by GetXState stay valid until the row is loaded again
// or released.
class CXStateLoader {
public:
    static constexpr int ID_STATE_PLAYER = 0;  // "state_player": heroes, iID = hero index + 1
    static constexpr int ID_STATE_ENEMY = 1;   // "state_enemy": enemies, iID = spawner code
    static constexpr int ID_STATE_OBJECT = 2;  // "state_object": boxes, iID = spawner code - 500
    static constexpr int ID_STATE_PET = 3;     // "state_pet": pets, iID = object id - 113
    static constexpr int ID_STATE_STAGE = 4;   // "state_stage": loaded, never looked up by the game
    static constexpr int ID_STATE_MAX = 5;

    CXStateLoader();
    virtual ~CXStateLoader();

    // Reads the five packaged tables in row order.
    void Initialize();
    // Appends the records of the packaged table `name` to `row`.
    void Load(std::string name, int row);
    // Parses a table text and appends its records to `row`.
    void LoadData(std::string text, int row);
    // The first record of `row` with this iID, in file order; null if none.
    XStatePlayer* GetXState(int row, int id) const;
    void Release();

    int GetStateCount(int row) const;

    int m_iStateCount[ID_STATE_MAX] = {};
    std::unique_ptr<XStatePlayer[]> m_pXState[ID_STATE_MAX];
};
