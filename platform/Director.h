#pragma once

// Application life: the running scene, the design resolution, the frame
// timer, input dispatch and the installed engine services. One Director
// exists per process; backends drive it, game code calls it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Services.h"

namespace pf {

// The game side of application life.
class AppDelegate {
public:
    virtual ~AppDelegate() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The program ends: called by Director::reset() while the services and
    // the GL context still exist.
    virtual void applicationWillTerminate() {}
};

struct TouchListener {
    std::function<void(const std::vector<Touch>&)> began, moved, ended, cancelled;
};

struct KeyListener {
    std::function<void(int key)> pressed, released;
};

// Key codes the backends report.
constexpr int kKeyBack = 6;

struct Services {
    std::unique_ptr<FileSystem> files;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<TextRasterizer> text;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<Http> http;
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<HostRuntime> host;
    std::unique_ptr<UrlOpener> urls;
    std::unique_ptr<TextInput> textInput;
};

class Director {
public:
    static Director& get();

    // Services; the backend installs them before launch.
    Services& services() { return m_services; }
    FileSystem& files() { return *m_services.files; }
    Audio& audio() { return *m_services.audio; }
    TextRasterizer& text() { return *m_services.text; }
    TextureCache& textures() { return *m_services.textures; }
    Http& http() { return *m_services.http; }
    Dialogs& dialogs() { return *m_services.dialogs; }
    Clock& clock() { return *m_services.clock; }
    HostRuntime& host() { return *m_services.host; }
    // Null when the backend takes no keyboard text.
    TextInput* textInput() { return m_services.textInput.get(); }

    // The GL view's frame size in device pixels (set by the backend).
    void setFrameSize(int width, int height);
    int frameWidth() const { return m_frameWidth; }
    int frameHeight() const { return m_frameHeight; }

    // Exact fit: the design rectangle is stretched over the whole frame.
    void setDesignResolution(float width, float height);
    float designWidth() const { return m_designWidth; }
    float designHeight() const { return m_designHeight; }
    void setContentScaleFactor(float scale) { m_contentScale = scale; }
    float contentScaleFactor() const { return m_contentScale; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    void setAnimationInterval(double seconds) { m_interval = seconds; }
    double animationInterval() const { return m_interval; }

    // The scene is retained until the program ends or another replaces it.
    void runWithScene(Scene* scene);
    Scene* runningScene() const { return m_scene; }

    // Frame timer: while stopped the backend draws no frames.
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }

    // Asks the backend to leave its loop after the current frame.
    void end() { m_endRequested = true; }
    bool endRequested() const { return m_endRequested; }
    void openUrl(const std::string& url);

    // Input registration, tied to an owner node; removed with it.
    void addTouchListener(Node* owner, TouchListener listener);
    void addKeyListener(Node* owner, KeyListener listener);
    void removeListeners(Node* owner);

    // Backend side. Touch positions are frame pixels with the origin at the
    // top-left (as windows report them); the director converts them to the
    // engine's design coordinates (y up) and tracks each touch's previous
    // location.
    struct RawTouch {
        int id = 0;
        float x = 0.0f, y = 0.0f;
    };
    void dispatchTouches(TouchPhase phase, const std::vector<RawTouch>& touches);
    void dispatchKey(bool pressed, int key);
    // One engine frame: the running scene's visit().
    void drawFrame();
    unsigned framesDrawn() const { return m_frames; }

    // Ends the run: the app delegate's applicationWillTerminate(), then the
    // scene, the listeners and the services. The backend calls it while its
    // GL context is still current.
    void reset();

    void setAppDelegate(AppDelegate* app) { m_app = app; }
    AppDelegate* appDelegate() const { return m_app; }

private:
    Director() = default;

    // `serial` tells a listener removed during a dispatch from a new one.
    struct TouchEntry {
        Node* owner;
        TouchListener listener;
        unsigned serial;
    };
    struct KeyEntry {
        Node* owner;
        KeyListener listener;
        unsigned serial;
    };
    struct LastPoint {
        int id;
        Point location;
    };

    Point toDesign(float px, float py) const;

    Services m_services;
    AppDelegate* m_app = nullptr;
    Scene* m_scene = nullptr;
    std::vector<TouchEntry> m_touchListeners;
    std::vector<KeyEntry> m_keyListeners;
    std::vector<LastPoint> m_lastPoints;
    unsigned m_nextSerial = 0;
    int m_frameWidth = 1280;
    int m_frameHeight = 720;
    float m_designWidth = 1280.0f;
    float m_designHeight = 720.0f;
    float m_contentScale = 1.0f;
    double m_interval = 1.0 / 60.0;
    unsigned m_frames = 0;
    bool m_displayStats = false;
    bool m_animating = true;
    bool m_endRequested = false;
};

}  // namespace pf
