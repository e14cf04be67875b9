/*
 * Finds the calling thread's JNIEnv, attaching the thread if necessary and leaving a thread-local
 * object to detach it at exit.
 */
#include "host/jni/JniThreadEnv.h"

namespace {

struct Detacher {
    JavaVM* vm = nullptr;
    ~Detacher() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};

thread_local Detacher t_detacher;

}  // namespace

JNIEnv* JniThreadEnv::get(JavaVM* vm) {
    if (!vm) {
        return nullptr;
    }
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    if (state != JNI_EDETACHED) {
        return nullptr;
    }
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
        return nullptr;
    }
    // Set only for threads attached here; those that were already attached are left alone.
    t_detacher.vm = vm;
    return attached;
}
