#pragma once

#include <jni.h>

#include <string>

#include "host/HostObject.h"

// A host object held by a JNI global reference, deleted when the last owner lets go.
class JniHostObject : public HostObject {
public:
    // Takes a new global reference to `local`.
    JniHostObject(JavaVM* vm, JNIEnv* env, jobject local, std::string className);
    ~JniHostObject() override;

    std::string className() const override { return _className; }
    jobject get() const { return _ref; }

private:
    JavaVM* _vm;
    jobject _ref;
    std::string _className;
};
