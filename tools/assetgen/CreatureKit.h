#pragma once

#include <cairo.h>

#include <string>

#include "tools/assetgen/PaintKit.h"

// The pieces the creature plans share: the look (style) and pose of the
// "creature" op, and the outlined, shaded parts every plan is built from.
// Units are picture units with the feet at (0, 0) and the creature facing +x;
// angles are degrees, 0 pointing down and positive values swinging forward.
namespace assetgen::creature {

struct Look {
    Rgba skin, belly, cloth, outline, sclera, iris, accent, metal, wood, glow;
    std::string ears, horns, tail, mouth, weapon, hat;
    std::string body;   // the variant of a plan (flyer: bat, bird, bug; spikeball: hedgehog, mine, shell, bomb ...)
    std::string carry;  // what a flyer holds under it (bomb)
    bool wings = false;
    double height = 60, width = 0, head = 1, girth = 1;  // width 0: the plan's own proportion of the height
    int spikes = 9;
};

struct Pose {
    double bob = 0, lean = 0, armF = 15, armB = -15, legF = 0, legB = 0, kneeF = 0, kneeB = 0, weapon = 150;
    double squash = 1, wing = 0, tailSwing = 0, roll = 0;
    std::string eyes = "open", mouth = "shut";
};

Look readLook(const Json& style);
Pose readPose(const Json& pose);

constexpr double kDegree = M_PI / 180.0;

// The unit vector of an angle in the limb convention (0 down, + forward).
void dir(double deg, double& dx, double& dy);
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double w, Rgba c, Rgba outline);
void shadedBlob(cairo_t* cr, Rgba c, Rgba outline, double lw, double lx, double ly, double r);
// Two eyes `spread` apart, the back one at cx; r is the head radius they are sized by.
void eyes(cairo_t* cr, const Look& l, const Pose& p, double cx, double cy, double r, double spread);
void mouth(cairo_t* cr, const Look& l, const Pose& p, double mx, double my, double r);
void ears(cairo_t* cr, const Look& l, double cx, double cy, double r, bool back);
void horns(cairo_t* cr, const Look& l, double cx, double cy, double r);
void hat(cairo_t* cr, const Look& l, double cx, double cy, double r);
// A round bomb with a fuse and, with `spark`, a burning tip.
void bomb(cairo_t* cr, double cx, double cy, double r, Rgba body, Rgba outline, Rgba glow, bool spark);
// A ring of `n` cone spikes around (cx, cy), from radius r out by `len`, turned by `rot` degrees.
void spikeRing(cairo_t* cr, double cx, double cy, double r, double len, int n, double rot, double a0, double a1,
               Rgba c, Rgba outline);

// The plans without two legs (BeastRecipes.cpp).
void flyer(cairo_t* cr, const Look& l, const Pose& p);      // a winged body, no legs
void spikeball(cairo_t* cr, const Look& l, const Pose& p);  // spiked bodies that hurt on contact
void blob(cairo_t* cr, const Look& l, const Pose& p);       // slimes, slugs and frogs
void spider(cairo_t* cr, const Look& l, const Pose& p);     // a climber hanging from its thread
void turret(cairo_t* cr, const Look& l, const Pose& p);     // rooted: a snapping plant or a stone totem

}  // namespace assetgen::creature
