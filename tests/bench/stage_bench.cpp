// A real stage's world frame without drawing: the battle view loads the
// first stage from the packaged data (textures as records only), the hero
// runs back and forth over the stage's first stretch holding a move button
// and jumping now and then, and each frame runs the stage manager, the
// camera, the update pass with its collisions, shots and boxes, the HUD's
// logic and the end of frame. The hero is kept unhurt so that every measured
// frame is one of a running stage. The wide variant repeats the map's
// columns ten times (one hero): only what lies near the camera should cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CXSystemDevice.h"
#include "app/CXSystemsGames.h"
#include "net/CXGameServer.h"
#include "data/CXMapLoader.h"
#include "data/CXStateGlobalLoader.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/services/Clocks.h"
#include "platform/services/DirFileSystem.h"
#include "platform/services/Recording.h"
#include "registry/CXDoors.h"
#include "ui/CXViewBattle.h"
#include "world/CXObjManager.h"
#include "world/CXPlayer.h"
#include "world/CXRenderCamera.h"
#include "world/CXStageManager.h"
#include "../render_support.h"

namespace {

constexpr int kJumpEvery = 45;  // frames between jump taps
constexpr int kTurnEvery = 240;  // frames between turns: the hero runs over the same stretch
constexpr long long kClock = 1700000000;  // Unix seconds: the same random salt every run
constexpr int kSpawnerCodeHeroFirst = 1000;
constexpr int kSpawnerCodeHeroLast = 1499;

// Touches arrive in engine coordinates (y up) on a 720-high design screen.
PVRTVec2 engine(PVRTVec2 design) {
    return {design.x, 720.0f - design.y};
}

class RealStage {
public:
    // `stage` is 0-based; `pet` is the hero's companion (0 to 13).
    explicit RealStage(int repeat, int stage = 0, int pet = 0, bool forward = false)
        : m_saves(std::filesystem::temp_directory_path() / "rumbolax-stage-bench"), m_bForward(forward) {
        pf::setLogSink([](const std::string&) {});
        pf::Services& services = pf::Director::get().services();
        services.files = std::make_unique<pf::DirFileSystem>(RUMBOLAX_BENCH_DATA_DIR, m_saves.string());
        services.textures = std::make_unique<rtest::FakeTextures>();
        services.audio = std::make_unique<pf::RecordingAudio>();
        services.clock = std::make_unique<pf::TestClock>(kClock);
        m_games = new CXSystemsGames();
        m_games->Create(GamesSlot::GameServer);
        m_games->Create(GamesSlot::FileIO);
        CXGameServer* server = doors::GameServer();
        server->m_iStage = stage;
        server->m_XUserInfo.m_iMyPet = pet;
        m_view = new CXViewBattle();
        m_view->Initialize();
        m_view->OnLoadParams();
        m_view->OnLoadTexture();
        Widen(repeat);
        m_view->OnLoadObjects();
        m_view->m_iState = CXViewEntry::ID_STATE_RUNNING;
        const CXStateGlobalLoader* global = doors::GlobalSettings();
        m_move = global->GetControl().vMoveButton;
        m_tap = global->GetControl().vTapArea;
    }
    ~RealStage() {
        m_view->Release();
        delete m_view;
        delete m_games;
        pf::Director::get().reset();
        pf::setLogSink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_saves, ec);
    }

    // One battle frame as the view runs it, drawing left out.
    void Frame() {
        CXSystemDevice* device = doors::SystemDevice();
        // A move button stays held, right then left in turns; a tap in the tap area jumps.
        const bool turn = m_bForward ? m_nFrame == 0 : m_nFrame % kTurnEvery == 0;
        const bool rightward = m_bForward || (m_nFrame / kTurnEvery) % 2 == 0;
        const PVRTVec2 button(m_move.x + m_move.z * (rightward ? 1.5f : 0.5f), m_move.y + m_move.w / 2);
        if (turn && m_nFrame > 0) device->Set(XTouchControl::ID_TOUCH_ENDED, engine(m_held), engine(m_held));
        device->Set(turn ? XTouchControl::ID_TOUCH_BEGAN : XTouchControl::ID_TOUCH_MOVED, engine(button),
                    engine(button));
        m_held = button;
        if (m_nFrame % kJumpEvery == 0) {
            const PVRTVec2 tap(m_tap.x + m_tap.z / 2, m_tap.y + m_tap.w / 2);
            device->Set(XTouchControl::ID_TOUCH_BEGAN, engine(tap), engine(tap));
            device->Set(XTouchControl::ID_TOUCH_ENDED, engine(tap), engine(tap));
        }
        KeepHeroUnhurt();
        m_view->OnTransform();
        m_view->SetEnableButtons();
        doors::ObjManager()->OBM_MessageProc();
        device->Release();
        ++m_view->m_nTick;
        ++m_nFrame;
    }
    int Objects() const {
        int n = 0;
        for (const auto& list : doors::ObjManager()->m_listXObj) n += static_cast<int>(list.size());
        return n;
    }
    int Listed(int list) const { return static_cast<int>(doors::ObjManager()->m_listXObj[list].size()); }
    float HeroX() const {
        const CXRenderCamera* camera = doors::Camera();
        return camera && camera->m_pXTarget ? camera->m_pXTarget->m_vPos.x : 0.0f;
    }
    int Columns() const { return doors::MapLoader()->m_iColCount; }
    int Playing() const { return doors::StageManager()->m_bPlaying; }

private:
    void KeepHeroUnhurt() {
        const CXRenderCamera* camera = doors::Camera();
        auto* hero = camera ? dynamic_cast<CXPlayer*>(camera->m_pXTarget) : nullptr;
        if (!hero || !hero->m_bPlayer) return;
        hero->m_nInvincible = 1;
        hero->m_fHP = hero->m_fMaxHP;
        hero->m_nTimer = hero->m_nTimerMax;
    }

