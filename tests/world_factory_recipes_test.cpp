// The object factory: every recipe's class, list, sprite slot, first motion,
// scale and size, typed here from the catalogue independently of the
// factory's own tables; the starting values; and the creation rules.

#include <gtest/gtest.h>

#include <map>
#include <typeinfo>
#include <vector>

#include "world/CXBackGnd.h"
#include "world/CXBox.h"
#include "world/CXCreateObj.h"
#include "world/CXFx.h"
#include "world/CXItem.h"
#include "world/CXMapTile.h"
#include "world/CXObject.h"
#include "world/CXPet.h"
#include "world/CXShoot.h"
#include "world_factory_fixtures.h"

namespace {

using factorytest::WorldFactoryTest;

// Checks the object factory by comparing what it makes with a hand-typed catalogue. Catalogue()
// builds a map from id to Expect, and one test walks a range of ids through CXCreateObj::Set,
// treating each id missing from the map as one that must yield null. A second table, kStartCases,
// pairs ids with small predicates for values the catalogue does not hold. The remaining tests
// cover attack boxes and the entry points Set, SetEx, SetGroup and AddList, which are tied
// together by the static flag m_bAddList: it has to be 1 again after each creation call, or the
// next Set would not append its object.
enum class Made { Player, Pet, Shoot, Box, Tile, Spawner, Back, Fx, Item };

// Compares the exact dynamic type through typeid, so an object of a class derived from the
// expected one is rejected, which a dynamic_cast would let through.
bool IsClass(const CXObj& obj, Made k) {
    switch (k) {
        case Made::Player: return typeid(obj) == typeid(CXPlayer);
        case Made::Pet: return typeid(obj) == typeid(CXPet);
        case Made::Shoot: return typeid(obj) == typeid(CXShoot);
        case Made::Box: return typeid(obj) == typeid(CXBox);
        case Made::Tile: return typeid(obj) == typeid(CXMapTile);
        case Made::Spawner: return typeid(obj) == typeid(CXObject);
        case Made::Back: return typeid(obj) == typeid(CXBackGnd);
        case Made::Fx: return typeid(obj) == typeid(CXFx);
        case Made::Item: return typeid(obj) == typeid(CXItem);
    }
    // Reached only for a value outside the enumerators. With no default label in the switch, a
    // compiler that checks switches can warn when a new enumerator has no case.
    return false;
}

// Negative so that it cannot be mistaken for a slot: 0 is a real one, used by background 233.
constexpr int kNone = -1;

// Filled by position in the tables below, so the order of the fields must not change without
// changing every row. The z parts of scale and size are not held here, because the recipe test
// expects 0 for them throughout.
struct Expect {
    Made k;
    // Index passed to List(), and also the value expected in m_iListType.
    int list;
    int slot;  // kNone: no sprite
    // Compared with m_XRenderDESC.m_iSprite, but only for objects that have a sprite; in a kNone
    // row the number is never looked at.
    int motion;
    float sx, sy, w, h;
};

// The catalogue, id by id.
std::map<int, Expect> Catalogue() {
    std::map<int, Expect> e;
    // emplace keeps the entry already there, so typing an id twice reports a failure and the first
    // row stays the one compared. Plain assignment would let the later row win silently.
    auto put = [&](int id, Expect x) { EXPECT_TRUE(e.emplace(id, x).second) << "typed twice: " << id; };

    put(1, {Made::Player, 10, 4, 0, 1.9f, 1.9f, 70, 130});
    put(2, {Made::Player, 10, 5, 0, 1.8f, 1.8f, 70, 130});
    put(3, {Made::Player, 10, 6, 0, 1.9f, 1.9f, 70, 130});
    put(4, {Made::Player, 10, 7, 0, 1.2f, 1.2f, 60, 140});
    // Shares slot 4 with id 1 but at scale 1.0, so the slot alone does not tell the two apart.
    put(271, {Made::Player, 10, 4, 0, 1.0f, 1.0f, 70, 130});

    // Enemies: slot id + 3, scale 2.2, 80 x 150 unless listed.
    struct EnemyRow { int id; float s, w, h; };
    // Holds the enemies that need their own scale or size. An id may stand here or in the loop
    // over plain ids below, not in both, or put reports it as typed twice.
    const EnemyRow enemyRows[] = {
        {5, 2.2f, 70, 130}, {6, 2.2f, 80, 170}, {7, 1.8f, 90, 95}, {8, 2.0f, 80, 150}, {9, 2.2f, 80, 150},
        {10, 2.2f, 80, 150}, {11, 2.2f, 270, 378}, {13, 1.9f, 150, 80}, {14, 2.5f, 80, 150},
        {15, 2.2f, 90, 120}, {16, 2.0f, 80, 150}, {17, 2.0f, 80, 150}, {18, 2.0f, 80, 150},
        {19, 1.7f, 80, 150}, {20, 1.9f, 80, 150}, {21, 1.0f, 150, 80}, {22, 1.0f, 80, 80},
        {23, 2.2f, 120, 150}, {24, 1.0f, 270, 378}, {25, 1.0f, 100, 100}, {26, 2.0f, 80, 150},
        {27, 2.0f, 100, 150}, {28, 1.0f, 80, 150}, {29, 2.0f, 100, 150}, {30, 1.0f, 80, 150},
        {31, 2.2f, 70, 130}, {32, 2.2f, 80, 170}, {33, 2.0f, 90, 100}, {34, 2.2f, 80, 150},
        {37, 1.5f, 80, 150}, {38, 2.2f, 120, 150}, {39, 2.2f, 70, 100}, {43, 1.9f, 80, 150},
        {44, 1.0f, 80, 150}, {53, 2.2f, 100, 80}, {54, 2.2f, 100, 80}, {56, 2.2f, 80, 150},
        {92, 2.2f, 80, 150}, {105, 2.2f, 70, 130},
    };
    // One scale serves both axes. Id 5 gives slot 8 and id 105 gives slot 108.
    for (const EnemyRow& r : enemyRows) put(r.id, {Made::Player, 9, r.id + 3, 0, r.s, r.s, r.w, r.h});
    // The ids that share scale 2.2 and 80 x 150, under the same slot rule: id 12 gives slot 15.
    // Ids 57 and 58 are left out on purpose, since another test expects them to make nothing.
    for (int id : {12, 35, 36, 40, 41, 42, 45, 46, 47, 48, 49, 50, 51, 52, 55, 59, 60, 87, 106})
        put(id, {Made::Player, 9, id + 3, 0, 2.2f, 2.2f, 80, 150});

    // Slots run one below the id, from 113 for pet 114 to 126 for pet 127; the upper bound is
    // inclusive.
    for (int id = 114; id <= 127; ++id) put(id, {Made::Pet, 10, id - 1, 0, 1.0f, 1.0f, 30, 45});

    // Shots: id, list, slot, motion, scale x, scale y, size.
    struct ShotRow { int id, list, slot, motion; float sx, sy, w, h; };
    // Scale has two columns because shot 175 is stretched, 2.0 by 2.5. The sizes hold only while
    // no attack box is set for the shot's slot and motion: with the box set in the attack box
    // test, shot 133 comes out 60 x 90 instead of 60 x 60.
    const ShotRow shots[] = {
        {128, 13, 187, 0, 1.0f, 1.0f, 50, 120}, {129, 13, 5, 12, 1.2f, 1.2f, 50, 50},
        {130, 13, 6, 12, 2.0f, 2.0f, 0, 0}, {131, 13, 7, 12, 2.0f, 2.0f, 0, 0},
        {133, 12, 9, 13, 1.5f, 1.5f, 60, 60}, {135, 12, 11, 13, 1.0f, 1.0f, 50, 50},
        {136, 12, 12, 13, 1.0f, 1.0f, 40, 32}, {137, 12, 13, 13, 1.5f, 1.5f, 50, 50},
        {138, 12, 13, 13, 1.5f, 1.5f, 50, 50}, {139, 12, 15, 13, 1.0f, 1.0f, 80, 40},
        {140, 12, 16, 13, 1.0f, 1.0f, 80, 40}, {141, 12, 17, 12, 1.0f, 1.0f, 50, 50},
        {142, 12, 15, 13, 1.2f, 1.2f, 50, 50}, {144, 12, 20, 12, 1.2f, 1.2f, 50, 50},
        {145, 12, 21, 12, 2.1f, 2.1f, 50, 50}, {146, 12, 22, 12, 2.1f, 2.1f, 50, 50},
        {147, 12, 23, 12, 2.1f, 2.1f, 50, 50}, {148, 12, 23, 13, 2.1f, 2.1f, 50, 50},
        {149, 12, 25, 12, 2.0f, 2.0f, 50, 50}, {150, 12, 26, 12, 2.2f, 2.2f, 50, 50},
        {151, 12, 28, 12, 2.2f, 2.2f, 50, 50}, {152, 12, 30, 12, 2.2f, 2.2f, 50, 50},
        {153, 12, 31, 12, 2.2f, 2.2f, 50, 50}, {154, 12, 36, 12, 2.2f, 2.2f, 50, 50},
        {168, 13, 114, 12, 1.2f, 1.2f, 50, 50}, {169, 13, 115, 13, 1.5f, 1.5f, 50, 50},
        {170, 13, 116, 12, 1.5f, 1.5f, 50, 50}, {171, 13, 117, 12, 4.0f, 4.0f, 400, 300},
        {172, 13, 118, 12, 1.2f, 1.2f, 50, 50}, {173, 13, 119, 12, 2.6f, 2.6f, 180, 180},
        {174, 13, 120, 12, 2.6f, 2.6f, 180, 180}, {175, 13, 120, 13, 2.0f, 2.5f, 180, 180},
        {176, 13, kNone, 0, 1.0f, 1.0f, 100, 100}, {177, 12, kNone, 0, 1.0f, 1.0f, 100, 100},
        {186, 12, kNone, 0, 1.0f, 1.0f, 100, 100}, {201, 12, 141, 0, 1.0f, 1.0f, 0, 0},
        {208, 12, 148, 0, 1.9f, 1.9f, 54, 54}, {210, 12, 150, 0, 1.0f, 1.0f, 0, 0},
        {211, 12, 151, 0, 1.0f, 1.0f, 0, 0}, {237, 12, 13, 14, 1.2f, 1.2f, 400, 50},
    };
    for (const ShotRow& r : shots) put(r.id, {Made::Shoot, r.list, r.slot, r.motion, r.sx, r.sy, r.w, r.h});
    // Indexed by id - 155. The slots jump, from 38 to 50, 52 to 54 and 59 to 90, so no formula
    // from the id would do; id 159 is index 4 and gives slot 52.
    const int slots155[] = {37, 38, 50, 51, 52, 54, 55, 56, 57, 58, 59, 90};
    // The bound 12 must match the length of slots155. It covers ids 155 to 166 and stops before
    // 167, which has no recipe.
    for (int i = 0; i < 12; ++i) put(155 + i, {Made::Shoot, 12, slots155[i], 12, 2.2f, 2.2f, 50, 50});
    // Indexed by id - 178. Slot 139 is skipped, so id 178 gives 138 but id 179 gives 140.
    const int slots178[] = {138, 140, 141, 142, 143, 144, 145};
    // Ends at id 184, since 185 has no recipe. These shots start at motion 3, unlike the 12 or 13
    // of most others.
    for (int i = 0; i < 7; ++i) put(178 + i, {Made::Shoot, 12, slots178[i], 3, 2.0f, 2.0f, 50, 50});

    // Boxes: id, list, slot, motion, scale, size.
    struct BoxRow { int id, list, slot, motion; float s, w, h; };
    // Slots are id - 60, as in 187 to 127, except where rows share one: 194 uses 133 like 193, 224
    // and 225 use 163 like 223, and 229 and 230 use 168 like 228. Within the last two groups only
    // the motion, 0 to 2, tells the rows apart. Three lists are in use here, 6, 2 and 5, so the
    // list cannot be inferred from the class.
    const BoxRow boxes[] = {
        {187, 6, 127, 0, 1.0f, 162, 480}, {188, 6, 128, 0, 1.0f, 486, 108}, {189, 6, 129, 0, 1.0f, 160, 648},
        {190, 6, 130, 0, 1.0f, 486, 162}, {191, 6, 131, 0, 1.0f, 216, 54}, {192, 6, 132, 0, 1.0f, 216, 27},
        {193, 6, 133, 0, 1.0f, 192, 224}, {194, 6, 133, 0, 1.0f, 192, 224}, {195, 6, 135, 0, 1.0f, 128, 108},
        {196, 6, 136, 0, 0.8f, 108, 145}, {197, 6, 137, 0, 0.9f, 192, 224}, {198, 6, 138, 0, 1.0f, 70, 220},
        {199, 6, 139, 0, 1.0f, 216, 27}, {200, 6, 140, 0, 1.0f, 10, 810}, {202, 6, 142, 0, 2.5f, 256, 176},
        {203, 6, 143, 0, 2.5f, 256, 176}, {204, 6, 144, 0, 2.5f, 256, 176}, {205, 6, 145, 0, 2.5f, 256, 176},
        {206, 6, 146, 0, 1.0f, 64, 96}, {207, 6, 147, 0, 1.0f, 160, 48}, {209, 6, 149, 0, 1.0f, 432, 162},
        {270, 6, kNone, 0, 1.0f, 270, 270},
        {212, 2, 152, 0, 1.0f, 80, 80}, {213, 2, 153, 0, 1.0f, 80, 80}, {216, 2, 156, 0, 1.0f, 80, 80},
        {223, 2, 163, 0, 1.0f, 80, 80}, {224, 2, 163, 1, 1.0f, 80, 80}, {225, 2, 163, 2, 1.0f, 80, 80},
        {226, 2, 166, 0, 1.0f, 80, 80}, {227, 2, 167, 0, 1.0f, 80, 80},
        {214, 5, 154, 0, 1.2f, 80, 80}, {215, 5, 155, 0, 1.0f, 80, 80}, {217, 5, 157, 0, 1.0f, 80, 80},
        {218, 5, 158, 0, 0.5f, 80, 80}, {219, 5, 159, 0, 1.0f, 80, 80}, {220, 5, 160, 0, 1.0f, 80, 80},
        {221, 5, 161, 0, 1.0f, 80, 80}, {222, 5, 162, 0, 1.0f, 80, 80}, {228, 5, 168, 0, 1.2f, 80, 80},
        {229, 5, 168, 1, 1.2f, 80, 80}, {230, 5, 168, 2, 1.2f, 80, 80},
    };
    for (const BoxRow& r : boxes) put(r.id, {Made::Box, r.list, r.slot, r.motion, r.s, r.s, r.w, r.h});

    put(231, {Made::Tile, 3, 175, 0, 1.0f, 1.0f, 54, 54});
    put(232, {Made::Spawner, 1, kNone, 0, 1.0f, 1.0f, 0, 0});
    // Ids 233 to 236 take slots 0 to 3, the lowest slots in the catalogue.
    for (int i = 0; i < 4; ++i) put(233 + i, {Made::Back, 0, i, 0, 1.0f, 1.0f, 0, 0});

    // Effects: id, slot, motion, scale; 80 x 80 unless listed.
    struct FxRow { int id, slot, motion; float s, w, h; };
    // Effects 250 and 251 reuse slots 127 and 128 of boxes 187 and 188, at motion 1 where the
    // boxes use 0. Rows 249 and 253 have no sprite, so their motion column is not compared.
    const FxRow fxs[] = {
        {238, 178, 0, 1.5f, 80, 80}, {239, 179, 0, 1.0f, 80, 80}, {240, 180, 0, 1.0f, 80, 80},
        {242, 182, 0, 1.0f, 80, 80}, {243, 186, 0, 1.3f, 80, 80}, {244, 187, 1, 1.0f, 80, 80},
        {245, 188, 0, 1.0f, 80, 80}, {246, 189, 0, 1.5f, 80, 80}, {247, 190, 0, 1.2f, 80, 80},
        {248, 191, 0, 0.2f, 80, 80}, {249, kNone, 0, 1.0f, 80, 150}, {250, 127, 1, 1.0f, 80, 80},
        {251, 128, 1, 1.0f, 80, 80}, {252, 193, 0, 1.2f, 80, 80}, {253, kNone, 0, 1.2f, 80, 80},
    };
    for (const FxRow& r : fxs) put(r.id, {Made::Fx, 14, r.slot, r.motion, r.s, r.s, r.w, r.h});
    // Kept out of the table because it belongs in list 8, while the rows above all go to list 14.
    put(241, {Made::Fx, 8, 181, 0, 1.0f, 1.0f, 80, 80});

    put(254, {Made::Item, 7, 198, 0, 0.8f, 0.8f, 75, 75});
    // Same values as 254. Id 255 falls between them but differs in slot, scale and size, so it
    // gets its own entry.
    for (int id = 256; id <= 262; ++id) put(id, {Made::Item, 7, 198, 0, 0.8f, 0.8f, 75, 75});
    put(255, {Made::Item, 7, 199, 0, 0.65f, 0.65f, 150, 150});
    put(263, {Made::Item, 7, 199, 0, 2.0f, 2.0f, 60, 60});
    // Slots follow the id, from 200 for 264 to 204 for 268.
    for (int id = 264; id <= 268; ++id) put(id, {Made::Item, 7, 200 + (id - 264), 0, 1.0f, 1.0f, 96, 96});
    put(269, {Made::Item, 7, 198, 0, 1.0f, 1.0f, 30, 30});
    return e;
}

// Walks known ids and gaps in one pass. The objects pile up in the lists as the loop runs, which
// is why each step compares against the count taken just before it and looks at the back of the
// list.
TEST_F(WorldFactoryTest, EveryRecipeMakesItsClassInItsListWithSlotMotionScaleAndSize) {
    const std::map<int, Expect> catalogue = Catalogue();
    // Guards the typed data itself, since a forgotten row would turn a real recipe into an
    // expected null. The total is 5 heroes and anchor, 58 enemies, 14 pets, 59 shots, 41 boxes, 1
    // tile, 1 spawner, 4 backgrounds, 16 effects and 16 items. Change it together with the
    // catalogue.
    ASSERT_EQ(catalogue.size(), 215u);

    // The largest catalogued id is 271, so 272 to 299 also check that nothing is made past the
    // end.
    for (int id = 0; id < 300; ++id) {
        SCOPED_TRACE("object id " + std::to_string(id));
        const size_t before = ObjectCount();
        CXObj* obj = CXCreateObj::Set(id);
        const auto it = catalogue.find(id);
        if (it == catalogue.end()) {
            EXPECT_EQ(obj, nullptr);
            // A null return is not enough: an object could have been appended and then not
            // returned.
            EXPECT_EQ(ObjectCount(), before);
            continue;
        }
        // Stops the whole test, because the checks below dereference the pointer.
        ASSERT_NE(obj, nullptr);
        const Expect& x = it->second;
        EXPECT_TRUE(IsClass(*obj, x.k)) << typeid(*obj).name();
        EXPECT_EQ(obj->m_iID, id);
        EXPECT_EQ(obj->m_iListType, x.list);
        // Needed before back(), which is undefined on an empty list.
        ASSERT_FALSE(List(x.list).empty());
        EXPECT_EQ(List(x.list).back(), obj);
        // Together with the check on back() and the count below, this shows the object was
        // appended once, to its own list and to no other.
        EXPECT_EQ(Appearances(obj), 1);
        EXPECT_EQ(ObjectCount(), before + 1);
        if (x.slot == kNone) {
            EXPECT_EQ(obj->m_pVXSprite, nullptr);
        } else {
            EXPECT_EQ(obj->m_pVXSprite, Slot(x.slot));
            EXPECT_EQ(obj->m_XRenderDESC.m_iSprite, x.motion);
        }
        // Tolerates a few rounding steps, since scales such as 1.9 have no exact float value.
        EXPECT_FLOAT_EQ(obj->m_vScale.x, x.sx);
        EXPECT_FLOAT_EQ(obj->m_vScale.y, x.sy);
        EXPECT_FLOAT_EQ(obj->m_vScale.z, 0.0f);
        EXPECT_FLOAT_EQ(obj->m_vSize.x, x.w);
        EXPECT_FLOAT_EQ(obj->m_vSize.y, x.h);
        EXPECT_FLOAT_EQ(obj->m_vSize.z, 0.0f);
    }
    // No starting value was refused as foreign to its class.
    EXPECT_TRUE(LogLines("Error CXCreateObj").empty());
}

// Casting to a reference throws std::bad_cast if the factory made another class, so a predicate
// never reads members that are not there. GoogleTest by default reports the exception as a failure
// and ends that test, so later cases do not run.
template <typename T>
T& As(CXObj& obj) {
    return dynamic_cast<T&>(obj);
}

// One starting-value check: the recipe to make, the text shown on failure and the predicate to
// run.
struct StartCase {
    int id;
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything. It yields a
    // single bool, so a failure names the case through `what` but not which of several values was
    // wrong.
    bool (*holds)(CXObj&);
};

// The starting values the recipes set beyond the class defaults.
const StartCase kStartCases[] = {
    {1, "hero 1: player, 3 module points", [](CXObj& o) { return As<CXPlayer>(o).m_bPlayer == 1 && o.m_nModule == 3 && o.m_pModule; }},
    {2, "hero 2: 1 module point", [](CXObj& o) { return As<CXPlayer>(o).m_bPlayer == 1 && o.m_nModule == 1; }},
    {4, "hero 4: no module points", [](CXObj& o) { return As<CXPlayer>(o).m_bPlayer == 1 && o.m_nModule == 0 && !o.m_pModule; }},
    {271, "anchor: not player, no collision, invisible",
     [](CXObj& o) { auto& p = As<CXPlayer>(o); return !p.m_bPlayer && !p.m_bCollide && !p.m_bVisible; }},
    {5, "plain enemy keeps the defaults",
     [](CXObj& o) {
         auto& p = As<CXPlayer>(o);
         // These are the values that later cases see changed: air attack by enemy 10, m_iTypeAI by
         // 22 and 29, the enemy record by 56 and map collision by 27.
         return !p.m_bPlayer && p.m_bAirAttack == 1 && p.m_iTypeAI == 0 && !p.m_pXEnemy && p.m_bCollideMap == 1;
     }},
    {7, "enemy 7: body box", [](CXObj& o) { return As<CXPlayer>(o).m_bBodyBox == 1; }},
    {10, "enemy 10: no air attack", [](CXObj& o) { return As<CXPlayer>(o).m_bAirAttack == 0; }},
    {11, "boss 11: body box 270 x 2500, super armour",
     [](CXObj& o) {
         auto& p = As<CXPlayer>(o);
         // The body size is separate from m_vSize, which the catalogue expects to be 270 x 378 for
         // this id.
         return p.m_bBodyBox == 1 && p.m_vBodySize.x == 270 && p.m_vBodySize.y == 2500 && p.m_bSuperArmor == 1;
     }},
    {14, "enemy 14: move type 1", [](CXObj& o) { return As<CXPlayer>(o).m_iMoveType == 1; }},
    {22, "enemy 22: spiked, move type 2, guard 1",
     [](CXObj& o) { auto& p = As<CXPlayer>(o); return p.m_iTypeAI == 3 && p.m_iMoveType == 2 && p.m_iGuard == 1; }},
    {25, "enemy 25: spiked, move type 3, guard 2",
     [](CXObj& o) { auto& p = As<CXPlayer>(o); return p.m_iTypeAI == 3 && p.m_iMoveType == 3 && p.m_iGuard == 2; }},
    {27, "enemy 27: no map collision, move type 5",
     [](CXObj& o) { auto& p = As<CXPlayer>(o); return p.m_bCollideMap == 0 && p.m_iMoveType == 5; }},
    {29, "enemy 29: stompable, push 10", [](CXObj& o) { auto& p = As<CXPlayer>(o); return p.m_iTypeAI == 5 && p.m_fAttackPush == 10; }},
    {39, "enemy 39: entrance effect type", [](CXObj& o) { return As<CXPlayer>(o).m_iTypeAI == 2; }},
    {43, "enemy 43: jumper", [](CXObj& o) { return As<CXPlayer>(o).m_iTypeAI == 6; }},
    {54, "enemy 54: hovers 64", [](CXObj& o) { return As<CXPlayer>(o).m_fHover == 64; }},
    {56, "enemy 56: enemy record, both flags",
     [](CXObj& o) { auto& p = As<CXPlayer>(o); return p.m_pXEnemy && p.m_pXEnemy->m_bLongHurt && p.m_pXEnemy->m_bStand; }},
    {92, "enemy 92: as 56",
     [](CXObj& o) { auto& p = As<CXPlayer>(o); return p.m_pXEnemy && p.m_pXEnemy->m_bLongHurt && p.m_pXEnemy->m_bStand; }},
    {116, "pet 116: melee mode", [](CXObj& o) { return As<CXPet>(o).m_iPetMode == 0; }},
    {117, "pet 117: shot mode", [](CXObj& o) { return As<CXPet>(o).m_iPetMode == 1; }},
    {121, "pet 121: beam mode", [](CXObj& o) { return As<CXPet>(o).m_iPetMode == 2; }},
    {123, "pet 123: passive", [](CXObj& o) { return As<CXPet>(o).m_iPetMode == 3; }},
    {128, "hero shot: additive, hits shots, life 5",
     [](CXObj& o) { auto& s = As<CXShoot>(o); return o.m_XRenderDESC.m_iBlend == 3 && s.m_bHitShots && s.m_iLife == 5; }},
    {131, "shot 131: passes through", [](CXObj& o) { auto& s = As<CXShoot>(o); return s.m_iShootKind == 1 && s.m_iLife == 5; }},
    {133, "shot 133: spins 40", [](CXObj& o) { return As<CXShoot>(o).m_fSpin == 40 && o.m_XRenderDESC.m_iBlend == 0; }},
    {136, "shot 136: all shot defaults",
     [](CXObj& o) { auto& s = As<CXShoot>(o); return s.m_iLife == 50 && s.m_fSpin == 0 && s.m_iShootKind == 0 && !s.m_bRotate; }},
    {137, "bomb 137: life 0", [](CXObj& o) { return As<CXShoot>(o).m_iLife == 0; }},
    {139, "shot 139: rotated rectangle, rotates", [](CXObj& o) { auto& s = As<CXShoot>(o); return s.m_bOBB && s.m_bRotate; }},
    {140, "missile 140: homing for 180 frames at 0.1",
     [](CXObj& o) {
         auto& s = As<CXShoot>(o);
         // The suffix in 0.1f matters: the double 0.1 differs from the nearest float, so comparing
         // a float with it would fail.
         return s.m_bOBB && s.m_bRotate && s.m_bMissile && s.m_iHomingTick == 180 && s.m_fHomingRate == 0.1f;
     }},
    {142, "shot 142: not animated, rotates", [](CXObj& o) { return o.m_bAnimate == 0 && As<CXShoot>(o).m_bRotate; }},
    {160, "shot 160: spins", [](CXObj& o) { return As<CXShoot>(o).m_fSpin == 40; }},
    {162, "shot 162: no spin", [](CXObj& o) { return As<CXShoot>(o).m_fSpin == 0; }},
    {170, "pet shot 170: leaves a blast", [](CXObj& o) { auto& s = As<CXShoot>(o); return s.m_iShootKind == 2 && s.m_iLife == 20; }},
    {173, "beam 173: stays, bottom-anchored",
     [](CXObj& o) { auto& s = As<CXShoot>(o); return s.m_bEndRemove == 0 && s.m_iLife == 0 && o.m_bCenterY == 0; }},
    {181, "shot 181: removable kind 3", [](CXObj& o) { return As<CXShoot>(o).m_iShootKind == 3; }},
    {201, "laser emitter: unclipped, looping, power 1",
     [](CXObj& o) {
         auto& s = As<CXShoot>(o);
         return o.m_bClipping == 0 && s.m_bLoopAnim && s.m_iShootKind == 1 && s.m_fAttackPower == 1;
     }},
    {208, "shot 208: tile collision, life 100",
     [](CXObj& o) {
         auto& s = As<CXShoot>(o);
         return s.m_bTileCollide && s.m_iLife == 100 && s.m_bEndRemove == 0 && s.m_fAttackPower == 1 && s.m_bHitShots;
     }},
    {210, "laser 210: screen lock, no box hits",
     [](CXObj& o) { auto& s = As<CXShoot>(o); return s.m_bScreenLock && s.m_bLoopAnim && !s.m_bHit && o.m_bClipping == 0; }},
    {187, "bounce pad: offset, no hits, solid kind",
     [](CXObj& o) { auto& b = As<CXBox>(o); return o.m_vOffset.y == -32 && !b.m_bHit && b.m_iBoxKind == 1; }},
    {188, "conveyor: carries left",
     [](CXObj& o) {
         auto& b = As<CXBox>(o);
         return b.m_fConveyor == -1 && o.m_vOffset.x == 216 && o.m_vOffset.y == 81 && o.m_bCenterY == 1;
     }},
    {189, "spring: depth -1000", [](CXObj& o) { return o.m_vPos.z == -1000 && o.m_vPos.x == 0 && o.m_vPos.y == 0; }},
    {191, "moving platform: one-way, unclipped",
     [](CXObj& o) { auto& b = As<CXBox>(o); return b.m_iBoxMode == 2 && o.m_bClipping == 0 && o.m_vPos.z == -1100; }},
    {192, "spike trap: plain animation, power 2",
     [](CXObj& o) { auto& b = As<CXBox>(o); return b.m_bPlainAnim && b.m_fAttackPower == 2 && !b.m_bHit; }},
    {194, "shuttle 194: moves up", [](CXObj& o) { return o.m_vVelocity.y == -5 && o.m_vOffset.x == 16; }},
    {198, "crate: breakable", [](CXObj& o) { auto& b = As<CXBox>(o); return b.m_bBreakable && b.m_iBoxKind == 1; }},
    {200, "exit door: no collision kind", [](CXObj& o) { return As<CXBox>(o).m_iBoxKind == 0 && o.m_vPos.z == -1000; }},
    {270, "body box: invisible, not hit", [](CXObj& o) { auto& b = As<CXBox>(o); return !b.m_bVisible && !b.m_bHit; }},
    {212, "box object 212: invisible, no collision",
     [](CXObj& o) { auto& b = As<CXBox>(o); return !b.m_bVisible && !b.m_bCollide && b.m_bPlainAnim; }},
    {215, "checkpoint flag: not animated", [](CXObj& o) { return o.m_bAnimate == 0 && !As<CXBox>(o).m_bPlainAnim; }},
    {220, "box object 220: no plain animation", [](CXObj& o) { return !As<CXBox>(o).m_bPlainAnim && !As<CXBox>(o).m_bCollide; }},
    {231, "tile: texture grows inward", [](CXObj& o) { return o.m_XRenderDESC.m_fTexGrowX == -1 && o.m_XRenderDESC.m_fTexGrowY == -1; }},
    {232, "spawner: not drawn", [](CXObj& o) { return As<CXObject>(o).m_bDraw == 0; }},
    {233, "far background: half parallax, whole texture",
     [](CXObj& o) {
         const float* r = o.m_fTexRect;
         // Exact comparison is fine here, as 0.5 and the whole numbers are represented exactly in
         // a float.
         return o.m_vParallax.x == 0.5f && o.m_vParallax.y == 0.5f && r[0] == 1024 && r[1] == 512 && r[2] == 0 &&
                r[3] == 0 && r[4] == 1024 && r[5] == 512;
     }},
    {235, "background 235: parallax 0.125", [](CXObj& o) { return o.m_vParallax.x == 0.125f && o.m_fTexRect[0] == 1024; }},
    {236, "front layer: no texture rectangle", [](CXObj& o) { return o.m_vParallax.x == 0.75f && o.m_fTexRect[0] == 0; }},
    {238, "spark: holds its last frame", [](CXObj& o) { return As<CXFx>(o).m_bHoldLast == 1 && o.m_XRenderDESC.m_iBlend == 3; }},
    {241, "shadow: loops", [](CXObj& o) { auto& f = As<CXFx>(o); return f.m_bHoldLast && f.m_bEndRemove == 0; }},
    {248, "raindrop: life 60", [](CXObj& o) { auto& f = As<CXFx>(o); return f.m_iLifeTick == 60 && !f.m_bHoldLast; }},
    {249, "general effect: defaults", [](CXObj& o) { auto& f = As<CXFx>(o); return !f.m_bHoldLast && f.m_bEndRemove && f.m_iLifeTick == 0; }},
    {253, "score text: invisible sprite, life 40", [](CXObj& o) { auto& f = As<CXFx>(o); return !f.m_bVisible && f.m_iLifeTick == 40; }},
    {254, "coin: collectable", [](CXObj& o) { auto& i = As<CXItem>(o); return i.m_bVisible && i.m_bCollect && i.m_iFountainLife == 0; }},
    {269, "coin fountain: invisible, emits 50 frames",
     [](CXObj& o) { auto& i = As<CXItem>(o); return !i.m_bVisible && !i.m_bCollect && i.m_iFountainLife == 50; }},
};

// The ASSERT on a missing object ends the loop, while a failed predicate lets the remaining cases
// run.
TEST_F(WorldFactoryTest, RecipesSetTheirStartingValues) {
    for (const StartCase& c : kStartCases) {
        CXObj* obj = CXCreateObj::Set(c.id);
        ASSERT_NE(obj, nullptr) << c.what;
        EXPECT_TRUE(c.holds(*obj)) << c.what;
    }
}

// Boxes are given as left, top, right, bottom for a slot and motion, and must be set before the
// object is made, because the factory reads them during creation. The result is stored as left,
// top, width, height.
TEST_F(WorldFactoryTest, AttackBoxComesFromTheFrameAtTheRecipeScale) {
    SetAttackBox(9, 13, -10, -20, 30, 40);    // shot 133, scale 1.5
    SetAttackBox(132, 0, -100, -10, 100, 5);  // spike trap 192, attack box only
    // This box is 10 x 10, so if it were applied the width checked at the end would be 10 instead
    // of 80.
    SetAttackBox(15, 13, -5, -5, 5, 5);       // shot 139 takes no attack box

    auto* shot = dynamic_cast<CXShoot*>(CXCreateObj::Set(133));
    ASSERT_NE(shot, nullptr);
    // Edges are multiplied by the recipe's scale of 1.5: left -10 gives -15 and top -20 gives -30.
    EXPECT_FLOAT_EQ(shot->m_vAttackRect.x, -15);
    EXPECT_FLOAT_EQ(shot->m_vAttackRect.y, -30);
    // Width is (30 - -10) x 1.5 = 60, and height (40 - -20) x 1.5 = 90.
    EXPECT_FLOAT_EQ(shot->m_vAttackRect.z, 60);
    EXPECT_FLOAT_EQ(shot->m_vAttackRect.w, 90);
    EXPECT_FLOAT_EQ(shot->m_vSize.x, 60);  // the attack box's size replaces the recipe's 60 x 60
    EXPECT_FLOAT_EQ(shot->m_vSize.y, 90);

    auto* trap = dynamic_cast<CXBox*>(CXCreateObj::Set(192));
    ASSERT_NE(trap, nullptr);
    // At scale 1.0 the width is 100 - -100 = 200 and the height 5 - -10 = 15.
    EXPECT_FLOAT_EQ(trap->m_vAttackRect.z, 200);
    EXPECT_FLOAT_EQ(trap->m_vAttackRect.w, 15);
    EXPECT_FLOAT_EQ(trap->m_vSize.x, 216);  // boxes keep their size
    EXPECT_FLOAT_EQ(trap->m_vSize.y, 27);

    auto* oriented = dynamic_cast<CXShoot*>(CXCreateObj::Set(139));
    ASSERT_NE(oriented, nullptr);
    // The rectangle is still empty although a box exists for this slot and motion; shot 139 is one
    // of those with m_bOBB set.
    EXPECT_FLOAT_EQ(oriented->m_vAttackRect.z, 0);
    EXPECT_FLOAT_EQ(oriented->m_vSize.x, 80);
}

TEST_F(WorldFactoryTest, IdsWithoutRecipeMakeNothing) {
    // Gaps between enemies and between shots, then values below and above the range of ids. The
    // negative and the very large id must be refused just like a gap.
    for (int id : {57, 58, 132, 143, 167, 185, 0, -1, 272, 100000}) {
        EXPECT_EQ(CXCreateObj::Set(id), nullptr) << id;
        EXPECT_EQ(CXCreateObj::SetEx(id), nullptr) << id;
        EXPECT_EQ(CXCreateObj::SetGroup(id, 4), nullptr) << id;
    }
    EXPECT_EQ(ObjectCount(), 0u);
    // A refused creation must not leave the flag at 0, or the next Set would make an object that
    // is in no list.
    EXPECT_EQ(CXCreateObj::m_bAddList, 1);
}

// Id 240 is known to SetEx, yet Set finds it too and does the appending that SetEx leaves out.
TEST_F(WorldFactoryTest, SecondTableIsServedBySetAndAppended) {
    CXObj* fx = CXCreateObj::Set(240);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->m_iID, 240);
    ASSERT_EQ(List(14).size(), 1u);
    EXPECT_EQ(List(14).front(), fx);

