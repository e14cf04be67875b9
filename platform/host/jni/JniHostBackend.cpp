/*
 * Carries out calls to Java methods and asset reads over JNI. An entry point gets the calling
 * thread's JNIEnv, opens a local frame and finds a class; callStatic and callMethod then meet in
 * invoke, which matches the arguments to the descriptor, converts them to jvalues, makes the call
 * and converts the result back. Failures come out as nullopt, and a pending exception has to be
 * cleared on the way because most JNI functions may not be called while one is pending. Whatever
 * must outlive the frame is copied into C++ values or held by a global reference.
 */
#include "host/jni/JniHostBackend.h"

#include <algorithm>

#include "host/HostSignature.h"
#include "host/jni/JniHostObject.h"
#include "host/jni/JniText.h"
#include "host/jni/JniThreadEnv.h"

namespace {

// Clears a pending exception; true when there was one.
bool cleared(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return true;
    }
    return false;
}

// Pops the local frame pushed for a call on every way out.
struct LocalFrame {
    JNIEnv* env;
    bool pushed;
    // A failed push leaves an OutOfMemoryError pending and no frame to pop, so `pushed` keeps the
    // destructor from popping a frame that belongs to the caller.
    LocalFrame(JNIEnv* e, jint capacity) : env(e), pushed(e->PushLocalFrame(capacity) == 0) {}
    ~LocalFrame() {
        if (pushed) {
            // Frees the local references made since the push. Passing nullptr carries none of them
            // out, so results must be converted or made global before the frame ends.
            env->PopLocalFrame(nullptr);
        }
    }
};

// Borrows the global reference, so the HostValue must stay alive for as long as the result is
// used. A null object, or one that is not a JniHostObject, is passed to Java as null.
jobject objectRef(const HostValue& v) {
    auto* o = dynamic_cast<JniHostObject*>(v.asObject().get());
    return o ? o->get() : nullptr;
}

}  // namespace

JniHostBackend::JniHostBackend(JavaVM* vm, jobject classLoader) : _vm(vm) {
    JNIEnv* env = JniThreadEnv::get(vm);
    if (env && classLoader) {
        // The caller's reference may be a local one, valid only on its own thread and until its
        // native call returns, so a global one is kept for later lookups from other threads.
        _classLoader = env->NewGlobalRef(classLoader);
    }
}

JniHostBackend::~JniHostBackend() {
    JNIEnv* env = JniThreadEnv::get(_vm);
    if (env && _classLoader) {
        env->DeleteGlobalRef(_classLoader);
    }
}

jclass JniHostBackend::findClass(JNIEnv* env, const std::string& classPath) const {
    if (!_classLoader) {
        jclass cls = env->FindClass(classPath.c_str());
        cleared(env);
        return cls;
    }
    // ClassLoader.loadClass takes dotted names while FindClass takes slashes: "java/lang/String"
    // becomes "java.lang.String" here.
    std::string dotted = classPath;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    jclass loaderClass = env->GetObjectClass(_classLoader);
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    // Released at once because this method is public and pushes no frame of its own. The method ID
    // stays valid without it, since the loader held by _classLoader keeps its class loaded.
    env->DeleteLocalRef(loaderClass);
    if (!loadClass) {
        cleared(env);
        return nullptr;
    }
    jstring name = JniText::toJava(env, dotted);
    auto cls = static_cast<jclass>(env->CallObjectMethod(_classLoader, loadClass, name));
    env->DeleteLocalRef(name);
    // loadClass reports an unknown class by throwing, and the value returned by a call that threw
    // must not be used.
    if (cleared(env)) {
        return nullptr;
    }
    return cls;
}

std::optional<HostValue> JniHostBackend::callStatic(const std::string& classPath, const std::string& method,
                                                    const std::string& descriptor,
                                                    const std::vector<HostValue>& args) {
    JNIEnv* env = JniThreadEnv::get(_vm);
    if (!env) {
        return std::nullopt;
    }
    // Room for one reference per argument plus 16 for classes, the result and temporaries: three
    // arguments reserve 19.
    LocalFrame frame(env, static_cast<jint>(16 + args.size()));
    if (!frame.pushed) {
        cleared(env);
        return std::nullopt;
    }
    jclass cls = findClass(env, classPath);
    if (!cls) {
        return std::nullopt;
    }
    return invoke(env, cls, nullptr, method, descriptor, args);
}

