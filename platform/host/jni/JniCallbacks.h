#pragma once

#include <jni.h>

#include <string>
#include <vector>

// The host's native callbacks. Each is exported under the JNI name of its class
// (Java_com_kormo_tarvelo_<path>_<method>) and forwards to HostCallbacks, which hands it to the frame
// loop. Text arguments are read as UTF-16.
class JniCallbacks {
public:
    struct Native {
        const char* classPath;
        const char* name;
        const char* descriptor;
        void* function;
    };

    // Every callback, with the Java declaration it binds to.
    static const std::vector<Native>& natives();
    // Binds the callbacks to the host classes explicitly (needed when the library is linked statically
    // and the JVM cannot find the exported names). Classes the JVM cannot find are skipped; answers
    // how many classes were bound.
    static int registerNatives(JNIEnv* env);
};
