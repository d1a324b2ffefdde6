#pragma once

// Base of the process-wide objects. No lazy creation: the owner creates the
// one instance with new and deletes it; code reaches it through
// ms_pSingleton, which is null whenever no instance is alive.
template <typename T>
class CXSingleton {
public:
    static inline T* ms_pSingleton = nullptr;

    CXSingleton() { ms_pSingleton = static_cast<T*>(this); }
    virtual ~CXSingleton() { ms_pSingleton = nullptr; }
    CXSingleton(const CXSingleton&) = delete;
    CXSingleton& operator=(const CXSingleton&) = delete;

    static T* GetStatic() { return ms_pSingleton; }
};