std::optional<HostValue> JniHostBackend::callMethod(const HostObject& object, const std::string& method,
                                                    const std::string& descriptor,
                                                    const std::vector<HostValue>& args) {
    // An object that is not a JniHostObject has no jobject to call on, so the call counts as
    // missing.
    const auto* jniObject = dynamic_cast<const JniHostObject*>(&object);
    JNIEnv* env = JniThreadEnv::get(_vm);
    if (!jniObject || !jniObject->get() || !env) {
        return std::nullopt;
    }
    LocalFrame frame(env, static_cast<jint>(16 + args.size()));
    if (!frame.pushed) {
        cleared(env);
        return std::nullopt;
    }
    // The object's own class, so that subclasses' methods (the game calls) are found.
    jclass cls = env->GetObjectClass(jniObject->get());
    return invoke(env, cls, jniObject->get(), method, descriptor, args);
}

// Shared by static and instance calls: a null `target` selects the static lookup and call
// functions, otherwise `cls` must be the target's class. The caller must have pushed a local
// frame, because the references made here are mostly left for it to free.
std::optional<HostValue> JniHostBackend::invoke(JNIEnv* env, jclass cls, jobject target,
                                                const std::string& method, const std::string& descriptor,
                                                const std::vector<HostValue>& args) {
    const HostSignature sig = HostSignature::parse(descriptor);
    // Has to come before the conversion loop, which indexes the signature's arguments by position
    // in `args` and reads each value as the declared kind.
    if (!sig.accepts(args)) {
        return std::nullopt;
    }
    jmethodID id = target ? env->GetMethodID(cls, method.c_str(), descriptor.c_str())
                          : env->GetStaticMethodID(cls, method.c_str(), descriptor.c_str());
    if (!id) {
        // A failed lookup returns null and also leaves a NoSuchMethodError pending.
        cleared(env);
        return std::nullopt;
    }
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const HostValue& a = args[i];
        jvalue& v = values[i];
        // The descriptor's kind decides which jvalue member is set, because the JVM reads the
        // union by the method's signature.
        switch (sig.arguments()[i]) {
            case HostValue::Kind::kBool:
                v.z = a.asBool() ? JNI_TRUE : JNI_FALSE;
                break;
            case HostValue::Kind::kInt:
                v.i = a.asInt();
                break;
            case HostValue::Kind::kFloat:
                v.f = a.asFloat();
                break;
            case HostValue::Kind::kString:
                v.l = JniText::toJava(env, a.asString());
                break;
            case HostValue::Kind::kObject:
                v.l = objectRef(a);
                break;
            case HostValue::Kind::kIntArray: {
                const std::vector<int32_t>& ints = a.asIntArray();
                jintArray array = env->NewIntArray(static_cast<jsize>(ints.size()));
                // A null array means the allocation failed and an exception is pending, so the
                // fill is skipped and the check after the switch ends the call.
                if (array && !ints.empty()) {
                    env->SetIntArrayRegion(array, 0, static_cast<jsize>(ints.size()),
                                           reinterpret_cast<const jint*>(ints.data()));
                }
                v.l = array;
                break;
            }
            case HostValue::Kind::kStringArray: {
                const std::vector<std::string>& texts = a.asStringArray();
                jclass stringClass = env->FindClass("java/lang/String");
                jobjectArray array =
                    env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
                for (size_t k = 0; array && k < texts.size(); ++k) {
                    jstring s = JniText::toJava(env, texts[k]);
                    env->SetObjectArrayElement(array, static_cast<jsize>(k), s);
                    // The array now refers to the string itself. Without this delete, a list of
                    // 1000 texts would pile up 1000 local references in a frame sized for a few.
                    env->DeleteLocalRef(s);
                }
                v.l = array;
                break;
            }
            case HostValue::Kind::kVoid:
                break;
        }
        // Checked after each argument, since converting the next one would call JNI with the
        // exception still pending.
        if (cleared(env)) {
            return std::nullopt;  // out of memory building the arguments
        }
    }
    const jvalue* a = values.data();
    // For a void method this default value is what is returned, so a void call that succeeded
    // still differs from nullopt.
    HostValue result;
    switch (sig.result()) {
        case HostValue::Kind::kVoid:
            target ? env->CallVoidMethodA(target, id, a) : env->CallStaticVoidMethodA(cls, id, a);
            break;
        case HostValue::Kind::kBool:
            result = HostValue::ofBool((target ? env->CallBooleanMethodA(target, id, a)
                                               : env->CallStaticBooleanMethodA(cls, id, a)) == JNI_TRUE);
            break;
        case HostValue::Kind::kInt:
            result = HostValue::ofInt(target ? env->CallIntMethodA(target, id, a)
                                             : env->CallStaticIntMethodA(cls, id, a));
            break;
        case HostValue::Kind::kFloat:
            result = HostValue::ofFloat(target ? env->CallFloatMethodA(target, id, a)
                                               : env->CallStaticFloatMethodA(cls, id, a));
            break;
        case HostValue::Kind::kString:
        case HostValue::Kind::kObject:
        case HostValue::Kind::kIntArray:
        // These four kinds are all references in Java, so they share one object call and differ
        // only in how the result is unpacked.
        case HostValue::Kind::kStringArray: {
            jobject r =
                target ? env->CallObjectMethodA(target, id, a) : env->CallStaticObjectMethodA(cls, id, a);
            // After a throw `r` has no meaning and must not be converted. The break leaves the
            // switch, and the check below clears the exception and answers nullopt.
            if (env->ExceptionCheck()) {
                break;
            }
            if (sig.result() == HostValue::Kind::kString) {
                result = HostValue::ofString(JniText::fromJava(env, static_cast<jstring>(r)));
            } else if (sig.result() == HostValue::Kind::kObject) {
                // JniHostObject takes its own global reference, so the object survives the frame
                // being popped. Its class name comes from the signature, not from the object's
                // runtime class.
                result = HostValue::ofObject(
                    r ? std::make_shared<JniHostObject>(_vm, env, r, sig.resultClass()) : nullptr);
            } else if (sig.result() == HostValue::Kind::kIntArray) {
                // A null array from Java and an empty one both become an empty vector.
                std::vector<int32_t> ints;
                if (r) {
                    auto array = static_cast<jintArray>(r);
                    ints.resize(static_cast<size_t>(env->GetArrayLength(array)));
                    env->GetIntArrayRegion(array, 0, static_cast<jsize>(ints.size()),
                                           reinterpret_cast<jint*>(ints.data()));
                }
                result = HostValue::ofIntArray(std::move(ints));
            } else {
                std::vector<std::string> texts;
                if (r) {
                    auto array = static_cast<jobjectArray>(r);
                    const jsize n = env->GetArrayLength(array);
                    for (jsize k = 0; k < n; ++k) {
                        auto s = static_cast<jstring>(env->GetObjectArrayElement(array, k));
                        texts.push_back(JniText::fromJava(env, s));
                        env->DeleteLocalRef(s);
                    }
                }
                result = HostValue::ofStringArray(std::move(texts));
            }
            break;
        }
    }
    // Also covers exceptions raised while the result was being converted, not just those from the
    // method itself.
    if (cleared(env)) {
        return std::nullopt;  // the host method threw
    }
    return result;
}

