#pragma once

// A battle world in miniature for the world's core tests: a registry with
// global settings, a stage map, the camera and the object manager, and test
// objects that write what happens to them into a journal.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/CXSystems.h"
#include "data/CXMapLoader.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "render/CXGeometry.h"
#include "world/CXObj.h"
#include "world/CXObjManager.h"
#include "world/CXRenderCamera.h"
#include "render_support.h"

namespace wtest {

// What happened to which object, in order.
struct Event {
    char what;  // T update, R draw, A animate, C end-of-frame check, D destroyed
    int tag;
    bool operator==(const Event&) const = default;
};

class Journal {
public:
    void Add(char what, int tag) { events.push_back({what, tag}); }
    // The tags of one kind of event, in order.
    std::vector<int> Tags(char what) const {
        std::vector<int> tags;
        for (const Event& e : events)
            if (e.what == what) tags.push_back(e.tag);
        return tags;
    }
    int Count(char what, int tag) const {
        int n = 0;
        for (const Event& e : events) n += e.what == what && e.tag == tag;
        return n;
    }
    void Clear() { events.clear(); }
    std::vector<Event> events;
};

// A world object that moves by its velocity and records its hooks.
class TestObj : public CXObj {
public:
    TestObj(Journal& journal, int tag, int listType, PVRTVec3 pos) : m_journal(journal), m_iTag(tag) {
        m_iListType = listType;
        m_vPos = pos;
    }
    ~TestObj() override { m_journal.Add('D', m_iTag); }

    void OnTransform() override {
        m_journal.Add('T', m_iTag);
        if (onTransform) onTransform(*this);
        CXObj::OnTransform();
    }
    void OnRender2D() override {
        m_journal.Add('R', m_iTag);
        drawnAt = m_vPos;
    }
    void OnAnimation() override { m_journal.Add('A', m_iTag); }
    void OnCheckRelease() override {
        m_journal.Add('C', m_iTag);
        if (onCheck) onCheck(*this);
    }

    std::function<void(TestObj&)> onTransform;
    std::function<void(TestObj&)> onCheck;
    PVRTVec3 drawnAt;  // the position seen while drawing

private:
    Journal& m_journal;
    int m_iTag;
};

// Packaged files: none at all, so every table falls back to its defaults.
using NoFiles = rtest::MemoryFiles;  // left empty

// The registry of a battle, reduced to what the world's core reads. The
// global settings are the built-in ones: vMapSort (1080, 648) around the
// focus, so the tile window is (26, 16) cells and the clip window
// (756, 486) units with 54-unit cells.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        pf::Director::get().services().files = std::make_unique<NoFiles>();
        m_systems = new CXSystems();
        m_systems->Create(SystemsSlot::GlobalSettings);
        m_systems->Create(SystemsSlot::MapLoader);
        m_systems->Create(SystemsSlot::Camera);
        m_systems->Create(SystemsSlot::ObjManager);
    }
    void TearDown() override {
        delete m_systems;
        CXGeometry::PROJ_AXIS_Z = CXGeometry::PROJ_AXIS_Z_REST;
        pf::Director::get().services().files.reset();
        pf::setLogSink(nullptr);
    }

    CXObjManager& Manager() { return *m_systems->m_pXObjManager; }
    CXRenderCamera& Camera() { return *m_systems->m_pXRenderCamera; }
    CXMapLoader& Map() { return *m_systems->m_pXMapLoader; }

    // A test object appended to the end of its list.
    TestObj* Add(int tag, int listType, PVRTVec3 pos = {}) {
        auto* obj = new TestObj(m_journal, tag, listType, pos);
        Manager().m_listXObj[listType].push_back(obj);
        return obj;
    }
    // Follows `target` with the screen centre at `focus` and the camera at `pos`.
    void Follow(CXObj* target, PVRTVec3 focus, PVRTVec3 pos = {100, 100, 0}) {
        Camera().m_pXTarget = target;
        Camera().m_vFocus = focus;
        Camera().m_vPos = pos;
    }
    // One world frame as the battle view runs it (without its camera step).
    void Frame() {
        Manager().OnTransform();
        Manager().OnRender2D();
        Manager().OBM_MessageProc();
    }

    Journal m_journal;  // outlives the objects, which write into it when destroyed
    CXSystems* m_systems = nullptr;
    std::vector<std::string> m_log;
};

}  // namespace wtest
