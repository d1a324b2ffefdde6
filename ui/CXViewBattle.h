#pragma once

#include <vector>

#include "app/CXViewEntry.h"

struct XSpriteFile;

// The view in which a stage is played (view id 1): builds the registry with
// everything a battle needs, loads the hero's, pet's, zone's and stage's
// sprites under the loading screen, builds the stage from its map, then runs
// the world and the HUD every frame, freezing the world while paused.
class CXViewBattle : public CXViewEntry {
public:
    static constexpr int ID_STAGES_PER_ZONE = 10;  // ten stages share a background set and a tile sheet
    static constexpr int ID_HERO_COUNT = 4;
    static constexpr int ID_PET_COUNT = 14;

    ~CXViewBattle() override = default;
    void Initialize() override;
    void Release() override;
    void OnLoading() override;
    void OnRunning() override;
    void OnTransform() override;
    void OnRender2D() override;
    bool OnLoadTexture() override;
    void OnLoadParams() override;
    bool OnLoadObjects() override;

    // The sprites the stage's map names (enemies, boxes, items and box
    // objects), added to the steps of the battle's sprite load.
    void OnLoadTexureMap(std::vector<XSpriteFile>& files);
};