    // SetEx alone knows only its own ids and appends nothing.
    CXObj* loose = CXCreateObj::SetEx(240);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(Appearances(loose), 0);
    // The object is in no list, so the test still owns it and has to delete it.
    delete loose;
    // Id 1 has a recipe, but in the first table, which SetEx does not consult.
    EXPECT_EQ(CXCreateObj::SetEx(1), nullptr);
}

TEST_F(WorldFactoryTest, GroupCreationUsesTheCallersList) {
    // The recipe's own list is 3; passing 4 shows that the caller's choice wins, both in
    // m_iListType and in where the object is appended.
    CXObj* tile = CXCreateObj::SetGroup(231, 4);
    ASSERT_NE(tile, nullptr);
    EXPECT_NE(dynamic_cast<CXMapTile*>(tile), nullptr);
    EXPECT_EQ(tile->m_iID, 231);
    EXPECT_EQ(tile->m_iListType, 4);
    EXPECT_EQ(Appearances(tile), 1);
    EXPECT_EQ(List(4).size(), 1u);
    EXPECT_TRUE(List(3).empty());
    EXPECT_EQ(CXCreateObj::m_bAddList, 1);

    // First-table ids take the caller's list too.
    CXObj* enemy = CXCreateObj::SetGroup(5, 2);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->m_iListType, 2);
    EXPECT_EQ(List(2).back(), enemy);
    // List 9 is where Set would have put enemy 5, so the object was redirected and not added
    // twice.
    EXPECT_TRUE(List(9).empty());
    EXPECT_EQ(ObjectCount(), 2u);
}

