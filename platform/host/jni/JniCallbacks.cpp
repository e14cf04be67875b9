/*
 * Carries calls from the app's Java classes to the shared HostCallbacks object and binds those
 * entry points to the Java VM. Each exported function turns its JNI arguments into plain C++
 * values, forwards them to one HostCallbacks method and converts the answer, if there is one, so
 * that no JNI type goes further in. natives() lists the same functions with their class, name and
 * descriptor, and registerNatives() hands that table to the VM class by class. A changed Java
 * signature therefore has to be followed in both the function and its table row.
 */
#include "host/jni/JniCallbacks.h"

#include <map>

#include "host/HostCallbacks.h"
#include "host/jni/JniText.h"

namespace {

// Asks for the shared object anew on each native call, so no pointer to it is kept here.
HostCallbacks* callbacks() {
    return HostCallbacks::sharedInstance();
}

}  // namespace

extern "C" {

// Tarvelo
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_Tarvelo_nativeOnBackKeyPressed(JNIEnv*, jobject) {
    callbacks()->nativeOnBackKeyPressed();
}
// The exported name follows JNI's rule: Java_, the package and class with '_' for each dot, then
// the method. Renaming any of these on the Java side breaks both the lookup by symbol and the
// table row in natives().
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_Tarvelo_nativeOnWillEnterBackground(JNIEnv*, jobject) {
    callbacks()->nativeOnWillEnterBackground();
}
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_Tarvelo_nativeOnDidEnterForeground(JNIEnv*, jobject) {
    callbacks()->nativeOnDidEnterForeground();
}
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_Tarvelo_nativeSetCredentialsAfterRegister(JNIEnv* env, jobject,
                                                                                        jstring user,
                                                                                        jstring pass) {
    // The order counts beyond this call: HostLog::write() hides the second argument of a record
    // with this method name.
    callbacks()->nativeSetCredentialsAfterRegister(JniText::fromJava(env, user),
                                                   JniText::fromJava(env, pass));
}

// AndroidUtils
JNIEXPORT jstring JNICALL Java_com_kormo_tarvelo_AndroidUtils_nativeGetLocalizedString(JNIEnv* env, jobject,
                                                                                       jstring key) {
    // The only native here that returns a string, hence the only descriptor in the table that ends
    // in Ljava/lang/String; instead of V or Z.
    return JniText::toJava(env, callbacks()->nativeGetLocalizedString(JniText::fromJava(env, key)));
}

// KeyboardInput
JNIEXPORT jboolean JNICALL Java_com_kormo_tarvelo_KeyboardInput_nativeOnKeyboardInputTextChanged(JNIEnv*,
                                                                                                 jobject,
                                                                                                 jint id) {
    // The answer goes back to Java as a jboolean, which is the Z at the end of "(I)Z" in the
    // table.
    return callbacks()->nativeOnKeyboardInputTextChanged(id) ? JNI_TRUE : JNI_FALSE;
}
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_KeyboardInput_nativeOnKeyboardInputDone(JNIEnv*, jobject,
                                                                                      jint id) {
    callbacks()->nativeOnKeyboardInputDone(id);
}

// CompassReader
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_CompassReader_nativeOnCompassUpdate(JNIEnv*, jobject,
                                                                                  jfloat heading) {
    callbacks()->nativeOnCompassUpdate(heading);
}

// ads/BannerAd
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_ads_BannerAd_nativeOnBannerAdLoad(JNIEnv*, jobject) {
    callbacks()->nativeOnBannerAdLoad();
}
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_ads_BannerAd_nativeOnBannerAdLoadFailed(JNIEnv*, jobject) {
    callbacks()->nativeOnBannerAdLoadFailed();
}
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_ads_BannerAd_nativeOnBannerAdClick(JNIEnv*, jobject) {
    callbacks()->nativeOnBannerAdClick();
}

// radioplayer/RadioPlayer
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_radioplayer_RadioPlayer_nativeOnReadyToPlay(JNIEnv*, jobject) {
    callbacks()->nativeOnReadyToPlay();
}
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_radioplayer_RadioPlayer_nativeOnLoadError(JNIEnv*, jobject) {
    callbacks()->nativeOnLoadError();
}
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_radioplayer_RadioPlayer_nativeOnMetadataReceived(JNIEnv* env,
                                                                                               jobject,
                                                                                               jstring text) {
    callbacks()->nativeOnMetadataReceived(JniText::fromJava(env, text));
}
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_radioplayer_RadioPlayer_nativeOnBufferingBegan(JNIEnv*,
                                                                                             jobject) {
    callbacks()->nativeOnBufferingBegan();
}
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_radioplayer_RadioPlayer_nativeOnBufferingEnded(JNIEnv*,
                                                                                             jobject) {
    callbacks()->nativeOnBufferingEnded();
}

// nativewebview/NativeWebView
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_nativewebview_NativeWebView_nativeOnBeginLoad(JNIEnv*,
                                                                                            jobject) {
    // NativeWebView and XWalkNativeWebView use the same Java method names for loading, so
    // HostCallbacks has a separate pair of methods for each. Swapping them would report one view's
    // load as the other's.
    callbacks()->nativeWebViewOnBeginLoad();
}
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_nativewebview_NativeWebView_nativeOnEndLoad(JNIEnv*, jobject,
                                                                                          jboolean ok) {
    // A jboolean is an unsigned byte; comparing it with JNI_TRUE makes a real bool of it, and only
    // the value 1 counts as success.
    callbacks()->nativeWebViewOnEndLoad(ok == JNI_TRUE);
}

// nativewebview/XWalkNativeWebView
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_nativewebview_XWalkNativeWebView_nativeOnBeginLoad(JNIEnv*,
                                                                                                 jobject) {
    callbacks()->xwalkWebViewOnBeginLoad();
}
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_nativewebview_XWalkNativeWebView_nativeOnEndLoad(JNIEnv*,
                                                                                               jobject,
                                                                                               jboolean ok) {
    callbacks()->xwalkWebViewOnEndLoad(ok == JNI_TRUE);
}
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_nativewebview_XWalkNativeWebView_nativeOnNativeCall(
    JNIEnv* env, jobject, jstring name, jstring json) {
    // The JSON is passed on as text; nothing here parses it or checks its form.
    callbacks()->xwalkWebViewOnNativeCall(JniText::fromJava(env, name), JniText::fromJava(env, json));
}

// nativewebview/MMOWebView and MinigameWebView
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_nativewebview_MMOWebView_nativeOnCloseMMO(JNIEnv*, jobject) {
    callbacks()->nativeOnCloseMMO();
}
JNIEXPORT void JNICALL Java_com_kormo_tarvelo_nativewebview_MinigameWebView_nativeOnPauseMinigame(JNIEnv*,
                                                                                                  jobject) {
    callbacks()->nativeOnPauseMinigame();
}

}  // extern "C"

