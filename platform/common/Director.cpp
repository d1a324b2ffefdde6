#include "platform/Director.h"

#include <algorithm>

#include "platform/GlHandOver.h"
#include "platform/Log.h"

namespace pf {

Director& Director::get() {
    static Director director;
    return director;
}

void Director::setFrameSize(int width, int height) {
    m_frameWidth = width > 0 ? width : 1;
    m_frameHeight = height > 0 ? height : 1;
}

void Director::setDesignResolution(float width, float height) {
    m_designWidth = width;
    m_designHeight = height;
}

void Director::runWithScene(Scene* scene) {
    if (scene) scene->retain();
    if (m_scene) m_scene->release();
    m_scene = scene;
}

void Director::openUrl(const std::string& url) {
    if (m_services.urls) m_services.urls->openUrl(url);
}

namespace {

// Calls `pick(entry)` of every listener registered when the dispatch began
// and still registered when its turn comes: a callback may remove listeners
// (its own layer's too) or add new ones, which wait for the next event.
template <typename Entry, typename Pick, typename... Args>
void dispatchTo(const std::vector<Entry>& entries, Pick pick, const Args&... args) {
    std::vector<unsigned> serials;
    serials.reserve(entries.size());
    for (const Entry& e : entries) serials.push_back(e.serial);
    for (unsigned serial : serials) {
        auto live = std::find_if(entries.begin(), entries.end(), [serial](const Entry& e) { return e.serial == serial; });
        if (live == entries.end()) continue;
        // A copy: the callback may remove the entry it runs from.
        auto fn = pick(*live);
        if (fn) fn(args...);
    }
}

}  // namespace

void Director::addTouchListener(Node* owner, TouchListener listener) {
    m_touchListeners.push_back({owner, std::move(listener), m_nextSerial++});
}

void Director::addKeyListener(Node* owner, KeyListener listener) {
    m_keyListeners.push_back({owner, std::move(listener), m_nextSerial++});
}

void Director::removeListeners(Node* owner) {
    std::erase_if(m_touchListeners, [owner](const TouchEntry& e) { return e.owner == owner; });
    std::erase_if(m_keyListeners, [owner](const KeyEntry& e) { return e.owner == owner; });
}

Point Director::toDesign(float px, float py) const {
    // Exact fit, then flip to the engine's y-up convention.
    return {px * m_designWidth / static_cast<float>(m_frameWidth),
            m_designHeight - py * m_designHeight / static_cast<float>(m_frameHeight)};
}

void Director::dispatchTouches(TouchPhase phase, const std::vector<RawTouch>& raw) {
    if (raw.empty()) return;
    std::vector<Touch> touches;
    touches.reserve(raw.size());
    for (const RawTouch& r : raw) {
        Touch t;
        t.id = r.id;
        t.location = toDesign(r.x, r.y);
        auto last = std::find_if(m_lastPoints.begin(), m_lastPoints.end(),
                                 [&](const LastPoint& p) { return p.id == r.id; });
        t.previous = (phase == TouchPhase::Began || last == m_lastPoints.end()) ? t.location : last->location;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            if (last != m_lastPoints.end()) m_lastPoints.erase(last);
        } else if (last != m_lastPoints.end()) {
            last->location = t.location;
        } else {
            m_lastPoints.push_back({r.id, t.location});
        }
        touches.push_back(t);
    }
    dispatchTo(
        m_touchListeners,
        [phase](const TouchEntry& e) {
            return phase == TouchPhase::Began   ? e.listener.began
                   : phase == TouchPhase::Moved ? e.listener.moved
                   : phase == TouchPhase::Ended ? e.listener.ended
                                                : e.listener.cancelled;
        },
        touches);
}

void Director::dispatchKey(bool pressed, int key) {
    dispatchTo(
        m_keyListeners, [pressed](const KeyEntry& e) { return pressed ? e.listener.pressed : e.listener.released; },
        key);
}

void Director::drawFrame() {
    if (m_scene) m_scene->visit();
    glHandOver();  // the frame is complete once its queued quads are drawn
    ++m_frames;
}

void Director::reset() {
    if (m_app) m_app->applicationWillTerminate();
    runWithScene(nullptr);
    m_touchListeners.clear();
    m_keyListeners.clear();
    m_lastPoints.clear();
    // Destroyed in reverse order of declaration: the services made from the
    // file system go before it.
    { Services old = std::move(m_services); }
    m_app = nullptr;
    m_frames = 0;
    m_animating = true;
    m_endRequested = false;
    m_interval = 1.0 / 60.0;
    m_contentScale = 1.0f;
}

}  // namespace pf