    // Repeats every layer's columns; the copies carry no hero spawner.
    void Widen(int repeat) {
        CXMapLoader& map = *doors::MapLoader();
        auto isHero = [&](int v) {
            if (v <= 0 || v >= static_cast<int>(map.m_pXMapBlock.size())) return false;
            const int code = map.m_pXMapBlock[static_cast<size_t>(v)].iObject;
            return code >= kSpawnerCodeHeroFirst && code <= kSpawnerCodeHeroLast;
        };
        auto widen = [&](std::vector<std::vector<int>>& layer) {
            for (auto& row : layer) {
                const std::vector<int> first = row;
                for (int copy = 1; copy < repeat; ++copy)
                    for (int v : first) row.push_back(isHero(v) ? 0 : v);
            }
        };
        widen(map.m_pBlock);
        for (auto& layer : map.m_pBlockAtt) widen(layer);
        map.m_iColCount *= repeat;
        map.InitObj();
    }

    std::filesystem::path m_saves;
    CXSystemsGames* m_games = nullptr;
    CXViewBattle* m_view = nullptr;
    PVRTVec4 m_move, m_tap;
    PVRTVec2 m_held;
    int m_nFrame = 0;
    bool m_bForward = false;  // march to the goal instead of pacing the first stretch
};

void BM_RealStageFrame(benchmark::State& state) {
    RealStage stage(static_cast<int>(state.range(0)));
    // The hero lands, the first spawners fire and the lists reach their size.
    for (int i = 0; i < 120; ++i) stage.Frame();
    for (auto _ : state) stage.Frame();
    state.counters["objects"] = stage.Objects();
    state.counters["cols"] = stage.Columns();
    state.counters["playing"] = stage.Playing();
}

BENCHMARK(BM_RealStageFrame)->ArgName("repeat")->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The crowded stages with a pet that shoots: the hero marches to the goal
// unhurt, meeting every enemy of the map on the way, so the measured frames
// hold enemies acting, their shots, the pet's shots and the items they drop.
// Fixed length: one march of kMarchFrames frames from the stage's start, all
// of them frames of a running stage.
constexpr int kMarchFrames = 800;  // the invincible march reaches the goal of the shortest of them in about 850

void BM_BusyStageFrame(benchmark::State& state) {
    RealStage stage(1, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
    int enemies = 0, shots = 0, objects = 0, playing = 0;
    for (auto _ : state) {
        stage.Frame();
        playing += stage.Playing() ? 1 : 0;
        enemies = std::max(enemies, stage.Listed(CXObjManager::ID_LIST_ENEMY));
        shots = std::max(shots, stage.Listed(CXObjManager::ID_LIST_ENEMY_SHOT) +
                                    stage.Listed(CXObjManager::ID_LIST_HERO_SHOT));
        objects = std::max(objects, stage.Objects());
    }
    state.counters["max_enemies"] = enemies;
    state.counters["max_shots"] = shots;
    state.counters["max_objects"] = objects;
    state.counters["playing_frames"] = playing;
    state.counters["hero_x"] = stage.HeroX();
}

// Stage 9 (index 8) has the most enemies of the first zone, index 24 of the
// last; pets 2 and 5 fire shots.
BENCHMARK(BM_BusyStageFrame)
    ->ArgNames({"stage", "pet"})
    ->Args({8, 1})
    ->Args({24, 4})
    ->Iterations(kMarchFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
