/*
 * Looks a drawing op's name up in a fixed table and runs its recipe, drawing nothing for an
 * unknown name.
 */
#include "tools/assetgen/WorldRecipes.h"

#include <map>

namespace assetgen {

bool drawWorldOp(cairo_t* cr, const std::string& name, const nlohmann::json& op) {
    using Fn = void (*)(cairo_t*, const nlohmann::json&);
    // Built once, on the first call; names must match exactly.
    static const std::map<std::string, Fn> table = {
        {"terrain", drawTerrain}, {"scenery", drawScenery}, {"creature", drawCreature},
        {"prop", drawProp},       {"pickup", drawPickup},   {"burst", drawBurst},
        {"device", drawDevice},
    };
    auto it = table.find(name);
    if (it == table.end()) return false;
    it->second(cr, op);
    return true;
}

}  // namespace assetgen
