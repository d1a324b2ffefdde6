#pragma once

#include <string>

#include "platform/PVRTVec.h"
#include "world/CXObj.h"

// A purely visual object: sparks, explosions, debris, smoke, power-up auras,
// shadows, weather particles and floating score texts. It plays its
// animation, may move and follow another object, and removes itself when
// its animation or its life ends (optionally fading out). It never collides.
// Effects live in list 14, shadows in list 8.
class CXFx : public CXObj {
public:
    CXFx();
    ~CXFx() override;

    // Makes effect `id` (CXIDObject::ID_FX_*) through the factory, appended
    // to its list, at `pos`; null when the factory made no effect.
    static CXFx* Make(int id, PVRTVec3 pos);
    // A general effect (CXIDObject::ID_FX_GENERAL) drawn from sprite slot
    // `slot` in `motion`.
    static CXFx* MakeSprite(int slot, int motion, PVRTVec3 pos, PVRTVec3 scale, int blend);
    // Follows `target` (taking its x, y, z plus `offset`) and ends with it.
    // The end is noticed in the end-of-frame check, so a follower must live
    // in a checked list (8 and 14, or 2 for weather), and a target in a later
    // checked list must not remove itself in its own check (effects that do
    // are seen through: a follower of a follower ends with the first owner).
    void Follow(CXObj* target, PVRTVec3 offset);

    void OnTransform() override;
    void OnRender2D() override;
    void OnAnimation() override;
    // Ignored once deleted; otherwise only message 3 acts (the base removal).
    void OnSendMessage(int msg, CXObj* sender) override;
    // End of frame: a removed target removes the effect.
    void OnCheckRelease() override;
    // The end of the animation: removal, life and fade-out.
    virtual void OnDeactive();
    virtual void OnMove();

    // Per-kind reactions to the followed object (shadows, auras, growth).
    void CheckTarget();
    // Random sparkles around the effect while its age is below m_iSparkleTick.
    void OnCreateFx();
    // The text of the effect, with the effect's render description.
    void OnRenderFont();
    // v: text offset x, y; v.z: text size.
    void SetFont(int font, std::string text, PVRTVec3 v);
    // Fade out after the life instead of vanishing; step: the final blend mode.
    void SetDeleteAlpha(int step);

    int m_iLifeTick = 0;     // age after which an ended animation removes it; 0: at once
    int m_bHoldLast = 0;     // stay on the last frame at the end (else frame 0)
    int m_bEndRemove = 1;    // 0: loops until something sets it
    int m_iFadeStep = 0;     // blend mode reached at the end of the fade
    int m_bFadeOut = 0;
    float m_fSpin = 0.0f;    // degrees added to rotation z per frame
    int m_bVisible = 1;      // the sprite is drawn only when set; the text regardless
    PVRTVec3 m_vSaveScale;   // a shadow's normal scale
    float m_fFollowX = 1.0f;  // following: take the target's x, y, z plus m_vOffset
    float m_fFollowY = 1.0f;
    float m_fFollowZ = 1.0f;
    int m_bFollowFlip = 1;   // following x: take the target's facing
    int m_iSparkleTick = 0;  // emit one random sparkle a frame until this age
    int m_iStartDelay = 0;   // does not move before this age
    int m_iFont = 0;         // font id of the text (-1 system, 0-4 bitmap)
    std::string m_strText;   // empty: no text
    PVRTVec2 m_vTextOffset;
    float m_fTextSize = 40.0f;
    CXObj* m_pXTarget = nullptr;  // followed, not owned; its removal removes the effect
    CXObj* m_pXHide = nullptr;    // a hero hidden while the effect plays, not owned

private:
    void RemoveSelf();
    // Gives a hidden hero its visibility back.
    void ShowHidden();
    // The shadow's reaction to its character's motion.
    void CheckShadow();
    // A power-up aura blinks and loops while its status runs.
    void CheckAura();

    // Set by the drawing pass, cleared by the end-of-frame check: an effect
    // outside the drawing window never reaches the end of its animation.
    int m_bDrawn = 0;
};
