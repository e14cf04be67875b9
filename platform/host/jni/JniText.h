#pragma once

#include <jni.h>

#include <string>

// Text between the library (UTF-8) and the JVM. It always crosses as UTF-16 (NewString /
// GetStringChars): the JVM's "modified UTF-8" calls encode characters outside the basic plane as two
// surrogate triplets and abort on standard 4-byte sequences, so an emoji sent through them would bring
// the VM down. Malformed input becomes U+FFFD instead of being passed on.
class JniText {
public:
    static std::u16string toUtf16(const std::string& utf8);
    static std::string toUtf8(const char16_t* utf16, size_t length);

    // A new local reference; null only when the JVM is out of memory.
    static jstring toJava(JNIEnv* env, const std::string& utf8);
    // "" for a null string.
    static std::string fromJava(JNIEnv* env, jstring text);
};