std::optional<std::vector<unsigned char>> JniHostBackend::readAsset(const HostObject& assetManager,
                                                                    const std::string& path) {
    const auto* manager = dynamic_cast<const JniHostObject*>(&assetManager);
    JNIEnv* env = JniThreadEnv::get(_vm);
    if (!manager || !manager->get() || !env) {
        return std::nullopt;
    }
    LocalFrame frame(env, 16);
    if (!frame.pushed) {
        cleared(env);
        return std::nullopt;
    }
    jclass managerClass = env->GetObjectClass(manager->get());
    jmethodID open = env->GetMethodID(managerClass, "open", "(Ljava/lang/String;)Ljava/io/InputStream;");
    if (!open) {
        cleared(env);
        return std::nullopt;
    }
    jobject stream = env->CallObjectMethod(manager->get(), open, JniText::toJava(env, path));
    // open signals a missing asset with an exception, not with a null stream.
    if (cleared(env) || !stream) {
        return std::nullopt;  // no such asset
    }
    jclass streamClass = env->GetObjectClass(stream);
    jmethodID read = env->GetMethodID(streamClass, "read", "([B)I");
    jmethodID close = env->GetMethodID(streamClass, "close", "()V");
    if (!read || !close) {
        cleared(env);
        return std::nullopt;
    }
    // One Java buffer is reused for all reads; a 40000-byte asset needs at least three of them,
    // plus the one that reports the end.
    constexpr jsize kChunk = 16384;
    jbyteArray buffer = env->NewByteArray(kChunk);
    std::vector<unsigned char> bytes;
    bool failed = !buffer;
    while (!failed) {
        const jint n = env->CallIntMethod(stream, read, buffer);
        if (cleared(env)) {
            failed = true;
            break;
        }
        // read answers -1 at the end of the stream.
        if (n < 0) {
            break;
        }
        // A read may fill only part of the buffer, and the rest still holds older data, so exactly
        // n bytes are appended.
        const size_t at = bytes.size();
        bytes.resize(at + static_cast<size_t>(n));
        env->GetByteArrayRegion(buffer, 0, n, reinterpret_cast<jbyte*>(bytes.data() + at));
    }
    // Runs after a failed read too, whose exception was cleared in the loop. An exception from
    // close is dropped and does not discard the bytes already read.
    env->CallVoidMethod(stream, close);
    cleared(env);
    // A partly read asset is dropped rather than returned short. An empty asset is still a
    // success, with an empty vector.
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}
