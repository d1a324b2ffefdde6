#pragma once

#include "platform/PVRTVec.h"
#include "world/CXObj.h"

// A pickup: coins, coin bag and gold bars, the five power-ups, and the
// invisible coin fountain of a dying boss. Items pop out on a curve, may be
// pulled to the hero by a magnet and are collected by touching a hero or
// pet (list 10). Items live in list 7.
class CXItem : public CXObj {
public:
    // Item ids beside CXIDObject's coin and fountain.
    static constexpr int ID_ITEM_COINBAG = 255;
    static constexpr int ID_ITEM_GOLDBAR_FIRST = 256;
    static constexpr int ID_ITEM_GOLDBAR_LAST = 262;
    static constexpr int ID_ITEM_CLOCK = 264;
    static constexpr int ID_ITEM_HEART = 265;
    static constexpr int ID_ITEM_POWER = 266;
    static constexpr int ID_ITEM_SHIELD = 267;
    static constexpr int ID_ITEM_MAGNET = 268;

    CXItem();
    ~CXItem() override;

    // Makes item `id` through the factory (appended to list 7) at `pos`;
    // null when the factory made no item.
    static CXItem* Make(int id, PVRTVec3 pos);
    // An enemy's drop: pops out, collectable after 10 frames, expires after 100.
    static CXItem* MakeDrop(int id, PVRTVec3 pos);
    // A boss's coin fountain over `size` (collision width and height) that
    // emits one coin a frame for `life` frames.
    static CXItem* MakeFountain(PVRTVec3 pos, PVRTVec3 size, int life);

    // OnCurve, OnMove, OnCollide, OnTrace.
    void OnTransform() override;
    void OnRender2D() override;
    // Frame stepping; at the end of a cycle an expired item removes itself.
    void OnAnimation() override;
    // Message 3: the pickup (OnDeactiveFx), Release, the base removal.
    void OnSendMessage(int msg, CXObj* sender) override;
    virtual void OnMove();
    virtual void OnCollide();
    virtual void Release();

    // The pop-out curve.
    void OnCurve();
    // The magnet pull towards the hero.
    void OnTrace();
    // The pickup by `collector`: sparkle, gold, statuses, sounds, banner.
    void OnDeactiveFx(CXObj* collector);

    int m_bTrace = 0;          // being pulled to the hero; stays set
    int m_iGlowBlend = 0;      // non-zero: drawn a second time with this blend mode
    float m_fCurveAngle = 0.0f;  // rising angle of the curve, degrees
    float m_fFallAngle = 0.0f;   // falling angle of the curve, degrees
    float m_fCurveSpeed = 0.0f;
    int m_bSpin = 0;           // spins about y while on the curve, stops after the fall
    int m_bVisible = 1;
    int m_bCollect = 1;
    int m_iFountainLife = 0;   // coin fountain: frames it emits before removing itself
    int m_iLife = 0;           // removed at the end of a cycle once older; 0: never
    int m_iCollectDelay = 0;   // collectable only from this age on

private:
    // The fountain's coin of this frame.
    void EmitCoin();
};