// The table of all the functions above, built on the first call and kept until the program ends,
// so the returned reference stays valid. In a descriptor the parentheses hold the parameter types
// and the return type follows: "(I)Z" takes an int and returns a boolean, "(F)V" takes a float and
// returns nothing. The VM compares name and descriptor with the Java class but cannot check the
// C++ function behind the pointer, so a row that pairs them wrongly would still register.
const std::vector<JniCallbacks::Native>& JniCallbacks::natives() {
    // Class paths use slashes, the form FindClass() expects, not the dots of Java source.
    constexpr const char* kTarvelo = "com/kormo/tarvelo/Tarvelo";
    constexpr const char* kBanner = "com/kormo/tarvelo/ads/BannerAd";
    constexpr const char* kRadio = "com/kormo/tarvelo/radioplayer/RadioPlayer";
    constexpr const char* kPlain = "com/kormo/tarvelo/nativewebview/NativeWebView";
    constexpr const char* kXWalk = "com/kormo/tarvelo/nativewebview/XWalkNativeWebView";
    // The functions have different types, so a generic lambda casts each one to the void* that
    // JNINativeMethod holds.
    auto fn = [](auto f) { return reinterpret_cast<void*>(f); };
    static const std::vector<Native> table = {
        {kTarvelo, "nativeOnBackKeyPressed", "()V",
         fn(Java_com_kormo_tarvelo_Tarvelo_nativeOnBackKeyPressed)},
        {kTarvelo, "nativeOnWillEnterBackground", "()V",
         fn(Java_com_kormo_tarvelo_Tarvelo_nativeOnWillEnterBackground)},
        {kTarvelo, "nativeOnDidEnterForeground", "()V",
         fn(Java_com_kormo_tarvelo_Tarvelo_nativeOnDidEnterForeground)},
        {kTarvelo, "nativeSetCredentialsAfterRegister", "(Ljava/lang/String;Ljava/lang/String;)V",
         fn(Java_com_kormo_tarvelo_Tarvelo_nativeSetCredentialsAfterRegister)},
        {"com/kormo/tarvelo/AndroidUtils", "nativeGetLocalizedString",
         "(Ljava/lang/String;)Ljava/lang/String;",
         fn(Java_com_kormo_tarvelo_AndroidUtils_nativeGetLocalizedString)},
        {"com/kormo/tarvelo/KeyboardInput", "nativeOnKeyboardInputTextChanged", "(I)Z",
         fn(Java_com_kormo_tarvelo_KeyboardInput_nativeOnKeyboardInputTextChanged)},
        {"com/kormo/tarvelo/KeyboardInput", "nativeOnKeyboardInputDone", "(I)V",
         fn(Java_com_kormo_tarvelo_KeyboardInput_nativeOnKeyboardInputDone)},
        {"com/kormo/tarvelo/CompassReader", "nativeOnCompassUpdate", "(F)V",
         fn(Java_com_kormo_tarvelo_CompassReader_nativeOnCompassUpdate)},
        {kBanner, "nativeOnBannerAdLoad", "()V",
         fn(Java_com_kormo_tarvelo_ads_BannerAd_nativeOnBannerAdLoad)},
        {kBanner, "nativeOnBannerAdLoadFailed", "()V",
         fn(Java_com_kormo_tarvelo_ads_BannerAd_nativeOnBannerAdLoadFailed)},
        {kBanner, "nativeOnBannerAdClick", "()V",
         fn(Java_com_kormo_tarvelo_ads_BannerAd_nativeOnBannerAdClick)},
        {kRadio, "nativeOnReadyToPlay", "()V",
         fn(Java_com_kormo_tarvelo_radioplayer_RadioPlayer_nativeOnReadyToPlay)},
        {kRadio, "nativeOnLoadError", "()V",
         fn(Java_com_kormo_tarvelo_radioplayer_RadioPlayer_nativeOnLoadError)},
        {kRadio, "nativeOnMetadataReceived", "(Ljava/lang/String;)V",
         fn(Java_com_kormo_tarvelo_radioplayer_RadioPlayer_nativeOnMetadataReceived)},
        {kRadio, "nativeOnBufferingBegan", "()V",
         fn(Java_com_kormo_tarvelo_radioplayer_RadioPlayer_nativeOnBufferingBegan)},
        {kRadio, "nativeOnBufferingEnded", "()V",
         fn(Java_com_kormo_tarvelo_radioplayer_RadioPlayer_nativeOnBufferingEnded)},
        {kPlain, "nativeOnBeginLoad", "()V",
         fn(Java_com_kormo_tarvelo_nativewebview_NativeWebView_nativeOnBeginLoad)},
        {kPlain, "nativeOnEndLoad", "(Z)V",
         fn(Java_com_kormo_tarvelo_nativewebview_NativeWebView_nativeOnEndLoad)},
        {kXWalk, "nativeOnBeginLoad", "()V",
         fn(Java_com_kormo_tarvelo_nativewebview_XWalkNativeWebView_nativeOnBeginLoad)},
        {kXWalk, "nativeOnEndLoad", "(Z)V",
         fn(Java_com_kormo_tarvelo_nativewebview_XWalkNativeWebView_nativeOnEndLoad)},
        {kXWalk, "nativeOnNativeCall", "(Ljava/lang/String;Ljava/lang/String;)V",
         fn(Java_com_kormo_tarvelo_nativewebview_XWalkNativeWebView_nativeOnNativeCall)},
        {"com/kormo/tarvelo/nativewebview/MMOWebView", "nativeOnCloseMMO", "()V",
         fn(Java_com_kormo_tarvelo_nativewebview_MMOWebView_nativeOnCloseMMO)},
        {"com/kormo/tarvelo/nativewebview/MinigameWebView", "nativeOnPauseMinigame", "()V",
         fn(Java_com_kormo_tarvelo_nativewebview_MinigameWebView_nativeOnPauseMinigame)},
    };
    return table;
}

