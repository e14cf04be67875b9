#pragma once

#include <jni.h>

#include "host/HostBackend.h"

// The phone's host: every call goes through JNI to the host's Java classes, with the method looked up
// by name and descriptor each time. A missing class or method, or an exception thrown by the host
// method, makes the call missing (the exception is cleared, never left pending).
class JniHostBackend : public HostBackend {
public:
    // `classLoader` (optional) is the loader of the host's classes: threads the JVM attached later only
    // see the system classes through FindClass, so host classes are loaded through it when given.
    JniHostBackend(JavaVM* vm, jobject classLoader = nullptr);
    ~JniHostBackend() override;
    JniHostBackend(const JniHostBackend&) = delete;
    JniHostBackend& operator=(const JniHostBackend&) = delete;

    std::optional<HostValue> callStatic(const std::string& classPath, const std::string& method,
                                        const std::string& descriptor,
                                        const std::vector<HostValue>& args) override;
    std::optional<HostValue> callMethod(const HostObject& object, const std::string& method,
                                        const std::string& descriptor,
                                        const std::vector<HostValue>& args) override;
    // Reads the asset through the manager's open(name) stream.
    std::optional<std::vector<unsigned char>> readAsset(const HostObject& assetManager,
                                                        const std::string& path) override;

    // A local reference to the class, or null (with no exception pending).
    jclass findClass(JNIEnv* env, const std::string& classPath) const;

private:
    std::optional<HostValue> invoke(JNIEnv* env, jclass cls, jobject target, const std::string& method,
                                    const std::string& descriptor, const std::vector<HostValue>& args);

    JavaVM* _vm;
    jobject _classLoader = nullptr;
};