TEST_F(WorldFactoryTest, SetWithoutAddingUsesTheFirstTableOnlyAndResetsTheFlag) {
    // A value of 0 asks the next Set to return its object without appending it. The request lasts
    // for one call.
    CXCreateObj::m_bAddList = 0;
    EXPECT_EQ(CXCreateObj::Set(240), nullptr);  // the second table is not asked
    // The flag goes back to 1 even though nothing was made.
    EXPECT_EQ(CXCreateObj::m_bAddList, 1);

    // Has to be cleared again, since the call above restored it.
    CXCreateObj::m_bAddList = 0;
    CXObj* enemy = CXCreateObj::Set(5);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->m_iID, 5);
    // Until AddList is called the object sits in no list, so the caller must hold on to the
    // pointer.
    EXPECT_EQ(Appearances(enemy), 0);
    EXPECT_EQ(CXCreateObj::m_bAddList, 1);
    // The second argument replaces the id but does not choose the list: the enemy still lands in
    // 9, the list of recipe 5, although its id is now 77.
    CXCreateObj::AddList(enemy, 77);
    EXPECT_EQ(enemy->m_iID, 77);
    EXPECT_EQ(List(9).back(), enemy);
    CXCreateObj::AddList(nullptr, 5);
    // Still the one enemy, so the null passed to AddList was ignored.
    EXPECT_EQ(ObjectCount(), 1u);
}

TEST_F(WorldFactoryTest, WithoutAnObjectManagerNothingIsMadeOrLeaked) {
    delete Systems().m_pXObjManager;
    // Cleared after the delete so that the factory sees a null manager and not a dangling pointer.
    Systems().m_pXObjManager = nullptr;
    EXPECT_EQ(CXCreateObj::Set(5), nullptr);
    EXPECT_EQ(CXCreateObj::SetGroup(231, 3), nullptr);
    // One line for each of the two refused calls.
    EXPECT_EQ(LogLines("Error CXCreateObj").size(), 2u);
    // This failure path must restore the flag as well, after Set and after SetGroup alike.
    EXPECT_EQ(CXCreateObj::m_bAddList, 1);
}

}  // namespace
