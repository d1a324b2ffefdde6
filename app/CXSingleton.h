#pragma once

// Base of the process-wide objects. No lazy creation: the owner creates the
// one instance with new and deletes it; code reaches it through
// ms_pSingleton, which is null whenever no instance is alive.
template <typename T>
class CXSingleton {
public:
    static inline T* ms_pSingleton = nullptr;

    // The object is not a T yet while this base is built, so a static_cast
    // here is undefined; T derives from this class first, so the address is
    // the T's own.
    CXSingleton() { ms_pSingleton = reinterpret_cast<T*>(this); }
    virtual ~CXSingleton() { ms_pSingleton = nullptr; }
    CXSingleton(const CXSingleton&) = delete;
    CXSingleton& operator=(const CXSingleton&) = delete;

    static T* GetStatic() { return ms_pSingleton; }
};
