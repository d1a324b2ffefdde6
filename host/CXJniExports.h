#pragma once

// The entry points the host's Java VM calls (class com.torvelsoft.rumbolax.torvel).
// JNI_OnLoad, declared by jni.h, installs the VM's host runtime in the Director.

#include <jni.h>

extern "C" {

// A purchase of store item `n` finished; the game server credits it on the
// next frame.
JNIEXPORT void JNICALL Java_com_torvelsoft_rumbolax_torvel_Purchases(JNIEnv* env, jobject object, jint n);
// The device id, the source of the player's user id.
JNIEXPORT void JNICALL Java_com_torvelsoft_rumbolax_torvel_GetUUID(JNIEnv* env, jobject object, jstring uuid);
// The language ("kr" for Korean); delivered before the game starts.
JNIEXPORT void JNICALL Java_com_torvelsoft_rumbolax_torvel_GetLanguage(JNIEnv* env, jobject object,
                                                                       jstring language);

}  // extern "C"
