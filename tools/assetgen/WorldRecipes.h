#pragma once

#include <cairo.h>

#include <nlohmann/json.hpp>
#include <string>

// The battle world's drawing recipes: map tiles, scenery, creatures, props,
// items and effects. They extend the drawing language of Draw.h with ops of
// their own; every op reads its numbers and colours from its JSON object.
namespace assetgen {

void drawTerrain(cairo_t* cr, const nlohmann::json& op);   // "terrain": one map tile ("part", zone palette)
void drawScenery(cairo_t* cr, const nlohmann::json& op);   // "scenery": a background band layer
void drawCreature(cairo_t* cr, const nlohmann::json& op);  // "creature": an enemy or pet in a pose
void drawProp(cairo_t* cr, const nlohmann::json& op);      // "prop": boxes, platforms, doors, flags
void drawPickup(cairo_t* cr, const nlohmann::json& op);    // "pickup": coins, bars and power-up icons
void drawBurst(cairo_t* cr, const nlohmann::json& op);     // "burst": sparks, rings, smoke, flashes
void drawDevice(cairo_t* cr, const nlohmann::json& op);    // "device": machinery boxes (springs, belts, traps)

// Draws `op` when its name is one of the above; false otherwise.
bool drawWorldOp(cairo_t* cr, const std::string& name, const nlohmann::json& op);

}  // namespace assetgen
