// The world's frame without drawing (camera, update pass, end of frame) on a
// generated stage: about 500 live objects across the lists and a 20-row map
// of tiles, once 300 columns wide and once 3000. Tiles are visited only near
// the camera, so both should cost the same. The allocations counter shows
// that a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CXSystems.h"
#include "data/CXMapLoader.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "world/CXMapTile.h"
#include "world/CXObj.h"
#include "world/CXObjManager.h"
#include "world/CXRenderCamera.h"
#include "../render_support.h"
#include "bench_heap.h"

namespace {

constexpr int kRows = 20;
constexpr int kStageCols = 300;  // where the objects live, whatever the map's width
constexpr float kCell = 54.0f;
constexpr int kTurnTicks = 60;   // an object turns round every second

// No packaged files: the settings fall back to their built-in windows.
using NoFiles = rtest::MemoryFiles;  // left empty

// An object that paces back and forth.
class Pacer : public CXObj {
public:
    Pacer(int listType, PVRTVec3 pos, float speed) {
        m_iListType = listType;
        m_vPos = pos;
        m_vVelocity.x = speed;
    }
    void OnTransform() override {
        if (m_nCurTick % kTurnTicks == 0) m_vVelocity.x = -m_vVelocity.x;
        m_XRenderDESC.m_iFlip = m_vVelocity.x < 0.0f ? 1 : 0;
        CXObj::OnTransform();
    }
};

// How many objects of which list make the stage, spread along its length.
struct XPopulation {
    int iListType;
    int nCount;
    float fY;
    float fSpeed;
};

constexpr XPopulation kPopulation[] = {
    {CXObjManager::ID_LIST_BACKGND, 40, 744.0f, 0.0f},
    {CXObjManager::ID_LIST_SPAWNER, 60, 860.0f, 0.0f},
    {CXObjManager::ID_LIST_BOX1, 10, 880.0f, 0.0f},
    {CXObjManager::ID_LIST_BOX2, 10, 880.0f, 0.0f},
    {CXObjManager::ID_LIST_BOX3, 40, 880.0f, 0.0f},
    {CXObjManager::ID_LIST_ITEM, 80, 800.0f, 0.0f},
    {CXObjManager::ID_LIST_SHADOW, 60, 910.0f, 1.5f},
    {CXObjManager::ID_LIST_ENEMY, 100, 900.0f, 1.5f},
    {CXObjManager::ID_LIST_HERO, 1, 900.0f, 3.0f},  // the pet; the hero is added apart
    {CXObjManager::ID_LIST_ENEMY_SHOT, 30, 850.0f, 6.0f},
    {CXObjManager::ID_LIST_HERO_SHOT, 20, 850.0f, 8.0f},
    {CXObjManager::ID_LIST_FX, 60, 820.0f, 0.5f},
};

// A battle registry with a generated stage `cols` columns wide.
class BenchStage {
public:
    explicit BenchStage(int cols) {
        pf::setLogSink([](const std::string&) {});
        pf::Director::get().services().files = std::make_unique<NoFiles>();
        m_systems = new CXSystems();
        m_systems->Create(SystemsSlot::GlobalSettings);
        m_systems->Create(SystemsSlot::MapLoader);
        m_systems->Create(SystemsSlot::Camera);
        m_systems->Create(SystemsSlot::ObjManager);
        BuildMap(cols);
        Populate();
        auto* hero = new Pacer(CXObjManager::ID_LIST_HERO, {kStageCols * kCell / 2, 900, 0}, 4.0f);
        hero->m_XRenderDESC.m_iSprite = 1;  // walking
        Manager().m_listXObj[CXObjManager::ID_LIST_HERO].push_back(hero);
        m_systems->m_pXRenderCamera->SetCamera(hero);
    }
    ~BenchStage() {
        delete m_systems;
        pf::Director::get().services().files.reset();
        pf::setLogSink(nullptr);
    }

    // One frame as the battle view runs it, without drawing.
    void Frame() {
        m_systems->m_pXRenderCamera->OnTransform();
        Manager().OnTransform();
        Manager().OBM_MessageProc();
    }
    int Objects() const {
        int n = 0;
        for (const auto& list : m_systems->m_pXObjManager->m_listXObj) n += static_cast<int>(list.size());
        return n;
    }
    int Tiles() const { return m_nTiles; }

private:
    CXObjManager& Manager() { return *m_systems->m_pXObjManager; }

    void Tile(int grid, int row, int col, int kind, int listType) {
        auto* tile = new CXMapTile();
        tile->m_vPos = PVRTVec3(col * kCell, row * kCell, 0);
        tile->m_vSize = PVRTVec3(kCell, kCell, 0);
        tile->m_iTileKind = kind;
        tile->m_iListType = listType;
        Manager().m_listXObj[listType].push_back(tile);
        m_systems->m_pXMapLoader->m_pObj[grid][static_cast<size_t>(row)][static_cast<size_t>(col)] = tile;
        ++m_nTiles;
    }

    // Three rows of ground, a platform every twelve columns, decoration,
    // markers and special tiles in the upper layers.
    void BuildMap(int cols) {
        CXMapLoader& map = *m_systems->m_pXMapLoader;
        map.m_iRowCount = kRows;
        map.m_iColCount = cols;
        map.InitObj();
        for (int c = 0; c < cols; ++c) {
            for (int r = kRows - 3; r < kRows; ++r) Tile(0, r, c, 1, CXObjManager::ID_LIST_TILE0);
            if (c % 12 < 4) Tile(0, 12, c, 1, CXObjManager::ID_LIST_TILE0);
            if (c % 7 == 0) Tile(1, kRows - 4, c, 0, CXObjManager::ID_LIST_TILE12);
            if (c % 40 == 0) Tile(1, kRows - 4 - 1, c, 9, CXObjManager::ID_LIST_TILE_SPECIAL);
            if (c % 25 == 0) Tile(2, 11, c, 16, CXObjManager::ID_LIST_TILE12);
        }
    }

    void Populate() {
        const float length = kStageCols * kCell;
        for (const XPopulation& p : kPopulation) {
            for (int i = 0; i < p.nCount; ++i) {
                const float x = length * (static_cast<float>(i) + 0.5f) / static_cast<float>(p.nCount);
                const float z = static_cast<float>((i * 37) % 11);  // depths for the sorted lists
                auto* obj = new Pacer(p.iListType, {x, p.fY, z}, p.fSpeed);
                Manager().m_listXObj[p.iListType].push_back(obj);
            }
        }
    }

    CXSystems* m_systems = nullptr;
    int m_nTiles = 0;
};

void BM_WorldFrame(benchmark::State& state) {
    BenchStage stage(static_cast<int>(state.range(0)));
    // Warm up: the frame's working lists reach their size.
    for (int i = 0; i < 2 * kTurnTicks; ++i) stage.Frame();
    const long before = benchheap::Allocations();
    for (auto _ : state) stage.Frame();
    const long allocations = benchheap::Allocations() - before;
    state.counters["objects"] = stage.Objects() - stage.Tiles();
    state.counters["tiles"] = stage.Tiles();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_WorldFrame)->ArgName("cols")->Arg(kStageCols)->Arg(10 * kStageCols)->Unit(benchmark::kMicrosecond);

}  // namespace
