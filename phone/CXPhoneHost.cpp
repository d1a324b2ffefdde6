// The phone host's engine entry points (static natives of
// com.torvelsoft.rumbolax.torvel). The host calls every one of them on its
// GL thread with the GL context current, except Fetched, which may come from
// any thread. Before Start and after Stop they do nothing.

#include <jni.h>

#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

#include "app/CXAppDelegate.h"
#include "host/CXJniText.h"
#include "phone/CXPhoneJava.h"
#include "phone/CXPhoneServices.h"
#include "platform/Director.h"
#include "platform/Log.h"

namespace {

std::unique_ptr<CXAppDelegate> g_app;  // the running game, or null

// A phone app has no console: from the start on the log goes to the
// system log.
void logToSystem() {
#ifdef __ANDROID__
    pf::setLogSink([](const std::string& line) { __android_log_write(ANDROID_LOG_INFO, "rumbolax", line.c_str()); });
#endif
}

constexpr jint kTouchPhases = 4;  // TouchPhase: began, moved, ended, cancelled

bool running(const char* call) {
    if (g_app) return true;
    pf::log("%s: the game is not running", call);
    return false;
}

void stop() {
    if (!g_app) return;
    pf::Director::get().reset();
    g_app.reset();
}

// The answers that arrived since the last frame.
void pollServices() {
    pf::Services& services = pf::Director::get().services();
    services.http->poll();
    services.dialogs->poll();
}

}  // namespace

extern "C" {

// Starts the game on a surface of width x height pixels with the packaged
// files in dataDir and the saves in saveDir. A second start while running
// only takes the new size. False when the game cannot start.
JNIEXPORT jboolean JNICALL Java_com_torvelsoft_rumbolax_torvel_nativeStart(JNIEnv* env, jclass, jstring dataDir,
                                                                           jstring saveDir, jint width,
                                                                           jint height) {
    logToSystem();
    if (width <= 0 || height <= 0) {
        pf::log("nativeStart: surface of %d x %d refused", static_cast<int>(width), static_cast<int>(height));
        return JNI_FALSE;
    }
    if (g_app) {
        // The surface may come with a new GL context: textures set aside in
        // the old one are not brought back into it.
        if (const auto& textures = pf::Director::get().services().textures) textures->forgetKeptImages();
        pf::Director::get().setFrameSize(width, height);
        return JNI_TRUE;
    }
    std::string data, save;
    if (!JStringToUtf8(env, dataDir, data) || !JStringToUtf8(env, saveDir, save) || data.empty() || save.empty()) {
        pf::log("nativeStart: no data or save folder given");
        return JNI_FALSE;
    }
    if (!CXPhoneJava::Bind(env)) return JNI_FALSE;
    pf::Director& director = pf::Director::get();
    director.services() = CXPhoneServices::Make(data, save);
    director.setFrameSize(width, height);
    g_app = std::make_unique<CXAppDelegate>();
    director.setAppDelegate(g_app.get());
    if (!g_app->applicationDidFinishLaunching()) {
        pf::log("nativeStart: the game did not start");
        stop();
        CXPhoneJava::Unbind(env);
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

// One frame. False once the game has asked to end: the host then finishes.
JNIEXPORT jboolean JNICALL Java_com_torvelsoft_rumbolax_torvel_nativeFrame(JNIEnv*, jclass) {
    if (!running("nativeFrame")) return JNI_FALSE;
    pf::Director& director = pf::Director::get();
    if (director.isAnimating()) {
        pollServices();
        glViewport(0, 0, director.frameWidth(), director.frameHeight());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        director.drawFrame();
    }
    return director.endRequested() ? JNI_FALSE : JNI_TRUE;
}

// Touches of one phase (0 began, 1 moved, 2 ended, 3 cancelled) in surface
// pixels, origin top-left: pointer ids and positions, one entry each.
JNIEXPORT void JNICALL Java_com_torvelsoft_rumbolax_torvel_nativeTouch(JNIEnv* env, jclass, jint phase, jintArray ids,
                                                                       jfloatArray xs, jfloatArray ys) {
    if (!running("nativeTouch")) return;
    const jsize count = ids ? env->GetArrayLength(ids) : -1;
    if (phase < 0 || phase >= kTouchPhases || count <= 0 || !xs || !ys || env->GetArrayLength(xs) != count ||
        env->GetArrayLength(ys) != count) {
        pf::log("nativeTouch: bad touch event (phase %d) dropped", static_cast<int>(phase));
        return;
    }
    std::vector<jint> id(static_cast<std::size_t>(count));
    std::vector<jfloat> x(id.size()), y(id.size());
    env->GetIntArrayRegion(ids, 0, count, id.data());
    env->GetFloatArrayRegion(xs, 0, count, x.data());
    env->GetFloatArrayRegion(ys, 0, count, y.data());
    std::vector<pf::Director::RawTouch> touches;
    for (std::size_t i = 0; i < id.size(); ++i) touches.push_back({id[i], x[i], y[i]});
    pf::Director::get().dispatchTouches(static_cast<pf::TouchPhase>(phase), touches);
}

// The back key, pressed and released.
JNIEXPORT void JNICALL Java_com_torvelsoft_rumbolax_torvel_nativeBack(JNIEnv*, jclass) {
    if (!running("nativeBack")) return;
    pf::Director::get().dispatchKey(true, pf::kKeyBack);
    pf::Director::get().dispatchKey(false, pf::kKeyBack);
}

JNIEXPORT void JNICALL Java_com_torvelsoft_rumbolax_torvel_nativePause(JNIEnv*, jclass) {
    if (running("nativePause")) g_app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_torvelsoft_rumbolax_torvel_nativeResume(JNIEnv*, jclass) {
    if (running("nativeResume")) g_app->applicationWillEnterForeground();
}

// Ends the game (its saves are already on disk); the GL context must still
// be current.
JNIEXPORT void JNICALL Java_com_torvelsoft_rumbolax_torvel_nativeStop(JNIEnv* env, jclass) {
    stop();
    CXPhoneJava::Unbind(env);
}

// A fetch asked through Fetch(url, request) is done: status 0 when there is
// no answer, else the HTTP status with the body.
JNIEXPORT void JNICALL Java_com_torvelsoft_rumbolax_torvel_Fetched(JNIEnv* env, jclass, jint request, jint status,
                                                                   jbyteArray body) {
    std::string bytes;
    if (body) {
        bytes.resize(static_cast<std::size_t>(env->GetArrayLength(body)));
        env->GetByteArrayRegion(body, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
    }
    CXPhoneServices::Fetched(request, body ? status : 0, std::move(bytes));
}

}  // extern "C"
