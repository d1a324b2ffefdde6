// Natives of CoreProbe: the game's side of the host bridge, driven from the
// JVM test. The host runtime in use is the one JNI_OnLoad installed.

#include <jni.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/CXGameInBuy.h"
#include "phone/CXPhoneJava.h"
#include "phone/CXPhoneServices.h"
#include "platform/Director.h"
#include "platform/Node.h"

namespace {

pf::Layer* g_layer = nullptr;  // the main layer's stand-in

// The phone's HTTP service on its own, and what its callbacks were given.
std::unique_ptr<pf::Http> g_phoneHttp;
std::vector<std::string> g_phoneAnswers;

jbyteArray bytes(JNIEnv* env, const std::string& text) {
    jbyteArray array = env->NewByteArray(static_cast<jsize>(text.size()));
    if (array)
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(text.size()),
                                reinterpret_cast<const jbyte*>(text.data()));
    return array;
}

std::string utf8(JNIEnv* env, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return out;
}

void stopBridge() {
    delete CXGameInBuy::ms_pSingleton;
    if (g_layer) g_layer->release();
    g_layer = nullptr;
}

CXGameInBuy& bridge() {
    if (!CXGameInBuy::ms_pSingleton) new CXGameInBuy();
    return *CXGameInBuy::ms_pSingleton;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_CoreProbe_start(JNIEnv*, jclass, jboolean withBanner) {
    stopBridge();
    new CXGameInBuy();
    if (!withBanner) return;
    g_layer = new pf::Layer();
    CXGameInBuy::ms_pSingleton->OnCreateAdView(g_layer);
}

JNIEXPORT void JNICALL Java_CoreProbe_stop(JNIEnv*, jclass) {
    stopBridge();
}

JNIEXPORT jboolean JNICALL Java_CoreProbe_showBanner(JNIEnv*, jclass, jint show) {
    return bridge().OnVisibleAdView(show);
}

JNIEXPORT jboolean JNICALL Java_CoreProbe_interstitial(JNIEnv*, jclass) {
    return bridge().OnVisibleAdFullView();
}

JNIEXPORT jboolean JNICALL Java_CoreProbe_request(JNIEnv*, jclass, jint item) {
    return bridge().OnRequest(item);
}

JNIEXPORT jboolean JNICALL Java_CoreProbe_requestFromNativeThread(JNIEnv*, jclass, jint item) {
    CXGameInBuy& buy = bridge();
    bool accepted = false;
    std::thread thread([&] { accepted = buy.OnRequest(item); });
    thread.join();
    return accepted;
}

JNIEXPORT jboolean JNICALL Java_CoreProbe_callHost(JNIEnv* env, jclass, jstring classPath, jstring method,
                                                   jstring signature, jint arg, jboolean withArg) {
    pf::HostRuntime* host = pf::Director::get().services().host.get();
    if (!host) return false;
    const int value = arg;
    return host->callStaticVoid(utf8(env, classPath), utf8(env, method), utf8(env, signature),
                                withArg ? &value : nullptr);
}

JNIEXPORT jbyteArray JNICALL Java_CoreProbe_uuid(JNIEnv* env, jclass) {
    return bytes(env, bridge().OnDeviceID());
}

JNIEXPORT jbyteArray JNICALL Java_CoreProbe_language(JNIEnv* env, jclass) {
    return bytes(env, bridge().OnCountryCode());
}

JNIEXPORT jbyteArray JNICALL Java_CoreProbe_bridgeCountryCode(JNIEnv* env, jclass) {
    return bytes(env, bridge().m_strCountryCode);
}

JNIEXPORT jintArray JNICALL Java_CoreProbe_deliverPurchases(JNIEnv* env, jclass) {
    std::vector<jint> bought;
    bridge().DeliverPurchases([&bought](int n) { bought.push_back(n); });
    jintArray array = env->NewIntArray(static_cast<jsize>(bought.size()));
    if (array) env->SetIntArrayRegion(array, 0, static_cast<jsize>(bought.size()), bought.data());
    return array;
}

// The phone side's calls into the host class, bound as nativeStart binds them.
JNIEXPORT jboolean JNICALL Java_CoreProbe_bindPhone(JNIEnv* env, jclass) {
    return CXPhoneJava::Bind(env);
}

// A picture through the host's decoder as RGBA bytes, or null when refused.
JNIEXPORT jbyteArray JNICALL Java_CoreProbe_decodeImage(JNIEnv* env, jclass, jbyteArray file) {
    std::vector<unsigned char> in(static_cast<std::size_t>(env->GetArrayLength(file)));
    env->GetByteArrayRegion(file, 0, static_cast<jsize>(in.size()), reinterpret_cast<jbyte*>(in.data()));
    pf::Bitmap out;
    if (!CXPhoneJava::DecodeImage(in, "probe.png", out)) return nullptr;
    return bytes(env, std::string(out.rgba.begin(), out.rgba.end()));
}

// The phone's HTTP service, made as the phone makes its services; the host
// runtime JNI_OnLoad installed stays where it was.
JNIEXPORT void JNICALL Java_CoreProbe_startPhoneHttp(JNIEnv*, jclass) {
    pf::Services services = CXPhoneServices::Make("/nonexistent/data", "/nonexistent/save");
    pf::Director::get().services().host = std::move(services.host);
    g_phoneHttp = std::move(services.http);
    g_phoneAnswers.clear();
}

// The phone's services made when the last run took JNI_OnLoad's host
// runtime with it: OnShowBanner called through the host runtime they hold.
JNIEXPORT jboolean JNICALL Java_CoreProbe_phoneHostAfterARun(JNIEnv*, jclass) {
    std::unique_ptr<pf::HostRuntime> loaded = std::move(pf::Director::get().services().host);
    pf::Services services = CXPhoneServices::Make("/nonexistent/data", "/nonexistent/save");
    const bool called = services.host && services.host->callStaticVoid("com/torvelsoft/rumbolax/torvel",
                                                                       "OnShowBanner", "()V", nullptr);
    pf::Director::get().services().host = std::move(loaded);
    return called;
}

JNIEXPORT void JNICALL Java_CoreProbe_stopPhoneHttp(JNIEnv*, jclass) {
    g_phoneHttp.reset();
}

JNIEXPORT void JNICALL Java_CoreProbe_phoneGet(JNIEnv* env, jclass, jstring url, jstring tag) {
    g_phoneHttp->get(utf8(env, url), utf8(env, tag), [](const std::string& t, const pf::HttpResponse& r) {
        g_phoneAnswers.push_back(t + " " + (r.success ? "ok" : "failed") + " " + std::to_string(r.status) + " " +
                                 r.body);
    });
}

// The frame's poll, then every answer delivered so far: "TAG ok|failed STATUS BODY", one a line.
JNIEXPORT jbyteArray JNICALL Java_CoreProbe_phonePoll(JNIEnv* env, jclass) {
    g_phoneHttp->poll();
    std::string lines;
    for (const std::string& answer : g_phoneAnswers) lines += answer + "\n";
    return bytes(env, lines);
}

}  // extern "C"
