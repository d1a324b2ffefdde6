#pragma once

// Base of the process-wide objects. No lazy creation: the owner creates the
// one instance with new and deletes it; code reaches it through
// ms_pSingleton, which is null whenever no instance is alive.
template <typename T>
class CXSingleton {
public:
    static inline T* ms_pSingleton = nullptr;

    virtual ~CXSingleton() { ms_pSingleton = nullptr; }
    CXSingleton(const CXSingleton&) = delete;
    CXSingleton& operator=(const CXSingleton&) = delete;

    static T* GetStatic() { return ms_pSingleton; }

protected:
    // The derived constructor passes its own `this`: the base cannot cast
    // itself down while the derived object is still being built.
    explicit CXSingleton(T* self) { ms_pSingleton = self; }
};
