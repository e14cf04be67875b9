/*
 * Holds the fixed strings by which host classes and their methods are named. Class paths are
 * written with slashes, and descriptors use the JVM notation: argument types between the
 * parentheses, then the result type. HostSignature::parse reads that notation and rejects kinds
 * HostValue lacks, so a new descriptor has to stay within bool, int, float, string, object, int
 * array and string array. BrowserWebViews compares the class paths to choose which callbacks a
 * page may reach.
 */
#pragma once

// Class paths and method descriptors shared by the façade, both back ends and the Java host classes.
namespace HostClasses {

constexpr const char* kActivity = "com/kormo/tarvelo/Tarvelo";
constexpr const char* kAndroidUtils = "com/kormo/tarvelo/AndroidUtils";
constexpr const char* kKeyboardInput = "com/kormo/tarvelo/KeyboardInput";
constexpr const char* kCompassReader = "com/kormo/tarvelo/CompassReader";
constexpr const char* kAnalytics = "com/kormo/tarvelo/Analytics";
constexpr const char* kBannerAd = "com/kormo/tarvelo/ads/BannerAd";
constexpr const char* kRadioPlayer = "com/kormo/tarvelo/radioplayer/RadioPlayer";
constexpr const char* kAbstractWebView = "com/kormo/tarvelo/nativewebview/AbstractNativeWebView";
// BrowserWebViews sends loads of this class to the plain callbacks and those of the other web view
// classes to the xwalk ones; it also ignores native calls from pages of this class.
constexpr const char* kNativeWebView = "com/kormo/tarvelo/nativewebview/NativeWebView";
constexpr const char* kXWalkWebView = "com/kormo/tarvelo/nativewebview/XWalkNativeWebView";
constexpr const char* kMinigameWebView = "com/kormo/tarvelo/nativewebview/MinigameWebView";
constexpr const char* kMMOWebView = "com/kormo/tarvelo/nativewebview/MMOWebView";
constexpr const char* kAssetManager = "android/content/res/AssetManager";
// The engine's Java utility class, which lists packaged asset folders.
constexpr const char* kEngineHelper = "com/kormo/tarvelo/engine/EngineHelper";

// Descriptors.
constexpr const char* kVoid = "()V";
constexpr const char* kBoolQuery = "()Z";
constexpr const char* kFloatQuery = "()F";
constexpr const char* kStringQuery = "()Ljava/lang/String;";
constexpr const char* kStringArg = "(Ljava/lang/String;)V";
constexpr const char* kBoolArg = "(Z)V";
constexpr const char* kFrameArgs = "(IIII)V";
constexpr const char* kThreeStrings = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
// Read as "[I", "I", "I": one int array followed by two ints.
constexpr const char* kPixelsArgs = "([III)V";
constexpr const char* kListFolder = "(Ljava/lang/String;)[Ljava/lang/String;";

// The descriptors below spell class paths out again between "L" and ";", so renaming a class means
// changing both its constant above and each descriptor naming it.
constexpr const char* kGetAndroidUtils = "()Lcom/kormo/tarvelo/AndroidUtils;";
constexpr const char* kGetCompassReader = "()Lcom/kormo/tarvelo/CompassReader;";
constexpr const char* kGetRadioPlayer = "()Lcom/kormo/tarvelo/radioplayer/RadioPlayer;";
constexpr const char* kGetAnalytics = "()Lcom/kormo/tarvelo/Analytics;";
constexpr const char* kCreateBannerAd = "()Lcom/kormo/tarvelo/ads/BannerAd;";
constexpr const char* kCreateKeyboardInput = "(I)Lcom/kormo/tarvelo/KeyboardInput;";
constexpr const char* kCreateWebView = "()Lcom/kormo/tarvelo/nativewebview/AbstractNativeWebView;";
constexpr const char* kCreateMinigamesWebView = "(Z)Lcom/kormo/tarvelo/nativewebview/AbstractNativeWebView;";
constexpr const char* kRemoveBannerAd = "(Lcom/kormo/tarvelo/ads/BannerAd;)V";
constexpr const char* kRemoveWebView = "(Lcom/kormo/tarvelo/nativewebview/AbstractNativeWebView;)V";
constexpr const char* kGetAssetManager = "()Landroid/content/res/AssetManager;";

}  // namespace HostClasses