// Binds the table's functions to their Java classes and returns how many classes succeeded, not
// how many methods: the 23 rows fall into ten classes, so ten means that everything was bound.
// FindClass() searches with the class loader of the calling Java context, so this belongs on a
// thread where the app's classes can be found, such as in JNI_OnLoad; a natively created thread
// that was merely attached normally sees only system classes.
int JniCallbacks::registerNatives(JNIEnv* env) {
    // RegisterNatives() takes one class with all its methods at a time. Grouping by path means
    // that the order of the table's rows does not matter.
    std::map<std::string, std::vector<JNINativeMethod>> byClass;
    for (const Native& n : natives()) {
        // The casts are there because the JDK's jni.h declares these fields as plain char*. The
        // strings themselves are not copied here, only pointed to.
        byClass[n.classPath].push_back(
            JNINativeMethod{const_cast<char*>(n.name), const_cast<char*>(n.descriptor), n.function});
    }
    int bound = 0;
    for (auto& [classPath, methods] : byClass) {
        jclass cls = env->FindClass(classPath.c_str());
        if (!cls) {
            // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
            // while one is. Clearing it lets the loop go on, so one absent class does not keep the
            // others from being bound.
            env->ExceptionClear();
            continue;
        }
        if (env->RegisterNatives(cls, methods.data(), static_cast<jint>(methods.size())) == JNI_OK) {
            ++bound;
        } else {
            // Registration fails with a NoSuchMethodError when the class lacks a native method of
            // that name and descriptor. The class is then not counted, and the exception is
            // cleared for the same reason as above.
            env->ExceptionClear();
        }
        // Local references would otherwise pile up until control returns to Java, one for each
        // class found.
        env->DeleteLocalRef(cls);
    }
    return bound;
}
