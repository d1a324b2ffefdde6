#pragma once

#include <jni.h>

#include <string>

#include "platform/Services.h"

// The host runtime inside a Java VM: static void methods of host classes,
// called from any thread. A thread the VM does not know is attached for the
// call and detached after it.
class CXJniRuntime : public pf::HostRuntime {
public:
    explicit CXJniRuntime(JavaVM* vm) : m_pVM(vm) {}

    bool callStaticVoid(const std::string& classPath, const std::string& method, const std::string& signature,
                        const int* intArg) override;

    // Looks the class up now and keeps it. Threads the host starts itself
    // see only the system classes, so the library resolves its host class
    // while the VM loads it, on the loading thread.
    bool PreloadClass(const std::string& classPath);

private:
    // The current thread's environment; `attached` tells the caller to
    // detach when done.
    JNIEnv* Env(bool& attached);
    jclass FindClass(JNIEnv* env, const std::string& classPath);

    JavaVM* m_pVM;
};
