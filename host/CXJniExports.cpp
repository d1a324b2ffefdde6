// The host may call these on any thread: each only stores what it was given
// (under the bridge's lock); the frame thread picks it up.

#include "host/CXJniExports.h"

#include <memory>
#include <string>

#include "host/CXGameInBilling.h"
#include "host/CXJniRuntime.h"
#include "host/CXJniText.h"
#include "platform/Director.h"
#include "platform/Log.h"

extern "C" {

// From now on the game's host calls go to the VM's host class.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    auto runtime = std::make_unique<CXJniRuntime>(vm);
    runtime->PreloadClass(CXGameInBilling::kHostClass);
    pf::Director::get().services().host = std::move(runtime);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_torvelsoft_rumbolax_torvel_Purchases(JNIEnv*, jobject, jint n) {
    CXGameInBilling::OnPurchased(n);
}

JNIEXPORT void JNICALL Java_com_torvelsoft_rumbolax_torvel_GetUUID(JNIEnv* env, jobject, jstring uuid) {
    std::string text;
    if (!JStringToUtf8(env, uuid, text)) {
        pf::log("GetUUID: no device id given; the old one is kept");
        return;
    }
    CXGameInBilling::SetUUID(text);
}

JNIEXPORT void JNICALL Java_com_torvelsoft_rumbolax_torvel_GetLanguage(JNIEnv* env, jobject, jstring language) {
    std::string text;
    if (!JStringToUtf8(env, language, text)) {
        pf::log("GetLanguage: no language given; the old one is kept");
        return;
    }
    CXGameInBilling::SetCountryCode(text);
}

}  // extern "C"
