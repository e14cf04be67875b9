#pragma once

#include <jni.h>

// The JNIEnv of the calling thread. A thread the JVM does not know yet is attached on first use and
// detached again when it ends, so worker threads may call the host too.
class JniThreadEnv {
public:
    // Null when the thread cannot be attached.
    static JNIEnv* get(JavaVM* vm);
};
