/*
 * Carries calls from the game into static methods of the Java host class and turns their answers
 * into C++ values. Binding fills one shared record with the VM, the class and its method ids, and
 * every callback reads that record, so binding must come first and unbinding last. A callback gets
 * the environment of the current thread, converts its arguments, calls the host, clears any
 * exception and then frees its local references. Failures become a log line and, where there is a
 * result, false; no Java exception is left pending for the caller.
 */
#include "phone/CXPhoneJava.h"

#include <cstdint>

#include "platform/Log.h"

namespace CXPhoneJava {

namespace {

constexpr const char* kHostClass = "com/torvelsoft/rumbolax/torvel";
constexpr std::int64_t kMaxPixels = 4096 * 4096;  // larger than any texture the phone's GL takes

// Method ids hold only while their class stays loaded. The global reference keeps it loaded, so
// the class and the ids are set and dropped together.
struct Callbacks {
    JavaVM* vm = nullptr;
    jclass host = nullptr;  // global reference
    jmethodID decodeImage = nullptr, renderText = nullptr, fetch = nullptr, showMessage = nullptr,
              openUrl = nullptr;
};
Callbacks g_java;

// GetEnv does not attach a thread: on one the VM does not know it fails, and the result is null.
JNIEnv* currentEnv() {
    JNIEnv* env = nullptr;
    if (!g_java.vm || g_java.vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return env;
}

// The environment of a bound frame thread, or null with a log line.
JNIEnv* frameEnv(const char* call) {
    JNIEnv* env = g_java.host ? currentEnv() : nullptr;
    if (!env) pf::log("CXPhoneJava: %s without the host class on a Java thread", call);
    return env;
}

// Most JNI calls are not allowed while an exception is pending, so this runs right after a host
// call, before anything but reference deletes. True means the call's result must not be used.
bool threw(JNIEnv* env, const char* call) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    pf::log("CXPhoneJava: the host threw in %s", call);
    return true;
}

// UTF-8 as a host string. Java's own "modified UTF-8" reader would refuse
// characters outside the basic plane, so the text goes over as UTF-16.
jstring newString(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> units;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // A stray continuation byte (0x80 to 0xBF) also gets length 1; the check after the loop
        // turns it into U+FFFD.
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The shift leaves just the payload bits of the lead byte: for length 3 the mask is 0x0F,
        // for length 2 it is 0x1F.
        std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        bool whole = i + static_cast<std::size_t>(length) <= utf8.size();
        for (int k = 1; whole && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            whole = (next & 0xC0u) == 0x80u;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (!whole || (length == 1 && lead >= 0x80) || code > 0x10FFFF) code = 0xFFFD;
        // After a broken sequence only the lead byte is skipped, so the next good character
        // survives: the bytes E2 41 give U+FFFD and then "A".
        i += whole ? static_cast<std::size_t>(length) : 1;
        if (code >= 0x10000) {
            // Splits a character beyond the basic plane into a surrogate pair: U+1F600 leaves
            // 0xF600, which gives 0xD83D and 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(code));
        }
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

jmethodID method(JNIEnv* env, const char* name, const char* signature) {
    jmethodID id = env->GetStaticMethodID(g_java.host, name, signature);
    if (!id) {
        // A failed lookup leaves a NoSuchMethodError pending, which must go before the next
        // lookup.
        env->ExceptionClear();
        pf::log("CXPhoneJava: %s.%s%s not found", kHostClass, name, signature);
    }
    return id;
}

}  // namespace

bool Bind(JNIEnv* env) {
    // Drops an earlier binding first, or its global reference would leak on a second Bind.
    Unbind(env);
    jclass local = env->FindClass(kHostClass);
    if (!local) {
        env->ExceptionClear();
        pf::log("CXPhoneJava: host class %s not found", kHostClass);
        return false;
    }
    if (env->GetJavaVM(&g_java.vm) != JNI_OK) g_java.vm = nullptr;
    // The local reference from FindClass dies when the native call returns to Java; later frames
    // need a global one.
    g_java.host = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    g_java.decodeImage = method(env, "DecodeImage", "([B)[I");
    g_java.renderText = method(env, "RenderText", "(Ljava/lang/String;ILjava/lang/String;II)[I");
    g_java.fetch = method(env, "Fetch", "(Ljava/lang/String;I)V");
    g_java.showMessage = method(env, "ShowMessage", "(Ljava/lang/String;Ljava/lang/String;)V");
    g_java.openUrl = method(env, "OpenUrl", "(Ljava/lang/String;)V");
    // A class with some callbacks missing counts as not bound at all, so the callbacks need to
    // test only the class and not each id.
    if (g_java.decodeImage && g_java.renderText && g_java.fetch && g_java.showMessage && g_java.openUrl) return true;
    Unbind(env);
    return false;
}

void Unbind(JNIEnv* env) {
    if (g_java.host) env->DeleteGlobalRef(g_java.host);
    JavaVM* vm = g_java.vm;  // the process has one VM: it stays known
    g_java = Callbacks{};
    g_java.vm = vm;
}

bool IsBound() { return g_java.host != nullptr; }

JavaVM* Vm() { return g_java.vm; }

// Everything is checked before `out` is written, so a refused array leaves the bitmap as it was.
bool TakePixels(JNIEnv* env, jintArray pixels, const std::string& what, pf::Bitmap& out) {
    if (!pixels) {
        pf::log("CXPhoneJava: no pixels for %s", what.c_str());
        return false;
    }
    const jsize length = env->GetArrayLength(pixels);
    jint size[2] = {};
    if (length >= 2) env->GetIntArrayRegion(pixels, 0, 2, size);
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and match an array holding
    // nothing but the two sizes.
    const std::int64_t count = std::int64_t{size[0]} * size[1];
    // The length must match exactly: a 2 x 3 image needs 8 ints, two for the size and six pixels.
    // The length test comes first because a shorter array leaves the sizes at 0.
    if (length < 2 || size[0] < 0 || size[1] < 0 || count > kMaxPixels || length - 2 != count) {
        pf::log("CXPhoneJava: bad pixels for %s (%d ints for %d x %d)", what.c_str(), static_cast<int>(length),
                static_cast<int>(size[0]), static_cast<int>(size[1]));
        return false;
    }
    std::vector<jint> argb(static_cast<std::size_t>(count));
    if (count > 0) env->GetIntArrayRegion(pixels, 2, static_cast<jsize>(count), argb.data());
    out.width = size[0];
    out.height = size[1];
    out.rgba.resize(argb.size() * 4);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        // Unsigned, so the shifts bring in no sign bits. 0x80FF0000, half-transparent red, becomes
        // the bytes FF 00 00 80.
        const auto p = static_cast<std::uint32_t>(argb[i]);
        out.rgba[i * 4 + 0] = static_cast<unsigned char>(p >> 16);
        out.rgba[i * 4 + 1] = static_cast<unsigned char>(p >> 8);
        out.rgba[i * 4 + 2] = static_cast<unsigned char>(p);
        out.rgba[i * 4 + 3] = static_cast<unsigned char>(p >> 24);
    }
    return true;
}

bool DecodeImage(const std::vector<unsigned char>& bytes, const std::string& what, pf::Bitmap& out) {
    JNIEnv* env = frameEnv("DecodeImage");
    if (!env) return false;
    jbyteArray file = env->NewByteArray(static_cast<jsize>(bytes.size()));
    // Null means the VM had no memory for the array; the exception it raised is cleared by threw.
    if (!file) {
        threw(env, "DecodeImage");
        return false;
    }
    env->SetByteArrayRegion(file, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
    auto pixels = static_cast<jintArray>(env->CallStaticObjectMethod(g_java.host, g_java.decodeImage, file));
    // Local references are freed by hand, since one native call may load many images and the VM
    // would otherwise hold them all until it returns. Deleting is allowed with an exception
    // pending.
    env->DeleteLocalRef(file);
    bool ok = !threw(env, "DecodeImage");
    // A null answer without an exception is logged here, and TakePixels is then skipped so the
    // failure gives one line, not two.
    if (ok && !pixels) pf::log("CXPhoneJava: cannot decode %s", what.c_str());
    ok = ok && pixels && TakePixels(env, pixels, what, out);
    if (pixels) env->DeleteLocalRef(pixels);
    return ok;
}

// The alignment crosses as the enum's number, so the host must use the same numbering as
// pf::TextAlign.
bool RenderText(const std::string& fontPath, int pointSize, const std::string& utf8, int outline,
                pf::TextAlign align, pf::Bitmap& out) {
    JNIEnv* env = frameEnv("RenderText");
    if (!env) return false;
    jstring font = newString(env, fontPath);
    jstring text = newString(env, utf8);
    jintArray pixels = nullptr;
    if (font && text)
        pixels = static_cast<jintArray>(env->CallStaticObjectMethod(
            g_java.host, g_java.renderText, font, static_cast<jint>(pointSize), text, static_cast<jint>(outline),
            static_cast<jint>(align)));
    // threw stands first so that an exception is cleared even when a string could not be made and
    // the rest is skipped.
    bool ok = !threw(env, "RenderText") && font && text && TakePixels(env, pixels, "text", out);
    for (jobject local : {static_cast<jobject>(font), static_cast<jobject>(text), static_cast<jobject>(pixels)})
        if (local) env->DeleteLocalRef(local);
    return ok;
}

// True means just that the host took the request. The answer comes later through the native
// Fetched with the same number; on false the caller has to supply the failed answer itself.
bool Fetch(const std::string& url, int request) {
    JNIEnv* env = frameEnv("Fetch");
    if (!env) return false;
    jstring address = newString(env, url);
    if (address) env->CallStaticVoidMethod(g_java.host, g_java.fetch, address, static_cast<jint>(request));
    const bool ok = !threw(env, "Fetch") && address;
    if (address) env->DeleteLocalRef(address);
    return ok;
}

void ShowMessage(const std::string& title, const std::string& message) {
    JNIEnv* env = frameEnv("ShowMessage");
    if (!env) return;
    jstring t = newString(env, title);
    jstring m = newString(env, message);
    if (t && m) env->CallStaticVoidMethod(g_java.host, g_java.showMessage, t, m);
    // Clears an exception from the host or from a failed string; with no result to return, the log
    // line is the only trace.
    threw(env, "ShowMessage");
    if (t) env->DeleteLocalRef(t);
    if (m) env->DeleteLocalRef(m);
}

void OpenUrl(const std::string& url) {
    JNIEnv* env = frameEnv("OpenUrl");
    if (!env) return;
    jstring address = newString(env, url);
    if (address) env->CallStaticVoidMethod(g_java.host, g_java.openUrl, address);
    threw(env, "OpenUrl");
    if (address) env->DeleteLocalRef(address);
}

}  // namespace CXPhoneJava
