#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// One sprite file of the art manifest (tools/assets/manifest/NAME.json), with
// every "use" reference expanded and identical pictures merged.
namespace assetgen {

using Json = nlohmann::json;

struct PictureDef {
    double w = 0, h = 0;  // picture units (= loaded pixels at scale 100)
    Json draw;            // the ops
};

struct ModuleDef {
    int picture = 0;           // index into SheetDef::pictures
    double x = 0, y = 0;       // where the picture's top-left lands, from the frame position
    int angle = 0, mirrorX = 0, mirrorY = 0, colorCode = 0, scale = 0;
};

struct FrameDef {
    std::vector<ModuleDef> modules;
    double offsetX = 0, offsetY = 0, shiftX = 0, shiftY = 0;
    double box[4] = {0, 0, 0, 0};  // attack box left, top, right, bottom
    int flip = 0, angle = 0, shear = 0, scale = 0;
};

struct AnimationDef {
    std::string name;
    int delay = 0;
    std::vector<FrameDef> frames;
};

struct SheetDef {
    std::string file;   // base name of the .png and .sdf
    int percent = 100;  // definition scale: the sheet is drawn at percent / 100
    int detail = 1;     // pictures are drawn this many times finer and shrunk by module scale
    std::vector<PictureDef> pictures;
    std::vector<AnimationDef> animations;
    std::string recipe;  // canonical text of the expanded entry, for the stamp
};

// Replaces every object's "use": "name" (or a list of names) by the defs
// entry merged under the object's own keys.
Json expandUse(const Json& node, const Json& defs, int depth = 0);

bool parseSheet(const Json& entry, SheetDef& out);
bool loadSheet(const std::string& path, SheetDef& out);

}  // namespace assetgen
