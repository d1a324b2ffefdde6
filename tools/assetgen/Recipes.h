#pragma once

#include <cairo.h>

#include <nlohmann/json.hpp>

// Shape recipes of the drawing language: composite pictures with outlines and
// shading, parameterised by a few numbers and colours (see tools/assets/README.md).
namespace assetgen {

void drawPanel(cairo_t* cr, const nlohmann::json& op);    // rounded panel with rim and inset
void drawButton(cairo_t* cr, const nlohmann::json& op);   // raised button with a label
void drawCoin(cairo_t* cr, const nlohmann::json& op);
void drawGem(cairo_t* cr, const nlohmann::json& op);
void drawHeart(cairo_t* cr, const nlohmann::json& op);
void drawSpinner(cairo_t* cr, const nlohmann::json& op);  // ring of dots, one lit
void drawCloud(cairo_t* cr, const nlohmann::json& op);
void drawTree(cairo_t* cr, const nlohmann::json& op);
void drawShine(cairo_t* cr, const nlohmann::json& op);    // sunburst rays
void drawTitle(cairo_t* cr, const nlohmann::json& op);    // game-logo lettering along an arc
void drawHero(cairo_t* cr, const nlohmann::json& op);     // posable character (Character.cpp)

}  // namespace assetgen
