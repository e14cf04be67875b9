/*
 * Promotes a local reference to a global one, so the object outlives its JNI frame and can be
 * released on another thread.
 */
#include "host/jni/JniHostObject.h"

#include "host/jni/JniThreadEnv.h"

JniHostObject::JniHostObject(JavaVM* vm, JNIEnv* env, jobject local, std::string className)
    : _vm(vm), _ref(env->NewGlobalRef(local)), _className(std::move(className)) {}

JniHostObject::~JniHostObject() {
    if (JNIEnv* env = JniThreadEnv::get(_vm)) {
        if (_ref) {
            env->DeleteGlobalRef(_ref);
        }
    }
}
