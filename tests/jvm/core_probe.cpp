// Natives of CoreProbe: the game's side of the host bridge, driven from the
// JVM test. The host runtime in use is the one JNI_OnLoad installed.

#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "host/CXGameInBuy.h"
#include "platform/Director.h"
#include "platform/Node.h"

namespace {

pf::Layer* g_layer = nullptr;  // the main layer's stand-in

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

}  // extern "C"
