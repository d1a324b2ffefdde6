#pragma once

#include "world/CXObj.h"

struct XStatePlayer;

// A spawner: an invisible object placed by the stage map that creates the
// hero, the enemies and the breakable objects of its cell from the state
// tables. The map puts the spawner code into m_iID, the facing into
// m_iFlip (1 = left) and an optional parameter into the motion index.
class CXObject : public CXObj {
public:
    // What a spawner creates.
    static constexpr int ID_REGEN_HERO = 0;
    static constexpr int ID_REGEN_ENEMY = 1;
    static constexpr int ID_REGEN_OBJECT = 2;

    // Spawner codes: below 500 enemies, 500 to 999 objects, 1000 on the hero.
    static constexpr int kCodeObject = 500;
    static constexpr int kCodeHero = 1000;

    CXObject() = default;

    void OnTransform() override;
    void OnRender2D() override;

    // Binds the spawner to the state record its code names; hero and object
    // spawners create at once.
    void SetObj(CXObj* mapObject);
    // One attempt to create.
    void OnCreateRegen();

    XStatePlayer* m_pXState = nullptr;  // not owned
    int m_iCreateID = 0;    // the record's iID
    int m_nRegenTick = 100;  // frames between creations; 0 = once
    int m_nRegenCount = 0;
    int m_iRegenKind = ID_REGEN_HERO;
    int m_bDraw = 1;
    int m_bOnce = 1;  // 1 until a once-only spawner has fired
    CXObj* m_pXTarget = nullptr;  // the camera target at the first update

private:
    // Permission and id offset by kind; false: no creation this attempt.
    bool MayCreate(int& offset, bool& continued);
    // The period rule; false: no creation this attempt.
    bool IsRegenDue();
    // Kind-specific set-up of the created object.
    void SetupHero(CXObj* obj, bool continued);
    void SetupEnemy(CXObj* obj);
    void SetupObject(CXObj* obj);
};
