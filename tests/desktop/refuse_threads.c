// Preloaded into the game to play a system at its limit on threads: every
// thread after the first REFUSE_THREADS_AFTER (default 0) is refused with
// EAGAIN, as the system refuses one when its limit is reached.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdlib.h>

typedef int (*create_fn)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

static int granted;

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) {
    static create_fn real;
    if (!real) real = (create_fn)dlsym(RTLD_NEXT, "pthread_create");
    const char* after = getenv("REFUSE_THREADS_AFTER");
    const int allowed = after ? atoi(after) : 0;
    if (__atomic_add_fetch(&granted, 1, __ATOMIC_SEQ_CST) > allowed) return EAGAIN;
    return real(thread, attr, start, arg);
}
