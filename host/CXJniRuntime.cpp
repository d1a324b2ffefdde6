#include "host/CXJniRuntime.h"

#include <map>
#include <mutex>

#include "platform/Log.h"

namespace {

// Host classes found so far, as global references. They live as long as the
// process: the VM may be gone by the time a runtime object is destroyed.
std::mutex g_classMutex;
std::map<std::string, jclass> g_classes;

// A pending Java exception is cleared so the next call into the VM works;
// true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

JNIEnv* CXJniRuntime::Env(bool& attached) {
    attached = false;
    if (!m_pVM) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = m_pVM->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("rumbolax-host"), nullptr};
    if (m_pVM->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    attached = true;
    return env;
}

jclass CXJniRuntime::FindClass(JNIEnv* env, const std::string& classPath) {
    {
        std::lock_guard<std::mutex> lock(g_classMutex);
        if (auto it = g_classes.find(classPath); it != g_classes.end()) return it->second;
    }
    // Not under the lock: loading the class runs its static initialiser,
    // which may call back into the library.
    jclass local = env->FindClass(classPath.c_str());
    if (!local) {
        clearException(env);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) return nullptr;
    std::lock_guard<std::mutex> lock(g_classMutex);
    auto [it, inserted] = g_classes.emplace(classPath, global);
    if (!inserted) env->DeleteGlobalRef(global);  // another thread was first
    return it->second;
}

bool CXJniRuntime::PreloadClass(const std::string& classPath) {
    bool attached = false;
    JNIEnv* env = Env(attached);
    if (!env) return false;
    const bool found = FindClass(env, classPath) != nullptr;
    if (!found) pf::log("CXJniRuntime: host class %s not found", classPath.c_str());
    if (attached) m_pVM->DetachCurrentThread();
    return found;
}

bool CXJniRuntime::callStaticVoid(const std::string& classPath, const std::string& method,
                                  const std::string& signature, const int* intArg) {
    const bool takesInt = signature == "(I)V";
    if (!(takesInt && intArg) && signature != "()V") {
        pf::log("CXJniRuntime: cannot call %s%s with this argument", method.c_str(), signature.c_str());
        return false;
    }
    bool attached = false;
    JNIEnv* env = Env(attached);
    if (!env) {
        pf::log("CXJniRuntime: no Java VM for %s", method.c_str());
        return false;
    }
    bool called = false;
    if (jclass cls = FindClass(env, classPath); !cls) {
        pf::log("CXJniRuntime: class %s not found", classPath.c_str());
    } else if (jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str()); !id) {
        clearException(env);
        pf::log("CXJniRuntime: %s.%s%s not found", classPath.c_str(), method.c_str(), signature.c_str());
    } else {
        jvalue args[1] = {};
        if (takesInt) args[0].i = *intArg;
        env->CallStaticVoidMethodA(cls, id, args);
        called = !clearException(env);
        if (!called) pf::log("CXJniRuntime: %s.%s threw", classPath.c_str(), method.c_str());
    }
    if (attached) m_pVM->DetachCurrentThread();
    return called;
}
