#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "platform/Services.h"

// The library's calls into the phone host's class com/torvelsoft/rumbolax/torvel
// for what only the host can do: decode images, draw text, fetch URLs, show
// a message, open a page. They are made on the frame thread, which is the
// host's GL thread and so a thread the Java VM knows.
namespace CXPhoneJava {

// Keeps the VM and the host class and looks up every callback; false (one
// log line naming the first one missing) when the class lacks one.
bool Bind(JNIEnv* env);
void Unbind(JNIEnv* env);
bool IsBound();
// The VM Bind found; null before.
JavaVM* Vm();

// The host's pixels, an int array {width, height, then width x height
// ARGB values, straight alpha, rows top to bottom}, as RGBA bytes. False (one
// log line naming `what`) for a null array, a bad size or a length that does
// not match it. {0, 0} is an empty bitmap.
bool TakePixels(JNIEnv* env, jintArray pixels, const std::string& what, pf::Bitmap& out);

// The callbacks; each false (one log line) when the host throws or answers
// nothing usable.
bool DecodeImage(const std::vector<unsigned char>& bytes, const std::string& what, pf::Bitmap& out);
bool RenderText(const std::string& fontPath, int pointSize, const std::string& utf8, int outline,
                pf::TextAlign align, pf::Bitmap& out);
bool Fetch(const std::string& url, int request);
void ShowMessage(const std::string& title, const std::string& message);
void OpenUrl(const std::string& url);

}  // namespace CXPhoneJava
