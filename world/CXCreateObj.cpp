/*
 * Builds world objects from recipe rows in two tables. Set and SetEx each turn their table into an
 * id-indexed array of row pointers on first use, and Build then constructs the class and applies
 * the row's columns. Ownership is settled last: Append pushes the object onto the manager's list
 * for its type, while Adopt deletes an object that no list could take. m_bAddList is shared static
 * state that lasts for one Set call, so it must be cleared again before each unlisted creation.
 */
#include "world/CXCreateObj.h"

#include <algorithm>
#include <array>

#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "world/CXBackGnd.h"
#include "world/CXBox.h"
#include "world/CXCreateObjTable.h"
#include "world/CXFx.h"
#include "world/CXIDObject.h"
#include "world/CXItem.h"
#include "world/CXMapTile.h"
#include "world/CXObjManager.h"
#include "world/CXObject.h"
#include "world/CXPet.h"
#include "world/CXShoot.h"

namespace {

using RecipeIndex = std::array<const XRecipe*, CXIDObject::ID_OBJECT_MAX>;

// The index keeps pointers into the table, so the table must outlive it. A range fills several
// entries with one row: ids 179 to 184 all point to the same recipe.
RecipeIndex MakeIndex(std::span<const XRecipe> table) {
    RecipeIndex index{};
    for (const XRecipe& row : table)
        for (int id = row.iFirst; id <= row.iLast; ++id) index[static_cast<size_t>(id)] = &row;
    return index;
}

const XRecipe* Find(const RecipeIndex& index, int id) {
    return id >= 0 && id < CXIDObject::ID_OBJECT_MAX ? index[static_cast<size_t>(id)] : nullptr;
}

CXObj* Construct(XObjClass cls) {
    switch (cls) {
        case XObjClass::Player: return new CXPlayer();
        case XObjClass::Pet: return new CXPet();
        case XObjClass::Shoot: return new CXShoot();
        case XObjClass::Box: return new CXBox();
        case XObjClass::MapTile: return new CXMapTile();
        case XObjClass::Object: return new CXObject();
        case XObjClass::BackGnd: return new CXBackGnd();
        case XObjClass::Fx: return new CXFx();
        case XObjClass::Item: return new CXItem();
    }
    return nullptr;
}

// The recipe steps, in order.
CXObj* Build(const XRecipe* recipe, int id) {
    if (!recipe) return nullptr;
    CXObj* obj = Construct(recipe->eClass);
    // The sprite must be bound before the starting values run, because TexRect reads the bound
    // bitmap.
    if (recipe->iSlot != XRecipe::kNoSlot) obj->Create2D(recipe->SlotOf(id));
    obj->SetMotion(recipe->iMotion);
    obj->m_vScale = PVRTVec3(recipe->fScaleX, recipe->fScaleY, 0.0f);
    obj->m_vSize = PVRTVec3(recipe->fWidth, recipe->fHeight, 0.0f);
    // Values come after scale and size, since TileSize overwrites the m_vSize set just above.
    for (const XInitValue& value : recipe->aInit)
        if (value.eField != XInit::None) ApplyInit(obj, value, id);
    obj->m_iID = id;
    obj->m_iListType = recipe->iList;
    return obj;
}

// Hands obj to the object manager; false when there is none to take it.
bool Append(CXObj* obj, int listType) {
    CXObjManager* manager = doors::ObjManager();
    if (!manager || listType < 0 || listType >= CXObjManager::ID_LIST_MAX) {
        pf::log("Error CXCreateObj: no object list %d for id %d ", listType, obj->m_iID);
        return false;
    }
    manager->m_listXObj[listType].push_back(obj);
    return true;
}

// Appends a freshly made object, or frees it when nobody can own it.
CXObj* Adopt(CXObj* obj) {
    // A null object passes straight through; after a failed append the pointer is dead, so callers
    // must continue with the returned value.
    if (!obj || Append(obj, obj->m_iListType)) return obj;
    delete obj;
    return nullptr;
}

}  // namespace

CXObj* CXCreateObj::Set(int id) {
    static const RecipeIndex index = MakeIndex(GetRecipeTable());
    CXObj* obj = Build(Find(index, id), id);
    if (m_bAddList) {
        // The tables share no id, so at most one of the two makes an object.
        if (!obj) obj = SetEx(id);
        if (obj) obj->m_iID = id;
        obj = Adopt(obj);
    }
    m_bAddList = 1;
    return obj;
}

CXObj* CXCreateObj::SetEx(int id) {
    static const RecipeIndex index = MakeIndex(GetRecipeTableEx());
    return Build(Find(index, id), id);
}

void CXCreateObj::AddList(CXObj* obj, int id) {
    if (!obj) return;
    obj->m_iID = id;
    Append(obj, obj->m_iListType);
}

CXObj* CXCreateObj::SetGroup(int id, int listType) {
    m_bAddList = 0;
    CXObj* obj = Set(id);
    // Set skips the second table while the flag is 0, so an id such as 233 is found only here.
    if (!obj) obj = SetEx(id);
    if (obj) {
        obj->m_iID = id;
        // The caller's list replaces the recipe's before Adopt reads it.
        obj->m_iListType = listType;
        obj = Adopt(obj);
    }
    m_bAddList = 1;
    return obj;
}
